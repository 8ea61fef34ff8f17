// SPDX-License-Identifier: MIT
#include "started_environment.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

// Remembers chosen variables in one mutex-guarded map, then builds a child's environment from a
// copy of `environ` without those names, followed by the remembered values. Both steps take the
// same lock on the map.
extern char** environ;

namespace vorlanta::platform {
namespace {

struct Kept {
  std::mutex mutex;
  std::map<std::string, std::optional<std::string>, std::less<>> values;
};

Kept& KeptValues() {
  static Kept kept;
  return kept;
}

}  // namespace

void KeepForStartedPrograms(const std::string& name) {
  Kept& kept = KeptValues();
  const std::lock_guard lock(kept.mutex);
  if (kept.values.contains(name)) return;  // the first value is the one to keep
  const char* value = std::getenv(name.c_str());
  // An empty optional records that the variable was unset; the constructor then omits it instead
  // of passing an empty value.
  kept.values.emplace(name, value == nullptr ? std::nullopt : std::optional<std::string>(value));
}

StartedEnvironment::StartedEnvironment() {
  Kept& kept = KeptValues();
  const std::lock_guard lock(kept.mutex);
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const std::string_view name = text.substr(0, text.find('='));
    if (!kept.values.contains(name)) entries_.emplace_back(text);
  }
  for (const auto& [name, value] : kept.values) {
    if (value) entries_.push_back(name + "=" + *value);
  }
  // Pointers are taken only once `entries_` is complete, since growing the vector could move the
  // strings.
  for (std::string& entry : entries_) pointers_.push_back(entry.data());
  pointers_.push_back(nullptr);
}

}  // namespace vorlanta::platform
