// SPDX-License-Identifier: MIT
#include "child_files.h"

#include <fcntl.h>
#include <unistd.h>

namespace vorlanta::platform {

ChildFiles::ChildFiles(int input) {
  posix_spawn_file_actions_init(&actions_);
  if (input >= 0) {
    posix_spawn_file_actions_adddup2(&actions_, input, STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // Every other descriptor, whether or not it is closed on exec (the engine's are not all).
  posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
}

ChildFiles::~ChildFiles() { posix_spawn_file_actions_destroy(&actions_); }

}  // namespace vorlanta::platform
