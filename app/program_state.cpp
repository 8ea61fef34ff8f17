/*
 * Looks up window definitions, loaded windows and their controls by id in one process-wide state,
 * answering null for an unknown id.
 */
#include "program_state.h"

namespace vorlanta {

Control* LoadedWindow::Find(ControlId id) const {
  for (const auto& control : controls) {
    if (control->record().id == id) return control.get();
  }
  return nullptr;
}

const WindowTemplate* ProgramState::FindTemplate(WindowId id) const {
  for (const WindowTemplate& definition : templates) {
    // Points into the vector, so it dangles once templates reallocates.
    if (definition.id == id) return &definition;
  }
  return nullptr;
}

LoadedWindow* ProgramState::FindLoaded(WindowId id) const {
  const auto found = loaded.find(id);
  return found == loaded.end() ? nullptr : found->second.get();
}

ProgramState& State() {
  // Constructed on the first call, whichever caller comes first.
  static ProgramState state;
  return state;
}

Control* FindControl(WindowId window, ControlId control) {
  const LoadedWindow* loaded = State().FindLoaded(window);
  return loaded == nullptr ? nullptr : loaded->Find(control);
}

}  // namespace vorlanta
