// SPDX-License-Identifier: MIT
#pragma once
// Starting another program from a command line.

#include <functional>
#include <optional>

#include "core/text.h"

namespace vorlanta::platform {

// Splits the command line into words (double quotes group words) and starts the first word as a
// program, found on the PATH, with the rest as its arguments, without a shell, in our environment
// and current directory. A program named "explorer" that is not on the PATH is stood in for by
// the desktop's URL opener, xdg-open. With `wait` the call returns once the program has ended;
// without, once it has been started, and the started program is not left as a zombie. The window
// mode has no counterpart here: the started program shows its windows its own way. False when
// no program could be started. A program not waited for that ends with a failure within its
// first seconds is reported to `on_quick_failure` with its exit status, in the event loop. The
// one caller here, the home-page command, neither waits nor gives a window mode.
bool RunCommandLine(const Text& command_line, bool wait, std::optional<int> window_mode = {},
                    std::function<void(int status)> on_quick_failure = {});

}  // namespace vorlanta::platform
