// SPDX-License-Identifier: MIT
#pragma once
// The toolkit's edit boxes, holding narrow text at their boundary.

#include <QLineEdit>
#include <QTextEdit>
#include <QValidator>
#include <optional>

#include "core/text.h"

namespace vorlanta::platform {

class PlainTextLayout;

// The selection of a box shows only while the box has the focus: set after its colours.
void HideSelectionWhileUnfocused(QWidget* box);

// A plain-text box: what is pasted or dropped goes in as plain text, and what is copied comes out
// as plain text. Its document is laid out by a PlainTextLayout, which lays out only what is seen.
class NarrowMultiLineEdit : public QTextEdit {
  Q_OBJECT
 public:
  explicit NarrowMultiLineEdit(QWidget* parent = nullptr);

  // The text as last written or read, as long as the box has not changed since.
  [[nodiscard]] Text narrowText() const;
  // Replaces the whole text; the caret goes to the start.
  void setNarrowText(Text text);

 protected:
  [[nodiscard]] bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  [[nodiscard]] QMimeData* createMimeDataFromSelection() const override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Whether the caret stands in a paragraph drawn from pieces now.
  [[nodiscard]] bool CaretInPieces() const;
  [[nodiscard]] bool IsCaretBlink(const QTimerEvent& event) const;
  // Text that needs no shaping (Latin, Chinese and the like) is laid out glyph by glyph, without
  // kerning or ligatures, as a plain edit box draws it; scripts that need shaping still get it.
  void SkipShaping();
  // Up and down, by a line or a page, into or within a paragraph the toolkit cannot move in (see
  // PlainTextLayout).
  bool MoveLineAcrossPieces(const QKeyEvent& event);
  // Moves along the text in such a paragraph: the toolkit's own would shape all of it.
  bool MoveInPieces(const QKeyEvent& event);
  // Typing, Backspace and Delete where the caret stands in a paragraph drawn from pieces, and a
  // paste anywhere, done here rather than by the toolkit.
  bool EditHere(const QKeyEvent& event);
  // After an edit there: the caret shown, the input method told where it went.
  void AfterEditInPieces();
  // Scrolls the caret into view where the toolkit's own scrolling cannot find its line.
  void ShowCaretInPieces();
  // After a click or a drag there: back to where the view was (the toolkit's scrolling took it to
  // the paragraph's top), then as far as the caret needs.
  void KeepViewInPieces(int before);

  // Puts in only what differs between the text shown and `text`, where the box shows a text
  // written to it; false where the whole is to be written instead.
  bool PatchTo(const Text& text);
  void WriteWhole(const Text& text);

  PlainTextLayout* layout_;
  QObject* text_control_ = nullptr;  // the toolkit's own, which the box holds
  mutable std::optional<Text> held_;
  // The box shows what was last written to it, as written: the user has not changed it since.
  bool shows_written_ = false;
  bool writing_ = false;
  // Every change of the text counts here; an edit done here notes where it left the caret and the
  // count after it, so that the next one of its kind right there joins it in one step to undo,
  // as the toolkit joins typing.
  enum class EditKind { kNone, kTyped, kErased, kDeleted };
  struct LastEdit {
    EditKind kind = EditKind::kNone;
    int position = -1;
    int changes = -1;
  };
  int changes_ = 0;
  LastEdit last_edit_;
  // Where a run of moves up and down keeps to, and where its last move landed.
  qreal line_move_x_ = 0;
  int line_move_end_ = -1;
};

// Keeps the text of a NarrowLineEdit within `limit` narrow bytes: of an edit that would go past
// it, as much of what it puts in as fits, from its start.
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

  // While the program writes its own text, which the limit does not cut.
  [[nodiscard]] bool writing() const noexcept { return writing_; }
  // The text as it stood before the edit now being checked.
  [[nodiscard]] const QString& acceptedText() const noexcept { return accepted_; }

 private:
  QString accepted_;
  bool writing_ = false;
};

}  // namespace vorlanta::platform
