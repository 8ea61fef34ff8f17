#pragma once
// The runtime's own state: one user-interface thread, so plain globals behind one accessor.

#include <map>
#include <memory>
#include <vector>

#include "control.h"
#include "program_parts.h"
#include "window_template.h"

namespace vorlanta {

class MainWindow;

struct LoadedWindow {
  const WindowTemplate* definition = nullptr;
  QPointer<MainWindow> widget;
  std::vector<std::unique_ptr<Control>> controls;  // in creation order: last record first

  [[nodiscard]] Control* Find(ControlId id) const;
};

struct ProgramState {
  std::vector<WindowTemplate> templates;
  ProgramParts parts;
  int suspension = 0;
  bool loop_started = false;
  bool shut_down = false;
  Routine end_routine = nullptr;
  std::map<WindowId, std::unique_ptr<LoadedWindow>> loaded;

  [[nodiscard]] const WindowTemplate* FindTemplate(WindowId id) const;
  [[nodiscard]] LoadedWindow* FindLoaded(WindowId id) const;
};

ProgramState& State();

// The live control of a loaded window; null when there is none.
Control* FindControl(WindowId window, ControlId control);

}  // namespace vorlanta
