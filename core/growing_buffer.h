// SPDX-License-Identifier: MIT
#pragma once
// An output buffer that grows by doubling; Finish() copies its bytes into an exact-size Text.
// Writers ask for room and fill it directly; they may write past what they keep, so that whole
// words can be stored without measuring the part that is kept.

#include <cstddef>
#include <cstring>

#include "text.h"

namespace vorlanta {

class GrowingBuffer {
 public:
  explicit GrowingBuffer(std::size_t expected_bytes);

  // At least `bytes` writable bytes at the end of the kept ones.
  char* Room(std::size_t bytes) {
    if (bytes > capacity_ - length_) Grow(bytes);
    return block_.get() + length_;
  }
  // Keeps `bytes` more of what was written into the room.
  void Keep(std::size_t bytes) noexcept { length_ += bytes; }

  [[nodiscard]] Text Finish() const;
  // The same, leaving the buffer empty: its own block becomes the Text where no more than an
  // eighth of it is left unused, which spares a copy of a large result.
  [[nodiscard]] Text Release();

 private:
  void Grow(std::size_t more);

  Block block_;
  std::size_t capacity_;
  std::size_t length_ = 0;
};

}  // namespace vorlanta
