#pragma once
// The run directory: the directory of the program's own executable, fixed once at start-up.

#include <string_view>

#include "text.h"

namespace vorlanta {

// The path separator of this platform.
inline constexpr char kPathSeparator = '/';

// The bytes of `executable_path` before its last separator. A separator byte that is the second
// byte of a two-byte character does not count. Empty when the path holds no separator.
Text CutRunDirectory(std::string_view executable_path, char separator = kPathSeparator);

// Fixes the run directory from the executable's full path (narrow text).
void FixRunDirectory(std::string_view executable_path);

// A new copy of the run directory; empty before start-up fixed it or when it is empty.
Text GetRunDirectory();

}  // namespace vorlanta
