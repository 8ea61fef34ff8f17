#pragma once
// The colour picker: a sunken box showing the current colour, with a drop-down arrow.

#include <QWidget>
#include <cstdint>
#include <memory>

#include "control.h"

namespace vorlanta {

class ColourBox : public QWidget {
  Q_OBJECT
 public:
  explicit ColourBox(QWidget* parent);

  [[nodiscard]] std::uint32_t colour() const noexcept { return colour_; }
  void setColour(std::uint32_t colour);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::uint32_t colour_ = 0;
};

std::unique_ptr<Control> MakeColourPicker(WindowId window, const ControlRecord& record,
                                          QWidget* parent);

}  // namespace vorlanta
