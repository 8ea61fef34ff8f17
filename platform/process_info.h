// SPDX-License-Identifier: MIT
#pragma once
// What the program learns of its own process.

#include <string>

#include "core/text.h"

namespace vorlanta::platform {

// The full path of the running executable, as the file system gives it (any bytes but zero);
// empty when the system gives none (a path longer than it hands out).
std::string NativeExecutablePath();

// The same path in the narrow code page; a byte that is no UTF-8 has become '?'.
Text ExecutablePath();

// Makes the narrow path the current directory, the run directory with its own bytes (see
// ToNativePath); false when the system refuses.
bool SetCurrentDirectory(const Text& path);

// True when the process runs with the superuser's rights.
bool RunsAsRoot();

}  // namespace vorlanta::platform
