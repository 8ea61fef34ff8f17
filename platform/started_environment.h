// SPDX-License-Identifier: MIT
#pragma once
// The environment of the programs this one starts: its own, except for the variables it set for
// itself (the web engine's flags, say), which they get as they were when it started. A browser
// opened for the home page must not inherit what this program told its own engine.

#include <string>
#include <vector>

namespace vorlanta::platform {

// Call before this program first changes the variable: the programs it starts get the value the
// variable has now, or no such variable when it has none.
void KeepForStartedPrograms(const std::string& name);

// The environment for a program about to be started, in the form posix_spawn takes. Made before a
// fork: it allocates.
class StartedEnvironment {
 public:
  StartedEnvironment();
  [[nodiscard]] char* const* get() const noexcept { return pointers_.data(); }

 private:
  std::vector<std::string> entries_;
  std::vector<char*> pointers_;
};

}  // namespace vorlanta::platform
