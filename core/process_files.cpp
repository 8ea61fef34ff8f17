// SPDX-License-Identifier: MIT
#include "process_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <memory>

#include "file_descriptor.h"

namespace vorlanta {
namespace {

constexpr std::string_view kBlanks = " \t";

// The whole file as a reader gets it now. These files claim no size, so it is read to its end.
std::optional<std::string> ReadWhole(const std::string& path) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) return std::nullopt;
  std::string text;
  char piece[4096];
  for (;;) {
    const ssize_t got = ::read(file.get(), piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return text;
    text.append(piece, static_cast<std::size_t>(got));
  }
}

// Without the spaces and tabs at either end.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The decimal number that the text starts with, if it does.
template <typename Number>
std::optional<Number> LeadingNumber(std::string_view text) {
  Number number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end == text.data()) return std::nullopt;
  return number;
}

struct FolderCloser {
  void operator()(DIR* folder) const noexcept { ::closedir(folder); }
};

}  // namespace

std::string ProcessFilePath(pid_t pid, std::string_view name) {
  std::string path = "/proc/" + std::to_string(pid) + '/';
  path += name;
  return path;
}

std::optional<std::string> ReadNamedLine(const std::string& path, std::string_view name) {
  const std::optional<std::string> text = ReadWhole(path);
  if (!text) return std::nullopt;
  std::string_view rest = *text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.substr(0, name.size()) != name) continue;
    // Some files pad the name out to a column before the colon ("model name\t: ...").
    const std::string_view after = line.substr(name.size());
    const std::size_t colon = std::min(after.find_first_not_of(kBlanks), after.size());
    if (colon < after.size() && after[colon] == ':')
      return std::string(Trimmed(after.substr(colon + 1)));
  }
  return std::nullopt;
}

std::optional<long long> ReadNamedNumber(const std::string& path, std::string_view name) {
  const std::optional<std::string> value = ReadNamedLine(path, name);
  if (!value) return std::nullopt;
  return LeadingNumber<long long>(*value);
}

// "pid (name) state ppid ...": the name may hold spaces and parentheses, so the fields are read
// after the last closing one.
std::optional<ProcessStat> ReadProcessStat(const std::string& path) {
  const std::optional<std::string> text = ReadWhole(path);
  if (!text) return std::nullopt;
  const std::size_t close = text->rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::string_view rest = std::string_view(*text).substr(close + 1);
  rest.remove_prefix(std::min(rest.find_first_not_of(kBlanks), rest.size()));
  if (rest.empty()) return std::nullopt;
  ProcessStat stat;
  stat.state = rest.front();
  rest.remove_prefix(1);
  rest.remove_prefix(std::min(rest.find_first_not_of(kBlanks), rest.size()));
  const std::optional<long> parent = LeadingNumber<long>(rest);
  if (!parent) return std::nullopt;
  stat.parent = static_cast<pid_t>(*parent);
  return stat;
}

std::vector<pid_t> ProcessIds() {
  std::vector<pid_t> ids;
  const std::unique_ptr<DIR, FolderCloser> folder(::opendir("/proc"));
  if (!folder) return ids;
  while (const dirent* entry = ::readdir(folder.get())) {
    const std::string_view name = entry->d_name;
    const std::optional<long> id = LeadingNumber<long>(name);
    if (id && name.find_first_not_of("0123456789") == std::string_view::npos) {
      ids.push_back(static_cast<pid_t>(*id));
    }
  }
  return ids;
}

}  // namespace vorlanta
