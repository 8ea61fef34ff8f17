// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "control.h"

namespace vorlanta {

// Offers edit boxes as plain controls, keeping their concrete class out of sight.
std::unique_ptr<Control> MakeEditBox(WindowId window, const ControlRecord& record, QWidget* parent);

}  // namespace vorlanta
