// SPDX-License-Identifier: MIT
#pragma once
// What a routine reaches in the runtime beside the properties: another routine of the program,
// run by the name that the bindings give it, and a live control of a loaded window.

#include <string_view>

#include "control.h"
#include "ids.h"

namespace vorlanta {

// Runs the routine of the program's parts that has this name, at once and to its end, as a call
// of it would; false when the program has none of that name.
bool RunRoutine(std::string_view name);

// The live control of a loaded window; null when there is none.
Control* FindControl(WindowId window, ControlId control);

// The same as the class that its kind's maker makes of it (the HTML view's control, say); null
// when there is none, or when it is of another class.
template <class KindOfControl>
KindOfControl* FindControlAs(WindowId window, ControlId control) {
  return dynamic_cast<KindOfControl*>(FindControl(window, control));
}

}  // namespace vorlanta
