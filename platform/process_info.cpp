// SPDX-License-Identifier: MIT
#include "process_info.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "core/narrow_codec.h"
#include "core/run_directory.h"

namespace vorlanta::platform {

std::string NativeExecutablePath() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return path.native();
}

Text ExecutablePath() { return Text(narrow::FromUtf8(NativeExecutablePath())); }

bool SetCurrentDirectory(const Text& path) {
  // An executable in the root folder has the empty run directory.
  const std::string native = path.empty() ? std::string("/") : ToNativePath(path.view());
  return ::chdir(native.c_str()) == 0;
}

bool RunsAsRoot() { return ::geteuid() == 0; }

}  // namespace vorlanta::platform
