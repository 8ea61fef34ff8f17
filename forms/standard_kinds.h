// SPDX-License-Identifier: MIT
#pragma once
#include "program_parts.h"

namespace vorlanta {

// The makers of the runtime's own kinds of control: edit box, button, check box, label, group box
// and colour picker. The HTML view comes from the preview.
ControlKinds StandardKinds();

}  // namespace vorlanta
