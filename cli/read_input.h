// SPDX-License-Identifier: MIT
#pragma once
// Reads an input, a named file or standard input, piece by piece as it is: no byte is changed.

#include <string>

#include "core/file_descriptor.h"

namespace vorlanta::cli {

class InputReader {
 public:
  // An empty path or "-" reads standard input.
  explicit InputReader(const std::string& path);
  InputReader(const InputReader&) = delete;
  InputReader& operator=(const InputReader&) = delete;

  // The next piece, of at most kPiece bytes; false at the end of the input and after a failure,
  // which Error() then names with the system's reason.
  bool Next(std::string& piece);
  [[nodiscard]] const std::string& Error() const noexcept { return error_; }
  // As a message names the input: "standard input", or the path in double quotes.
  [[nodiscard]] const std::string& Name() const noexcept { return name_; }

  static constexpr std::size_t kPiece = 1 << 20;

 private:
  std::string name_;     // as a message names the input
  FileDescriptor file_;  // a named file; standard input is not this reader's to close
  int fd_ = -1;          // what is read: the named file or standard input
  std::string error_;
};

}  // namespace vorlanta::cli
