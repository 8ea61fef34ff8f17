// SPDX-License-Identifier: MIT
#include "byte_set.h"

#include <cstring>

namespace vorlanta {
namespace {

// Copying the word out avoids any demand on the block's alignment.
std::uint32_t ReadHeaderWord(const char* block, std::size_t index) noexcept {
  std::uint32_t word = 0;
  std::memcpy(&word, block + index * sizeof word, sizeof word);
  return word;
}

}  // namespace

ByteSet::ByteSet(std::string_view bytes) : block_(AllocateBlock(kHeaderBytes + bytes.size())) {
  const std::uint32_t header[2] = {1, static_cast<std::uint32_t>(bytes.size())};
  std::memcpy(block_.get(), header, sizeof header);
  // An empty view may hold a null pointer, which memcpy must not be given.
  if (!bytes.empty()) std::memcpy(block_.get() + kHeaderBytes, bytes.data(), bytes.size());
}

// A value without a block stays without one, so allocated() agrees between the copy and its
// source.
ByteSet::ByteSet(const ByteSet& other) {
  if (other.block_) *this = ByteSet(other.view());
}

ByteSet& ByteSet::operator=(const ByteSet& other) {
  // The temporary makes this a move assignment, not a call to itself, and the copy is complete
  // before the old block goes.
  if (this != &other) *this = ByteSet(other);
  return *this;
}

const ByteSet& ByteSet::Empty() {
  static const ByteSet empty{std::string_view{}};
  return empty;
}

std::uint32_t ByteSet::dimensions() const noexcept {
  return block_ ? ReadHeaderWord(block_.get(), 0) : 1;
}

std::uint32_t ByteSet::size() const noexcept {
  return block_ ? ReadHeaderWord(block_.get(), 1) : 0;
}

// Without a block this is still a valid pointer, so view() is empty but not null.
const char* ByteSet::data() const noexcept { return block_ ? block_.get() + kHeaderBytes : ""; }

}  // namespace vorlanta
