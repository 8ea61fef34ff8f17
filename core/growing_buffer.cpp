// SPDX-License-Identifier: MIT
#include "growing_buffer.h"

#include <algorithm>

namespace vorlanta {

// The floor of 16 keeps the capacity above zero, so that doubling in Grow gains room.
GrowingBuffer::GrowingBuffer(std::size_t expected_bytes)
    : block_(AllocateBlock(std::max<std::size_t>(expected_bytes, 16))),
      capacity_(std::max<std::size_t>(expected_bytes, 16)) {}

void GrowingBuffer::Grow(std::size_t more) {
  // A request beyond double is met exactly: capacity 16, length 10 and 100 more give 110, not 32.
  const std::size_t capacity = std::max(capacity_ * 2, length_ + more);
  Block larger = AllocateBlock(capacity);
  std::memcpy(larger.get(), block_.get(), length_);
  block_ = std::move(larger);
  capacity_ = capacity;
}

Text GrowingBuffer::Finish() const {
  if (length_ == 0) return {};
  Block result = AllocateBlock(length_ + 1);
  std::memcpy(result.get(), block_.get(), length_);
  result[length_] = '\0';
  return Text::Adopt(std::move(result), length_);
}

Text GrowingBuffer::Release() {
  const std::size_t unused = capacity_ - length_;
  // A full block has no byte left for the terminator, so it is copied too.
  if (length_ == 0 || unused == 0 || unused > capacity_ / 8) {
    Text copy = Finish();
    length_ = 0;
    return copy;
  }
  block_[length_] = '\0';
  Text result = Text::Adopt(std::move(block_), length_);
  // The old block now belongs to the Text; a new one keeps Room usable.
  block_ = AllocateBlock(16);
  capacity_ = 16;
  length_ = 0;
  return result;
}

}  // namespace vorlanta
