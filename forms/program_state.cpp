// SPDX-License-Identifier: MIT
#include "program_state.h"

namespace vorlanta {

// Holds the program's definitions and its loaded windows, and answers lookups by walking lists or
// maps, with null for whatever is not found. Loaded windows are owned by the map: AddLoaded hands
// one in and TakeLoaded hands it back out, while the Find methods lend plain pointers that last
// only as long as their owner. FindControl chains two lookups, first the window and then the
// control inside it.
Control* LoadedWindow::Find(ControlId wanted) const {
  for (const auto& control : controls) {
    if (control->record().id == wanted) return control.get();
  }
  return nullptr;
}

void ProgramState::Prepare(ProgramParts parts, std::vector<WindowTemplate> templates,
                           Routine end_routine) {
  parts_ = std::move(parts);
  templates_ = std::move(templates);
  end_routine_ = end_routine;
  loop_started_ = false;
  shut_down_ = false;
}

Routine ProgramState::FindRoutine(std::string_view name) const {
  const auto found = parts_.routines.find(name);
  return found == parts_.routines.end() ? nullptr : found->second;
}

const ControlMaker* ProgramState::FindMaker(ControlKind kind) const {
  const auto found = parts_.kinds.find(kind);
  return found == parts_.kinds.end() ? nullptr : &found->second;
}

const WindowTemplate* ProgramState::FindTemplate(WindowId id) const {
  for (const WindowTemplate& definition : templates_) {
    if (definition.id == id) return &definition;
  }
  return nullptr;
}

LoadedWindow* ProgramState::FindLoaded(WindowId id) const {
  const auto found = loaded_.find(id);
  return found == loaded_.end() ? nullptr : found->second.get();
}

LoadedWindow* ProgramState::FindLoadedOf(const QWidget* top) const {
  for (const auto& [id, window] : loaded_) {
    // A widget already destroyed leaves its QPointer null, so without this test a null argument
    // would match such a window.
    if (top != nullptr && window->widget == top) return window.get();
  }
  return nullptr;
}

// The ids are a copy, so a caller may close or take windows while it walks them, looking each one
// up again first.
std::vector<WindowId> ProgramState::LoadedIds() const {
  std::vector<WindowId> ids;
  for (const auto& [id, window] : loaded_) ids.push_back(id);
  return ids;
}

void ProgramState::AddLoaded(WindowId id, std::unique_ptr<LoadedWindow> window) {
  loaded_[id] = std::move(window);
}

std::unique_ptr<LoadedWindow> ProgramState::TakeLoaded(WindowId id) {
  const auto found = loaded_.find(id);
  if (found == loaded_.end()) return nullptr;
  // Ownership moves out before the erase, which would otherwise destroy the window.
  std::unique_ptr<LoadedWindow> window = std::move(found->second);
  loaded_.erase(found);
  return window;
}

ProgramState& State() {
  static ProgramState state;
  return state;
}

}  // namespace vorlanta
