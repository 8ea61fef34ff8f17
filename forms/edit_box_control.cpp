// SPDX-License-Identifier: MIT
#include "edit_box_control.h"

#include <QFontMetrics>
#include <QStyle>

#include "colours.h"
#include "fonts.h"
#include "platform/narrow_edit.h"

namespace vorlanta {
namespace {

using platform::NarrowLineEdit;
using platform::NarrowMultiLineEdit;

// Puts a single-line or a multi-line text widget behind one kind of control. MakeEditBox picks the
// widget, and the matching constructor sets exactly one of multi_ and single_, which the other
// methods test. The user's typing arrives through the widget's textChanged signal and
// OnToolkitChange; a write from the program mutes that path and raises the event itself.
void Colour(QWidget* box, const EditBoxProperties& properties) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Text, ToQColor(properties.text_colour));
  palette.setColor(QPalette::Base, ToQColor(properties.background));
  box->setPalette(palette);
  box->setFont(MakeFont(properties.font));
  if (properties.hide_selection) platform::HideSelectionWhileUnfocused(box);
}

// A single-line box is never lower than one line of its font and its two edges.
void KeepOneLineHigh(NarrowLineEdit* box) {
  const int edges = 2 * box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
  const int lowest = QFontMetrics(box->font()).height() + edges;
  if (box->height() < lowest) box->resize(box->width(), lowest);
}

}  // namespace

EditBoxControl::EditBoxControl(WindowId window, const ControlRecord& record,
                               NarrowMultiLineEdit* box)
    : Control(window, record, box), multi_(box) {
  box->setVerticalScrollBarPolicy(record.As<EditBoxProperties>().scroll_bars == ScrollBars::Vertical
                                      ? Qt::ScrollBarAlwaysOn
                                      : Qt::ScrollBarAlwaysOff);
  Colour(box, record.As<EditBoxProperties>());
  if (!record.As<EditBoxProperties>().sunken_border) box->setFrameShape(QFrame::NoFrame);
  box->setNarrowText(Text(record.As<EditBoxProperties>().content));
  connect(box, &QTextEdit::textChanged, this, &EditBoxControl::OnToolkitChange);
}

EditBoxControl::EditBoxControl(WindowId window, const ControlRecord& record, NarrowLineEdit* box)
    : Control(window, record, box), single_(box) {
  const auto& properties = record.As<EditBoxProperties>();
  Colour(box, properties);
  box->setFrame(properties.sunken_border);
  box->setAlignment(properties.alignment == Alignment::Centre ? Qt::AlignCenter
                                                              : Qt::AlignLeft | Qt::AlignVCenter);
  box->setNarrowByteLimit(static_cast<std::size_t>(properties.maximum_length));
  box->setNarrowText(Text(properties.content));
  KeepOneLineHigh(box);
  connect(box, &QLineEdit::textChanged, this, &EditBoxControl::OnToolkitChange);
}

PropertyValue EditBoxControl::Read(int property) const {
  if (property == property::kContent.number)
    return multi_ ? multi_->narrowText() : single_->narrowText();
  return Control::Read(property);
}

void EditBoxControl::Write(int property, const PropertyValue& value) {
  if (property != property::kContent.number) return Control::Write(property, value);
  writing_ = true;
  if (multi_) {
    multi_->setNarrowText(AsText(value));
  } else {
    single_->setNarrowText(AsText(value));
  }
  writing_ = false;
  Raise(event::kTextChanged);
}

void EditBoxControl::OnToolkitChange() {
  if (!writing_) Raise(event::kTextChanged);
}

std::unique_ptr<Control> MakeEditBox(WindowId window, const ControlRecord& record,
                                     QWidget* parent) {
  if (record.As<EditBoxProperties>().multi_line) {
    return std::make_unique<EditBoxControl>(window, record, new NarrowMultiLineEdit(parent));
  }
  return std::make_unique<EditBoxControl>(window, record, new NarrowLineEdit(parent));
}

}  // namespace vorlanta
