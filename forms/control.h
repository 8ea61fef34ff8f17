// SPDX-License-Identifier: MIT
#pragma once
// A live control: the toolkit widget made from one record of the window definition.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "property_value.h"
#include "window_template.h"

namespace vorlanta {

class Control : public QObject {
  Q_OBJECT

 public:
  Control(WindowId window, const ControlRecord& record, QWidget* widget);
  ~Control() override;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  [[nodiscard]] WindowId window() const noexcept { return window_; }
  [[nodiscard]] const ControlRecord& record() const noexcept { return record_; }
  [[nodiscard]] QWidget* widget() const noexcept { return widget_; }

  // The properties every kind has (0 to 7); a kind answers its own and passes the rest on.
  [[nodiscard]] virtual PropertyValue Read(int property) const;
  virtual void Write(int property, const PropertyValue& value);

  // A control that takes Enter for itself gets it before the window acts on it.
  [[nodiscard]] virtual bool ClaimsEnter() const { return false; }

  // Applies the record's place and size.
  void ApplyPlace();

 protected:
  // Raises one of this control's events: the window's loader hands it to the event delivery.
  void Raise(int event) { emit Raised(event); }

 signals:
  void Raised(int event);

 private:
  WindowId window_;
  const ControlRecord& record_;
  QPointer<QWidget> widget_;
};

}  // namespace vorlanta
