// SPDX-License-Identifier: MIT
#include "colour_picker.h"

#include <qdrawutil.h>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

#include "colour_palette.h"
#include "colours.h"
#include "palette_colours.h"

namespace vorlanta {
namespace {

// Shows the current colour in a box and lets the user replace it from a drop-down palette. The box
// only turns a mouse release or a key press into paletteRequested; the control answers by opening
// the palette. An accepted colour comes back through SetColour into the box, which is the one
// place the value is kept. Writes from the program take the same path but raise no event.
class ColourPickerControl : public Control {
 public:
  ColourPickerControl(WindowId window, const ControlRecord& record, ColourBox* box)
      : Control(window, record, box), box_(box) {
    SetColour(record.As<ColourPickerProperties>().colour);
    connect(box, &ColourBox::paletteRequested, this, &ColourPickerControl::OpenPalette);
  }

  [[nodiscard]] PropertyValue Read(int property) const override {
    // The colour goes out as a signed number and Write casts it back to unsigned, so all 32 bits
    // survive the round trip even when the top one makes it read as negative.
    if (property == property::kCurrentColour.number)
      return static_cast<std::int32_t>(box_->colour());
    return Control::Read(property);
  }

  // Setting the colour raises no event.
  void Write(int property, const PropertyValue& value) override {
    if (property != property::kCurrentColour.number) return Control::Write(property, value);
    SetColour(static_cast<std::uint32_t>(AsInteger(value)));
  }

 private:
  [[nodiscard]] bool OffersTransparent() const {
    return record().As<ColourPickerProperties>().offers_transparent;
  }

  // Without the transparent entry the top byte is always 0: its value stands for black.
  void SetColour(std::uint32_t colour) {
    if (colour == kTransparentColour && !OffersTransparent()) colour = 0;
    box_->setColour(colour);
  }

  // Every accepted choice sets the value and then raises ColourChanged, also for the colour
  // already shown; a cancelled palette does neither.
  void OpenPalette() {
    // The QPointer turns null by itself when the palette is destroyed, so this test never touches
    // a dead widget.
    if (palette_ && palette_->isVisible()) return;  // a closed one is on its way out
    palette_ = new ColourPalette(box_->colour(), OffersTransparent(), box_);
    connect(palette_, &ColourPalette::accepted, this, [this](std::uint32_t colour) {
      // The value is set before the event is raised, so a routine that reads the colour during
      // ColourChanged gets the new one.
      SetColour(colour);
      Raise(event::kColourChanged);
    });
    palette_->PopUpBelow(box_);
  }

  ColourBox* box_;
  QPointer<ColourPalette> palette_;
};

}  // namespace

ColourBox::ColourBox(QWidget* parent) : QWidget(parent) {}

void ColourBox::mouseReleaseEvent(QMouseEvent* event) {
  // A press inside the box still sends its release here after the pointer has left it; the
  // position test lets the user back out that way.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit paletteRequested();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void ColourBox::keyPressEvent(QKeyEvent* event) {
  // Only these three modifiers count, so the keypad flag on a keypad arrow does not spoil
  // Alt+Down.
  const Qt::KeyboardModifiers held =
      event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const bool opens = (event->key() == Qt::Key_Space && held == Qt::NoModifier) ||
                     (event->key() == Qt::Key_Down && held == Qt::AltModifier) ||
                     (event->key() == Qt::Key_F4 && held == Qt::NoModifier);
  if (!opens) return QWidget::keyPressEvent(event);
  emit paletteRequested();
}

void ColourBox::setColour(std::uint32_t colour) {
  colour_ = colour;
  update();
}

void ColourBox::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRect whole = rect();
  qDrawShadePanel(&painter, whole, palette(), /*sunken=*/true, 2);

  const int arrow_width = qMin(16, whole.width() / 3);
  const QRect inside = whole.adjusted(2, 2, -2, -2);
  const QRect swatch = inside.adjusted(2, 2, -arrow_width - 2, -2);
  // right() is the last column inside, hence the + 1. In a box 100 wide, inside spans columns 2 to
  // 97, the swatch 4 to 79 and the arrow 82 to 97.
  const QRect arrow(inside.right() - arrow_width + 1, inside.top(), arrow_width, inside.height());

  painter.fillRect(inside, palette().button());
  painter.fillRect(swatch, ToQColor(colour_ & 0x00FFFFFF));
  painter.setPen(palette().color(QPalette::Shadow));
  // A one-pixel outline reaches one pixel beyond the given width and height, so the rectangle is
  // shrunk to keep it on the swatch.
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
  // The caller owns the control, while the box belongs to its parent widget; the control only
  // points to it.
  return std::make_unique<ColourPickerControl>(window, record, new ColourBox(parent));
}

}  // namespace vorlanta
