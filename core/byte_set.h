// SPDX-License-Identifier: MIT
#pragma once
// ByteSet: a counted run of bytes without terminator, laid out as a 32-bit dimension count
// (always 1), a 32-bit byte count, then the bytes. The empty value stands for "no byte set";
// Empty() is the one constant empty byte set (dimension 1, count 0) that callers pass in its place.
// It is the form in which the defined text and file operations (ToBytes, WriteToFile) take and
// give bytes; no routine of the program uses it now, since the preview writes the code box's
// bytes from where they lie.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "memory.h"

namespace vorlanta {

class ByteSet {
 public:
  ByteSet() = default;
  explicit ByteSet(std::string_view bytes);

  ByteSet(const ByteSet& other);
  ByteSet& operator=(const ByteSet& other);
  ByteSet(ByteSet&&) noexcept = default;
  ByteSet& operator=(ByteSet&&) noexcept = default;
  ~ByteSet() = default;

  static const ByteSet& Empty();

  // Always 1: part of the layout, which no byte set of this program has in another form.
  [[nodiscard]] std::uint32_t dimensions() const noexcept;
  [[nodiscard]] std::uint32_t size() const noexcept;
  [[nodiscard]] const char* data() const noexcept;
  [[nodiscard]] std::string_view view() const noexcept { return {data(), size()}; }
  [[nodiscard]] bool allocated() const noexcept { return static_cast<bool>(block_); }

 private:
  static constexpr std::size_t kHeaderBytes = 8;
  Block block_;
};

}  // namespace vorlanta
