#include "simple_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "colours.h"
#include "platform/toolkit_text.h"

namespace vorlanta {
namespace {

using platform::FromToolkitText;
using platform::ToToolkitText;

// Fills the widget with its own background; the button face is the palette's window colour.
void FillBackground(QWidget* widget, std::uint32_t background) {
  widget->setAutoFillBackground(true);
  if (background == kButtonFace) return;
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, ToQColor(background));
  widget->setPalette(palette);
}

class ButtonControl : public Control {
 public:
  ButtonControl(WindowId window, const ControlRecord& record, QPushButton* button)
      : Control(window, record, button) {
    button->setText(ToToolkitText(record.As<ButtonProperties>().caption));
    button->setAutoDefault(false);  // no button is a default one: Enter never presses one
    button->setDefault(false);
    connect(button, &QPushButton::clicked, this, [this] { Raise(event::kClicked); });
  }
};

class CheckBoxControl : public Control {
 public:
  CheckBoxControl(WindowId window, const ControlRecord& record, QCheckBox* box)
      : Control(window, record, box), box_(box) {
    const auto& properties = record.As<CheckBoxProperties>();
    box->setText(ToToolkitText(properties.caption));
    box->setChecked(properties.ticked);
    FillBackground(box, properties.background);
  }

  [[nodiscard]] PropertyValue Read(int property) const override {
    if (property == property::kTicked.number) return std::int32_t{box_->isChecked()};
    if (property == property::kCaption.number) return FromToolkitText(box_->text());
    return Control::Read(property);
  }

  void Write(int property, const PropertyValue& value) override {
    if (property == property::kTicked.number) return box_->setChecked(AsInteger(value) == 1);
    if (property == property::kCaption.number) return box_->setText(ToToolkitText(AsText(value)));
    Control::Write(property, value);
  }

 private:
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

std::unique_ptr<Control> MakeLabel(WindowId window, const ControlRecord& record, QWidget* parent) {
  const auto& properties = record.As<LabelProperties>();
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);  // an ampersand shows as itself
  label->setText(ToToolkitText(properties.caption));
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setWordWrap(false);
  FillBackground(label, properties.background);
  return std::make_unique<Control>(window, record, label);
}

std::unique_ptr<Control> MakeGroupBox(WindowId window, const ControlRecord& record,
                                      QWidget* parent) {
  auto* frame = new QGroupBox(ToToolkitText(record.As<GroupBoxProperties>().title), parent);
  return std::make_unique<Control>(window, record, frame);
}

}  // namespace vorlanta
