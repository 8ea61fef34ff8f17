// SPDX-License-Identifier: MIT
#include "user_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vorlanta {
namespace {

constexpr mode_t kOwnerOnly = 0700;

// An environment variable that names an absolute path; empty otherwise, as the freedesktop base
// folders say a relative one is to be ignored.
std::string AbsolutePathIn(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

std::string HomeFolder() {
  std::string home = AbsolutePathIn("HOME");
  if (!home.empty()) return home;
  const passwd* account = ::getpwuid(::geteuid());
  return account != nullptr && account->pw_dir != nullptr ? account->pw_dir : "";
}

// 0 when the path is a folder (not a link) of this user's own; errno otherwise.
int WhyNotOwnFolder(const std::string& path, struct stat* status) {
  if (::lstat(path.c_str(), status) != 0) return errno;
  if (!S_ISDIR(status->st_mode)) return ENOTDIR;
  return status->st_uid == ::geteuid() ? 0 : EPERM;
}

// The folder made with mode 0700 if it is missing; 0 when it is there and the user's own.
int MakeOwnFolder(const std::string& path) {
  if (::mkdir(path.c_str(), kOwnerOnly) != 0 && errno != EEXIST) return errno;
  struct stat status {};
  if (const int why = WhyNotOwnFolder(path, &status); why != 0) return why;
  if ((status.st_mode & 077) != 0 && ::chmod(path.c_str(), kOwnerOnly) != 0) return errno;
  return 0;
}

// The folder that holds the program's own: the runtime folder, or the cache folder, made when
// missing (only that one: the home folder must be there).
std::string BaseFolder(int* error) {
  std::string runtime = AbsolutePathIn("XDG_RUNTIME_DIR");
  struct stat status {};
  if (!runtime.empty() && WhyNotOwnFolder(runtime, &status) == 0) return runtime;
  std::string cache = AbsolutePathIn("XDG_CACHE_HOME");
  if (cache.empty()) {
    const std::string home = HomeFolder();
    if (home.empty()) {
      *error = ENOENT;
      return {};
    }
    cache = home + "/.cache";
  }
  if (::mkdir(cache.c_str(), kOwnerOnly) != 0 && errno != EEXIST) {
    *error = errno;
    return {};
  }
  return cache;
}

}  // namespace

UserFolder OwnFolderOfTheUser(std::string_view name) {
  int error = 0;
  const std::string base = BaseFolder(&error);
  if (base.empty()) return {std::string(name), error};
  std::string path = base;
  if (path.back() != '/') path += '/';
  path += name;
  return {path, MakeOwnFolder(path)};
}

}  // namespace vorlanta
