// SPDX-License-Identifier: MIT
#include "routine_access.h"

#include "program_state.h"

namespace vorlanta {

bool RunRoutine(std::string_view name) {
  const Routine routine = State().FindRoutine(name);
  if (routine == nullptr) return false;
  routine();
  return true;
}

Control* FindControl(WindowId window, ControlId control) {
  const LoadedWindow* loaded = State().FindLoaded(window);
  return loaded == nullptr ? nullptr : loaded->Find(control);
}

}  // namespace vorlanta
