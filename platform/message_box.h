#pragma once

#include "core/text.h"

namespace vorlanta::platform {

// A modal box owned by no window, with the error icon and one OK button; returns when the user
// has pressed OK.
void ShowErrorBox(const Text& title, const Text& message);

}  // namespace vorlanta::platform
