// SPDX-License-Identifier: MIT
#pragma once
// An environment variable set, or unset, for as long as the object lives, and put back after.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace vorlanta::testing {

class ScopedVariable {
 public:
  // Sets `name` to `value`, or unsets it when there is no value.
  ScopedVariable(std::string name, const std::optional<std::string>& value)
      : name_(std::move(name)) {
    if (const char* before = std::getenv(name_.c_str())) before_ = before;
    if (value) {
      ::setenv(name_.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  ~ScopedVariable() {
    if (before_) {
      ::setenv(name_.c_str(), before_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> before_;
};

}  // namespace vorlanta::testing
