// SPDX-License-Identifier: MIT
#pragma once
// The standard controls: buttons, the check box, the label and the group box.

#include <memory>

#include "control.h"

namespace vorlanta {

std::unique_ptr<Control> MakeButton(WindowId window, const ControlRecord& record, QWidget* parent);
std::unique_ptr<Control> MakeCheckBox(WindowId window, const ControlRecord& record,
                                      QWidget* parent);
std::unique_ptr<Control> MakeLabel(WindowId window, const ControlRecord& record, QWidget* parent);
std::unique_ptr<Control> MakeGroupBox(WindowId window, const ControlRecord& record,
                                      QWidget* parent);

}  // namespace vorlanta
