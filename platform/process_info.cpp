#include "process_info.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/narrow_codec.h"

namespace vorlanta::platform {

Text ExecutablePath() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return Text(narrow::FromUtf8(path.native()));
}

bool SetCurrentDirectory(const Text& path) {
  // An executable in the root folder has the empty run directory.
  const std::string native = path.empty() ? std::string("/") : narrow::ToUtf8(path.view());
  return ::chdir(native.c_str()) == 0;
}

bool RunsAsRoot() { return ::geteuid() == 0; }

}  // namespace vorlanta::platform
