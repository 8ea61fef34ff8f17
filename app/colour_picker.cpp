/*
 * Draws a swatch with a drop-down arrow and lets the program read and set its colour through a
 * numbered property. MakeColourPicker creates the box as a child of the window and wraps it in a
 * control. The box holds the colour; the control checks each new value, passes it to the box,
 * which asks for a repaint, and leaves other properties to Control.
 */
#include "colour_picker.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QStyleOption>

#include "colours.h"

namespace vorlanta {
namespace {

constexpr std::uint32_t kTransparent = 0xFF000000;

class ColourPickerControl : public Control {
 public:
  ColourPickerControl(WindowId window, const ControlRecord& record, ColourBox* box)
      : Control(window, record, box), box_(box) {
    // Needs box_ set first; the defined colour passes the same check as a written one.
    SetColour(record.As<ColourPickerProperties>().colour);
  }

  [[nodiscard]] PropertyValue Read(int property) const override {
    // The cast keeps the bits: 0xFF000000 reads as -16777216, and Write turns that back into
    // 0xFF000000.
    if (property == property::kCurrentColour) return static_cast<std::int32_t>(box_->colour());
    return Control::Read(property);
  }

  // Setting the colour raises no event.
  void Write(int property, const PropertyValue& value) override {
    if (property != property::kCurrentColour) return Control::Write(property, value);
    SetColour(static_cast<std::uint32_t>(AsInteger(value)));
  }

 private:
  // Without the transparent entry the top byte is always 0: its value stands for black.
  void SetColour(std::uint32_t colour) {
    const bool offers_transparent = record().As<ColourPickerProperties>().offers_transparent;
    if (colour == kTransparent && !offers_transparent) colour = 0;
    box_->setColour(colour);
  }

  ColourBox* box_;
};

}  // namespace

ColourBox::ColourBox(QWidget* parent) : QWidget(parent) {}

void ColourBox::setColour(std::uint32_t colour) {
  colour_ = colour;
  update();
}

void ColourBox::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRect whole = rect();
  qDrawShadePanel(&painter, whole, palette(), /*sunken=*/true, 2);

  // In a box 72 by 24 the arrow takes x 54 to 69 and the swatch is 48 by 16 at (4, 4); below a
  // width of 48 the arrow gets a third.
  const int arrow_width = qMin(16, whole.width() / 3);
  const QRect inside = whole.adjusted(2, 2, -2, -2);
  const QRect swatch = inside.adjusted(2, 2, -arrow_width - 2, -2);
  const QRect arrow(inside.right() - arrow_width + 1, inside.top(), arrow_width, inside.height());

  painter.fillRect(inside, palette().button());
  painter.fillRect(swatch, ToQColor(colour_ & 0x00FFFFFF));
  painter.setPen(palette().color(QPalette::Shadow));
  // QPainter's outline reaches one pixel past the given width and height, hence the -1.
  painter.drawRect(swatch.adjusted(0, 0, -1, -1));

  QStyleOption option;
  option.initFrom(this);
  option.rect = arrow.adjusted(3, 0, -3, 0);
  style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);

  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = swatch.adjusted(-1, -1, 1, 1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

std::unique_ptr<Control> MakeColourPicker(WindowId window, const ControlRecord& record,
                                          QWidget* parent) {
  return std::make_unique<ColourPickerControl>(window, record, new ColourBox(parent));
}

}  // namespace vorlanta
