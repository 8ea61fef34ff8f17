// SPDX-License-Identifier: MIT
#include "run_directory.h"

#include "core/narrow_codec.h"

namespace vorlanta {
Text CutRunDirectory(std::string_view executable_path, char separator) {
  std::size_t cut = std::string_view::npos;
  for (std::size_t pos = 0; pos < executable_path.size();) {
    const auto byte = static_cast<unsigned char>(executable_path[pos]);
    if (byte >= 0x80) {
      pos += 2;  // the second byte of a two-byte character is never a separator
      continue;
    }
    if (executable_path[pos] == separator) cut = pos;
    ++pos;
  }
  if (cut == std::string_view::npos) return {};
  return Text(executable_path.substr(0, cut));
}

void RunDirectory::FixFromNarrow(std::string_view executable_path) {
  known_ = !executable_path.empty();
  narrow_ = CutRunDirectory(executable_path);
  native_ = narrow::ToUtf8(narrow_.view());
}

// A separator is one byte that no byte of a UTF-8 sequence, nor of a narrow character, can be:
// both forms of the path cut at the same separator.
void RunDirectory::FixFromNative(std::string_view native_executable_path) {
  known_ = !native_executable_path.empty();
  narrow_ = CutRunDirectory(narrow::FromUtf8(native_executable_path));
  const std::size_t cut = native_executable_path.find_last_of(kPathSeparator);
  native_ = narrow_.empty() || cut == std::string_view::npos
                ? std::string()
                : std::string(native_executable_path.substr(0, cut));
}

std::string RunDirectory::ToNative(std::string_view narrow_path) const {
  const std::string_view folder = narrow_.view();
  const bool inside =
      !folder.empty() && narrow_path.starts_with(folder) &&
      (narrow_path.size() == folder.size() || narrow_path[folder.size()] == kPathSeparator);
  if (!inside) return narrow::ToUtf8(narrow_path);
  return native_ + narrow::ToUtf8(narrow_path.substr(folder.size()));
}

RunDirectory& TheRunDirectory() {
  static RunDirectory directory;
  return directory;
}

void FixRunDirectory(std::string_view executable_path) {
  TheRunDirectory().FixFromNarrow(executable_path);
}

void FixRunDirectoryFromNative(std::string_view native_executable_path) {
  TheRunDirectory().FixFromNative(native_executable_path);
}

std::string ToNativePath(std::string_view narrow_path) {
  return TheRunDirectory().ToNative(narrow_path);
}

Text GetRunDirectory() { return TheRunDirectory().narrow(); }

bool RunDirectoryKnown() { return TheRunDirectory().known(); }

}  // namespace vorlanta
