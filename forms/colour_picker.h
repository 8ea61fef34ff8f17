// SPDX-License-Identifier: MIT
#pragma once
// The colour picker: a sunken box showing the current colour, with a drop-down arrow. Releasing
// the left button over it, or Space or Alt+Down while it has the focus, opens its palette.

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

 signals:
  void paletteRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::uint32_t colour_ = 0;
};

std::unique_ptr<Control> MakeColourPicker(WindowId window, const ControlRecord& record,
                                          QWidget* parent);

}  // namespace vorlanta
