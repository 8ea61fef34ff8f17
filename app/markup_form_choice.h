// SPDX-License-Identifier: MIT
#pragma once
// The code box's choice of markup form: a checkable entry in its context menu, off whenever the
// window is loaded and kept for no later run. Ticking or unticking it rebuilds the code at once,
// and every later rebuild uses the form chosen.

#include <memory>

#include "codegen/glow_markup.h"
#include "forms/control.h"

namespace vorlanta {

// The form the next rebuild of the code uses.
MarkupForm ChosenMarkupForm();

// The edit box maker of this window: the code box gets the form's entry in its context menu and
// a tooltip that points to it; every other box is made as it is.
std::unique_ptr<Control> MakeEditBoxOfThisWindow(WindowId window, const ControlRecord& record,
                                                 QWidget* parent);

}  // namespace vorlanta
