// SPDX-License-Identifier: MIT
#pragma once
// The run directory: the directory of the program's own executable, fixed once at start-up.

#include <string>
#include <string_view>

#include "folder.h"
#include "text.h"

namespace vorlanta {

// The bytes of `executable_path` before its last separator. A separator byte that is the second
// byte of a two-byte character does not count. Empty when the path holds no separator.
Text CutRunDirectory(std::string_view executable_path, char separator = kPathSeparator);

// The directory of the executable in its two forms: narrow text, and the file system's own bytes.
class RunDirectory {
 public:
  void FixFromNarrow(std::string_view executable_path);
  void FixFromNative(std::string_view native_executable_path);
  [[nodiscard]] const Text& narrow() const noexcept { return narrow_; }
  [[nodiscard]] Folder AsFolder() const { return {narrow_, native_}; }
  // False when the executable's path could not be had (one longer than the system hands out):
  // then the folder is unknown, which is not the root folder that an empty run directory means.
  [[nodiscard]] bool known() const noexcept { return known_; }
  [[nodiscard]] std::string ToNative(std::string_view narrow_path) const;

 private:
  Text narrow_;
  std::string native_;  // the same folder as the file system names it
  bool known_ = false;
};

// The program's run directory: fixed once during start-up, only read afterwards.
RunDirectory& TheRunDirectory();

// Fixes the run directory from the executable's full path (narrow text).
void FixRunDirectory(std::string_view executable_path);

// Fixes the run directory from the executable's full path as the file system gave it: bytes that
// are UTF-8 as a rule, though a folder's name may be any bytes at all; an empty path when the
// system gave none, which leaves the folder unknown. The narrow run directory is
// their conversion, in which a byte that is no UTF-8 has become '?'; the bytes themselves are
// kept, for ToNativePath.
void FixRunDirectoryFromNative(std::string_view native_executable_path);

// A new copy of the run directory; empty before start-up fixed it or when it is empty.
Text GetRunDirectory();

// Whether start-up could tell the executable's folder (see RunDirectory::known).
bool RunDirectoryKnown();

// The file system's name for a narrow path. A path inside the run directory (the run directory
// itself, or it followed by a separator) begins with the run directory's own bytes, as the file
// system gave them; the rest is converted to UTF-8. So a folder whose name no character shows is
// still the folder that holds the executable.
std::string ToNativePath(std::string_view narrow_path);

}  // namespace vorlanta
