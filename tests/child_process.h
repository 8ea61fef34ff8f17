// SPDX-License-Identifier: MIT
#pragma once
// Runs a program as a child process, feeding its standard input and catching what it writes.

#include <string>
#include <vector>

namespace vorlanta::testing {

struct ChildResult {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
};

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& input = {});

}  // namespace vorlanta::testing
