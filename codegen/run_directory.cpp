#include "run_directory.h"

namespace vorlanta {
namespace {

Text g_run_directory;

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
}

Text GetRunDirectory() { return g_run_directory; }

}  // namespace vorlanta
