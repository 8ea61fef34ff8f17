// SPDX-License-Identifier: MIT
#pragma once
// A folder of the user's own for what the program cannot keep beside its executable.

#include <string>
#include <string_view>

namespace vorlanta {

// The folder, as the file system names it, or why it cannot be had.
struct UserFolder {
  std::string path;  // the folder; when it cannot be had, the one tried (or the name alone)
  int error = 0;     // 0 when it is there; errno when not
  [[nodiscard]] bool usable() const noexcept { return error == 0; }
};

// `name` in the user's runtime folder ($XDG_RUNTIME_DIR) where that is set and is the user's
// own, else in the user's cache folder (${XDG_CACHE_HOME:-$HOME/.cache}). Made with mode 0700
// when it is missing, and the cache folder with it; one that is there already must be a folder
// of the user's own (a link there is refused), and is closed to others if it was open to them.
UserFolder OwnFolderOfTheUser(std::string_view name);

}  // namespace vorlanta
