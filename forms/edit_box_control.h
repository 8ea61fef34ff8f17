// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "control.h"

namespace vorlanta {

namespace platform {
class NarrowLineEdit;
class NarrowMultiLineEdit;
}  // namespace platform

// An edit box. A box holds its text either in one line or in many; the control sees narrow text
// either way, and raises TextChanged on every change of it, the user's and a write's alike.
class EditBoxControl : public Control {
 public:
  EditBoxControl(WindowId window, const ControlRecord& record, platform::NarrowMultiLineEdit* box);
  EditBoxControl(WindowId window, const ControlRecord& record, platform::NarrowLineEdit* box);

  [[nodiscard]] PropertyValue Read(int property) const override;
  void Write(int property, const PropertyValue& value) override;
  [[nodiscard]] bool ClaimsEnter() const override { return multi_ != nullptr; }

 private:
  void OnToolkitChange();

  platform::NarrowMultiLineEdit* multi_ = nullptr;
  platform::NarrowLineEdit* single_ = nullptr;
  bool writing_ = false;
};

// The edit box of one record: of many lines or of one, as the record asks.
std::unique_ptr<Control> MakeEditBox(WindowId window, const ControlRecord& record, QWidget* parent);

}  // namespace vorlanta
