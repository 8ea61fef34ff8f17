// SPDX-License-Identifier: MIT
#pragma once
// A folder of a test's own, /tmp/vorlanta-<purpose>-XXXXXX: made when the object is, and removed
// with everything in it when the object goes, even where the test took rights away inside it.

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace vorlanta::testing {

class TempFolder {
 public:
  // Throws when no folder can be made, which fails the test that asked for it.
  explicit TempFolder(const std::string& purpose) {
    std::string pattern = "/tmp/vorlanta-" + purpose + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = pattern;
  }
  ~TempFolder() { Remove(); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  void Remove() noexcept {
    namespace fs = std::filesystem;
    std::error_code error;
    // Each folder gets its owner's rights back before it is read, so that it can be emptied.
    const auto open_up = [&error](const fs::path& folder) {
      fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
    };
    open_up(path_);
    for (fs::recursive_directory_iterator entry(path_, error), end; !error && entry != end;
         entry.increment(error)) {
      if (entry->symlink_status(error).type() == fs::file_type::directory) open_up(entry->path());
    }
    fs::remove_all(path_, error);
  }

  std::filesystem::path path_;
};

}  // namespace vorlanta::testing
