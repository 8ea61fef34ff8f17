// SPDX-License-Identifier: MIT
#pragma once
// Loading a window from its definition, and destroying it when it closes.

#include "ids.h"

namespace vorlanta {

// Creates the window and its controls with event delivery suspended, then raises Created, Moved
// and Resized and shows the window. False when the window or a control cannot be created.
bool LoadWindow(WindowId window);

// Raises Destroying, destroys the window and its controls, and ends the event loop when no
// window is left and the loop has started.
void DestroyWindow(WindowId window);

}  // namespace vorlanta
