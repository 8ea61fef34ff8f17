#pragma once
// The toolkit's edit boxes, holding narrow text at their boundary.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>

#include "codegen/text.h"

namespace vorlanta::platform {

class NarrowMultiLineEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit NarrowMultiLineEdit(QWidget* parent = nullptr);

  [[nodiscard]] Text narrowText() const;
  // Replaces the whole text; the caret goes to the start.
  void setNarrowText(const Text& text);
};

// Refuses any edit after which the text would take more than `limit` narrow bytes.
class NarrowByteLimit : public QValidator {
  Q_OBJECT
 public:
  NarrowByteLimit(std::size_t limit, QObject* parent) : QValidator(parent), limit_(limit) {}
  State validate(QString& input, int& position) const override;

 private:
  std::size_t limit_;
};

class NarrowLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit NarrowLineEdit(QWidget* parent = nullptr);

  [[nodiscard]] Text narrowText() const;
  // Not bound by the byte limit, which only holds for what the user types or pastes.
  void setNarrowText(const Text& text);
  // 0 means no limit.
  void setNarrowByteLimit(std::size_t limit);
};

}  // namespace vorlanta::platform
