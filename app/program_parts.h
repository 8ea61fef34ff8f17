#pragma once
// What the program is made of beyond its window definition: the routines the bindings name and
// the makers of each kind of control.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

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

struct ProgramParts {
  RoutineTable routines;
  ControlKinds kinds;
};

}  // namespace vorlanta
