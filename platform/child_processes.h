// SPDX-License-Identifier: MIT
#pragma once
// The processes this process has started and that still run below it.

#include <sys/types.h>

#include <vector>

namespace vorlanta::platform {

// Every process below this one, children before their own children; processes that end
// meanwhile are simply missing.
std::vector<pid_t> ProcessesBelow();

// Ends every process below this one (the web engine's helpers, as a rule), children first seen
// first, with SIGKILL. For a process that is about to end without the toolkit's own teardown:
// a helper whose browser vanished may otherwise live on by itself. A program started detached
// (the home-page opener) runs in a session of its own and is left alone, also while the helper
// that watches its first seconds is still below this process.
void EndChildProcesses();

}  // namespace vorlanta::platform
