// SPDX-License-Identifier: MIT
#pragma once
// A folder and the files in it, each in two forms: the narrow text that the program shows and
// joins, and the file system's own bytes, which a narrow text may not give back (a folder whose
// name is no valid UTF-8).

#include <string>
#include <string_view>

#include "text.h"

namespace vorlanta {

// The path separator of this platform.
inline constexpr char kPathSeparator = '/';

struct FileInFolder {
  Text narrow;
  std::string native;
};

struct Folder {
  Text narrow;         // without a trailing separator; empty for the root folder
  std::string native;  // the same

  // The file `narrow_leaf` in the folder; its native name is the leaf in UTF-8.
  [[nodiscard]] FileInFolder File(std::string_view narrow_leaf) const;
};

}  // namespace vorlanta
