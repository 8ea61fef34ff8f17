#include "run_directory.h"

#include "platform/narrow_codec.h"

namespace vorlanta {
namespace {

Text g_run_directory;
std::string g_native_run_directory;  // the same folder as the file system names it

}  // namespace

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

void FixRunDirectory(std::string_view executable_path) {
  g_run_directory = CutRunDirectory(executable_path);
  g_native_run_directory = narrow::ToUtf8(g_run_directory.view());
}

// A separator is one byte that no byte of a UTF-8 sequence, nor of a narrow character, can be:
// both forms of the path cut at the same separator.
void FixRunDirectoryFromNative(std::string_view native_executable_path) {
  g_run_directory = CutRunDirectory(narrow::FromUtf8(native_executable_path));
  const std::size_t cut = native_executable_path.find_last_of(kPathSeparator);
  g_native_run_directory = g_run_directory.empty() || cut == std::string_view::npos
                               ? std::string()
                               : std::string(native_executable_path.substr(0, cut));
}

std::string ToNativePath(std::string_view narrow_path) {
  const std::string_view folder = g_run_directory.view();
  const bool inside = !folder.empty() && narrow_path.starts_with(folder) &&
                      (narrow_path.size() == folder.size() ||
                       narrow_path[folder.size()] == kPathSeparator);
  if (!inside) return narrow::ToUtf8(narrow_path);
  return g_native_run_directory + narrow::ToUtf8(narrow_path.substr(folder.size()));
}

Text GetRunDirectory() { return g_run_directory; }

}  // namespace vorlanta
