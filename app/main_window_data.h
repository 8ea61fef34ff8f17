// SPDX-License-Identifier: MIT
#pragma once

#include "forms/window_template.h"

namespace vorlanta {

// The main window as the program defines it: the window's record and its fifteen controls.
WindowTemplate BuildMainWindowTemplate();

}  // namespace vorlanta
