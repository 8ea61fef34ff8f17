// SPDX-License-Identifier: MIT
#pragma once
// What a program started by this one gets of this process's open files: its standard input (the
// pipe it is fed through, or /dev/null), its standard output and error on /dev/null, and nothing
// else. The window's own descriptors (the web engine's sockets, its files, the X connection) stay
// here, so a started program holds none of them open after this process has ended.

#include <spawn.h>

namespace vorlanta::platform {

// The file actions for posix_spawn. Made before a fork, where a child is started from a forked
// helper: making them allocates.
class ChildFiles {
 public:
  // `input`: the descriptor that becomes the child's standard input; -1 for /dev/null.
  explicit ChildFiles(int input = -1);
  ~ChildFiles();
  ChildFiles(const ChildFiles&) = delete;
  ChildFiles& operator=(const ChildFiles&) = delete;

  [[nodiscard]] const posix_spawn_file_actions_t* get() const noexcept { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace vorlanta::platform
