// SPDX-License-Identifier: MIT
#pragma once
// The generator's transform as a stream: the UTF-8 input comes in pieces of any size, and the
// markup goes out piece by piece, in bounded memory whatever the input's size. A piece may end
// inside a character or between the CR and the LF of a line break: what cannot be converted yet
// waits for the next piece.

#include <cstddef>
#include <string>
#include <string_view>

#include "options.h"

namespace vorlanta::cli {

class MarkupStream {
 public:
  explicit MarkupStream(const MarkupOptions& options);

  // The markup in front of the converted input: the head, the colour and the strength.
  [[nodiscard]] const std::string& Opening() const noexcept { return opening_; }

  // The next piece of input; the converted part of it that can be written now is added to
  // `out`. False, with Refusal() saying why, at the first byte that is no valid UTF-8 or a zero.
  bool Feed(std::string_view piece, std::string& out);

  // The end of the input: what waited is added to `out`, then the markup's closing part.
  bool Finish(std::string& out);

  // Why the input was refused, with the offset of the byte in the whole input.
  [[nodiscard]] const std::string& Refusal() const noexcept { return refusal_; }
  // That offset, and the same reason with another offset in it: the byte's offset in the one of
  // several inputs that holds it.
  [[nodiscard]] std::size_t RefusedOffset() const noexcept { return refused_offset_; }
  [[nodiscard]] std::string RefusalAt(std::size_t offset) const;

 private:
  bool Convert(std::string_view complete, std::string& out);
  void Encode(std::string_view utf8, std::string& out) const;
  bool Refuse(std::size_t offset, unsigned char byte, bool zero);

  bool narrow_;
  std::string opening_;
  std::string closing_;
  std::string waiting_;       // an unfinished character, or a CR that may begin a line break
  std::size_t consumed_ = 0;  // input bytes before waiting_
  std::string converted_;     // reused from piece to piece
  std::string refusal_;
  std::size_t refused_offset_ = 0;
  unsigned char refused_byte_ = 0;
  bool refused_zero_ = false;
};

}  // namespace vorlanta::cli
