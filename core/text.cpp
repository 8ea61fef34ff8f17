// SPDX-License-Identifier: MIT
#include "text.h"

#include <cstring>
#include <utility>

namespace vorlanta {
namespace {

// Builds, copies and moves the storage behind a Text. The constructors that copy bytes go through
// one helper that appends the zero byte, while Adopt and the moves pass a finished block along as
// it is. Block and length change together, so view() matches what data() points to.
Block CopyToBlock(std::string_view bytes) {
  Block block = AllocateBlock(bytes.size() + 1);
  if (!bytes.empty()) std::memcpy(block.get(), bytes.data(), bytes.size());
  block[bytes.size()] = '\0';
  return block;
}

std::string_view UpToFirstZero(std::string_view bytes) {
  const void* zero = bytes.empty() ? nullptr : std::memchr(bytes.data(), 0, bytes.size());
  if (zero == nullptr) return bytes;
  return bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(zero) - bytes.data()));
}

}  // namespace

Text::Text(std::string_view bytes) {
  const std::string_view kept = UpToFirstZero(bytes);
  if (kept.empty()) return;
  block_ = CopyToBlock(kept);
  length_ = kept.size();
}

Text Text::Adopt(Block block, std::size_t length) noexcept {
  Text text;
  text.block_ = std::move(block);
  text.length_ = length;
  return text;
}

// Tests the block, not the length: an allocated empty text is copied into another allocated one.
Text::Text(const Text& other) : length_(other.length_) {
  if (other.block_) block_ = CopyToBlock(other.view());
}

Text& Text::operator=(const Text& other) {
  if (this != &other) *this = Text(other);
  return *this;
}

Text::Text(Text&& other) noexcept
    : block_(std::move(other.block_)), length_(std::exchange(other.length_, 0)) {}

Text& Text::operator=(Text&& other) noexcept {
  block_ = std::move(other.block_);
  // With the source's length left as it was, its view() could run past the one-byte literal that
  // data() gives without a block.
  length_ = std::exchange(other.length_, 0);
  return *this;
}

const char* Text::data() const noexcept { return block_ ? block_.get() : ""; }

}  // namespace vorlanta
