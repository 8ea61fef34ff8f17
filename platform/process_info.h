#pragma once
// What the program learns of its own process.

#include "codegen/text.h"

namespace vorlanta::platform {

// The full path of the running executable, in the narrow code page.
Text ExecutablePath();

// Makes the narrow path the current directory; false when the system refuses.
bool SetCurrentDirectory(const Text& path);

// True when the process runs with the superuser's rights.
bool RunsAsRoot();

}  // namespace vorlanta::platform
