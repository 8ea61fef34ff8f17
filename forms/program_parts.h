// SPDX-License-Identifier: MIT
#pragma once
// What a program is made of: its window definitions, the window its start loads, the routines
// the bindings name, the makers of each kind of control, and its global data's start and end.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "window_template.h"

class QWidget;

namespace vorlanta {

class Control;

// Every routine of the program is an event routine without arguments and without result.
using Routine = void (*)();
using RoutineTable = std::map<std::string, Routine, std::less<>>;

// Makes the control of one record as a child of the window; an empty result means the toolkit
// could not create it.
using ControlMaker =
    std::function<std::unique_ptr<Control>(WindowId, const ControlRecord&, QWidget* window)>;
using ControlKinds = std::map<ControlKind, ControlMaker>;

// A control's role in a word, its widget's object name; empty for none.
using ControlRoles = std::function<std::string_view(ControlId)>;

struct ProgramParts {
  std::function<std::vector<WindowTemplate>()> windows;
  WindowId start_window = 0;
  RoutineTable routines;
  ControlKinds kinds;
  ControlRoles roles;
  Routine init_globals = nullptr;  // run once the definitions are in place
  Routine end_routine = nullptr;   // run once by the shut-down
};

}  // namespace vorlanta
