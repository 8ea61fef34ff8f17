// SPDX-License-Identifier: MIT
#include "control.h"

namespace vorlanta {

// Ties a widget to its record and serves the properties common to all kinds. The constructor sets
// the widget up from the record, which is held by reference and must outlive the control. Place,
// visibility and enabling are then read from and written to the widget, never back to the record.
Control::Control(WindowId window, const ControlRecord& record, QWidget* widget)
    : window_(window), record_(record), widget_(widget) {
  // An explicitly hidden child stays hidden when its parent is shown, until it is shown itself.
  widget_->hide();
  widget_->setEnabled(!record.disabled);
  widget_->setFocusPolicy(record.tab_stop ? Qt::StrongFocus : Qt::NoFocus);
  ApplyPlace();
}

Control::~Control() = default;

void Control::ApplyPlace() {
  const vorlanta::Place& place = record_.place;
  widget_->setGeometry(place.left, place.top, place.width, place.height);
}

PropertyValue Control::Read(int property) const {
  const QRect geometry = widget_->geometry();
  switch (property) {
    case property::kLeft: return geometry.x();
    case property::kTop: return geometry.y();
    case property::kWidth: return geometry.width();
    case property::kHeight: return geometry.height();
    case property::kTag: return Text(record_.tag);
    // Tells whether the widget would show along with its parent, so the answer holds even while
    // the window itself is hidden.
    case property::kVisible: return std::int32_t{widget_->isVisibleTo(widget_->parentWidget())};
    case property::kDisabled: return std::int32_t{!widget_->isEnabled()};
    default: return {};
  }
}

void Control::Write(int property, const PropertyValue& value) {
  const QRect geometry = widget_->geometry();
  const std::int32_t number = AsInteger(value);
  switch (property) {
    case property::kLeft: widget_->move(number, geometry.y()); break;
    case property::kTop: widget_->move(geometry.x(), number); break;
    case property::kWidth: widget_->resize(number, geometry.height()); break;
    case property::kHeight: widget_->resize(geometry.width(), number); break;
    case property::kVisible: widget_->setVisible(number != 0); break;
    case property::kDisabled: widget_->setEnabled(number == 0); break;
    default: break;
  }
}

}  // namespace vorlanta
