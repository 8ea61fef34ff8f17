// SPDX-License-Identifier: MIT
#pragma once
// The generator's inputs, read one after the other as one text, as cat reads them: a character
// or a CR LF line break may begin in one input and end in the next. A UTF-8 byte-order mark at
// the start of an input is no part of the text and is dropped. Every input is opened only when
// the one before it has been read to its end, and read piece by piece.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "read_input.h"

namespace vorlanta::cli {

class InputChain {
 public:
  // No path reads standard input; so does every "-" among them.
  explicit InputChain(std::vector<std::string> paths);

  // The next piece of the text, which is never empty; false at the end of the last input and
  // after a failure to open or read one, which Error() then names with the system's reason.
  bool Next(std::string& piece);
  [[nodiscard]] const std::string& Error() const noexcept { return error_; }

  // The input that holds the byte at `text_offset` of the text given so far, and the byte's
  // offset in it, counting the byte-order mark that was dropped.
  struct Place {
    std::string input;  // as a message names it: "standard input", or the path in quotes
    std::size_t offset = 0;
  };
  [[nodiscard]] Place Locate(std::size_t text_offset) const;

  // Whether a message needs to say which input it is about: not when standard input alone is read.
  [[nodiscard]] bool Named() const noexcept;

 private:
  // Where an input's text lies in the whole text.
  struct Span {
    std::string name;
    std::size_t text_start = 0;
    std::size_t length = 0;
    std::size_t dropped = 0;  // the byte-order mark's bytes in front of it
  };

  bool Open();
  bool TakeStart(std::string& piece);

  std::vector<std::string> paths_;
  std::size_t next_path_ = 0;
  std::unique_ptr<InputReader> reader_;
  bool at_start_ = false;  // no byte of the open input has been given yet
  std::string start_;      // its first bytes, while they may still be a byte-order mark
  std::vector<Span> spans_;
  std::size_t text_size_ = 0;
  std::string error_;
};

}  // namespace vorlanta::cli
