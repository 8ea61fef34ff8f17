// SPDX-License-Identifier: MIT
#include "simple_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "colours.h"
#include "fonts.h"
#include "platform/toolkit_text.h"

namespace vorlanta {
namespace {

using platform::FromToolkitText;
using platform::ToToolkitText;

// Fills the widget with its own background; the button face is the palette's window colour.
void FillBackground(QWidget* widget, std::uint32_t background) {
  // Without this a child widget does not paint its palette's window colour, and the colour set
  // below would not show.
  widget->setAutoFillBackground(true);
  if (background == kButtonFace) return;
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, ToQColor(background));
  widget->setPalette(palette);
}

// The room that the style leaves for a control's caption.
QSize CaptionRoom(const QPushButton* button) {
  // The option takes over the button's current rectangle, state and font metrics, so the answer
  // holds for the size the button has now and must be asked again after a resize.
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).size();
}

// The contents rectangle leaves out the tick square and its spacing, so only the width beside them
// counts as room for the caption.
QSize CaptionRoom(const QCheckBox* box) {
  QStyleOptionButton option;
  option.initFrom(box);
  option.text = box->text();
  return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).size();
}

QSize CaptionRoom(const QLabel* label) {
  // An indent left at its default is negative and counts as 0. The sum comes off all four sides:
  // margin 2 and indent 3 make 5, so a contents rectangle of 100 by 20 leaves 90 by 10.
  const int margin = label->margin() + std::max(label->indent(), 0);
  return label->contentsRect().adjusted(margin, margin, -margin, -margin).size();
}

// The controls keep the places and sizes of the definition whatever font the desktop has: a
// control whose caption would not fit in the window's font draws it in a smaller one.
template <typename Widget>
void FitCaption(Widget* control) {
  // The search starts from the window's font rather than the control's own, which an earlier call
  // may have made smaller; a shorter caption set later can thus return to full size.
  const QFont natural =
      control->parentWidget() != nullptr ? control->parentWidget()->font() : DefaultGuiFont();
  const QFont fitting = FittingFont(natural, control->text(), CaptionRoom(control));
  control->setFont(fitting == natural ? QFont() : fitting);  // an empty font inherits the window's
}

// Only the caption and the click are set up here; reading and writing properties is left to
// Control.
class ButtonControl : public Control {
 public:
  ButtonControl(WindowId window, const ControlRecord& record, QPushButton* button)
      : Control(window, record, button) {
    button->setText(ToToolkitText(record.As<ButtonProperties>().caption));
    FitCaption(button);
    button->setAutoDefault(false);  // no button is a default one: Enter never presses one
    button->setDefault(false);
    // With this control as the connection's context, Qt drops the connection when the control is
    // destroyed, so the lambda never runs on a dead object.
    connect(button, &QPushButton::clicked, this, [this] { Raise(event::kClicked); });
  }
};

// The tick and the caption are read from the widget itself, so a tick the user changed is seen at
// once without a stored copy. This class connects no signal of the box.
class CheckBoxControl : public Control {
 public:
  CheckBoxControl(WindowId window, const ControlRecord& record, QCheckBox* box)
      : Control(window, record, box), box_(box) {
    const auto& properties = record.As<CheckBoxProperties>();
    box->setText(ToToolkitText(properties.caption));
    FitCaption(box);
    box->setChecked(properties.ticked);
    FillBackground(box, properties.background);
  }

  [[nodiscard]] PropertyValue Read(int property) const override {
    // The braces turn the bool into the integer 1 or 0, the form in which a property value holds a
    // truth value.
    if (property == property::kTicked.number) return std::int32_t{box_->isChecked()};
    if (property == property::kCaption.number) return FromToolkitText(box_->text());
    return Control::Read(property);
  }

  void Write(int property, const PropertyValue& value) override {
    // Only the integer 1 ticks the box. Any other number clears it, and so does a text or an empty
    // value, which AsInteger turns into 0.
    if (property == property::kTicked.number) return box_->setChecked(AsInteger(value) == 1);
    if (property == property::kCaption.number) {
      box_->setText(ToToolkitText(AsText(value)));
      // The fitting measures the text the box already holds, so it has to follow setText. A value
      // that is not a text gives an empty caption.
      return FitCaption(box_);
    }
    Control::Write(property, value);
  }

 private:
  // The same widget the base class receives, kept under its own type for the calls that only a
  // check box has.
  QCheckBox* box_;
};

}  // namespace

std::unique_ptr<Control> MakeButton(WindowId window, const ControlRecord& record, QWidget* parent) {
  return std::make_unique<ButtonControl>(window, record, new QPushButton(parent));
}

std::unique_ptr<Control> MakeCheckBox(WindowId window, const ControlRecord& record,
                                      QWidget* parent) {
  return std::make_unique<CheckBoxControl>(window, record, new QCheckBox(parent));
}

// A label needs no class of its own: its look is set once here, and a plain Control serves its
// properties.
std::unique_ptr<Control> MakeLabel(WindowId window, const ControlRecord& record, QWidget* parent) {
  const auto& properties = record.As<LabelProperties>();
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);  // an ampersand shows as itself
  label->setText(ToToolkitText(properties.caption));
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setWordWrap(false);
  FitCaption(label);
  FillBackground(label, properties.background);
  return std::make_unique<Control>(window, record, label);
}

// The title does not go through FitCaption, so a long one keeps the inherited font instead of
// shrinking.
std::unique_ptr<Control> MakeGroupBox(WindowId window, const ControlRecord& record,
                                      QWidget* parent) {
  auto* frame = new QGroupBox(ToToolkitText(record.As<GroupBoxProperties>().title), parent);
  return std::make_unique<Control>(window, record, frame);
}

}  // namespace vorlanta
