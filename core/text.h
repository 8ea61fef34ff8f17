// SPDX-License-Identifier: MIT
#pragma once
// Text: a run of narrow bytes (the GB18030 code page, a superset of GBK) ended by a zero byte.
// A Text owns its bytes; copies never share storage. The empty value stands for "no text at all":
// it holds no storage, and c_str() still yields a valid empty string.

#include <cstddef>
#include <string_view>

#include "memory.h"

namespace vorlanta {

class Text {
 public:
  Text() = default;
  // Copies the bytes up to the first zero byte, if any.
  explicit Text(std::string_view bytes);
  // Takes a block that holds `length` bytes followed by a zero byte.
  static Text Adopt(Block block, std::size_t length) noexcept;

  Text(const Text& other);
  Text& operator=(const Text& other);
  Text(Text&& other) noexcept;
  Text& operator=(Text&& other) noexcept;
  ~Text() = default;

  [[nodiscard]] std::size_t size() const noexcept { return length_; }
  [[nodiscard]] bool empty() const noexcept { return length_ == 0; }
  [[nodiscard]] const char* data() const noexcept;
  [[nodiscard]] const char* c_str() const noexcept { return data(); }
  [[nodiscard]] std::string_view view() const noexcept { return {data(), length_}; }
  // True when the text owns storage; an empty text may or may not.
  [[nodiscard]] bool allocated() const noexcept { return static_cast<bool>(block_); }

  friend bool operator==(const Text& a, const Text& b) noexcept { return a.view() == b.view(); }

 private:
  Block block_;
  std::size_t length_ = 0;
};

}  // namespace vorlanta
