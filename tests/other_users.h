// SPDX-License-Identifier: MIT
#pragma once
// Whether another user than the superuser can reach a folder here, for the tests that act as one.

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace vorlanta::testing {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNogroup = 65534;

// Why the user nobody cannot reach `folder` (search every folder on the way to it); empty when it
// can. A root folder closed to others, as a root file system unpacked into a folder of mode 0700
// has it, keeps every other user from everything, the system's libraries included.
inline std::string WhyOtherUsersCannotReach(const std::filesystem::path& folder) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0) {
      ::_exit(2);
    }
    std::filesystem::path on_the_way;
    for (const auto& part : folder) {
      on_the_way /= part;
      if (::access(on_the_way.c_str(), X_OK) != 0) ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  struct stat top {};
  ::stat("/", &top);
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", top.st_mode & 07777U);
  return "another user than the superuser cannot reach " + folder.string() +
         " here (the root folder has mode " + mode + ")";
}

}  // namespace vorlanta::testing
