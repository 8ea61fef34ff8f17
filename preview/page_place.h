// SPDX-License-Identifier: MIT
#pragma once
// Where the preview page is written: beside the executable as a rule, and in a folder of the
// user's own where it cannot go there.

#include <string>
#include <string_view>
#include <vector>

#include "core/folder.h"
#include "core/text.h"
#include "core/write_to_file.h"

namespace vorlanta {

// The page file beside the executable: the run directory, the separator and "演示.htm".
Text PreviewPagePath();

class PagePlace {
 public:
  // With `always_in_user_folder` (a build for a system-wide install, the Debian package) the page
  // is never written beside the executable.
  explicit PagePlace(bool always_in_user_folder) : always_in_user_folder_(always_in_user_folder) {}

  struct Written {
    Text path;             // where it was written, or where it was tried last
    WriteOutcome outcome;  // what came of it
  };

  // Writes the page's whole new content beside the executable; in the user's own folder (see
  // OwnFolderOfTheUser: "vorlanta" in $XDG_RUNTIME_DIR, or in the cache folder) where it cannot
  // be written there (a folder and a page that this user may not write, as in a system-wide
  // install), where the program could not tell its own folder, or always, as the build says.
  // What earlier writes cut short left beside the page is removed the first time a folder is
  // written.
  Written Write(std::string_view content);

 private:
  Written WriteAt(FileInFolder page, std::string_view content);
  Written WriteInUserFolder(std::string_view content);

  bool always_in_user_folder_;
  std::vector<std::string> cleaned_;  // the pages (native paths) whose leftovers are removed
};

}  // namespace vorlanta
