// SPDX-License-Identifier: MIT
#pragma once
// Word-at-a-time helpers for scanning bytes: eight bytes are looked at in one step.

#include <bit>
#include <cstdint>
#include <cstring>

namespace vorlanta::byte_scan {

inline constexpr std::uint64_t kLowBits = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
inline constexpr std::uint64_t kSevenBits = 0x7F7F7F7F7F7F7F7FULL;

inline std::uint64_t Load(const unsigned char* at) noexcept {
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// Stores the word's bytes in memory order, the first byte from the low bits.
inline void Store(char* at, std::uint64_t word) noexcept {
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  std::memcpy(at, &word, sizeof word);
}

inline constexpr std::uint64_t Broadcast(unsigned char byte) noexcept { return kLowBits * byte; }

// The high bit of every byte of `word` that equals the broadcast byte, and of no other.
inline constexpr std::uint64_t EqualBytes(std::uint64_t word, std::uint64_t broadcast) noexcept {
  const std::uint64_t x = word ^ broadcast;
  return ~(((x & kSevenBits) + kSevenBits) | x | kSevenBits);
}

// The high bit of every byte of 0x80 or above.
inline constexpr std::uint64_t HighBytes(std::uint64_t word) noexcept { return word & kHighBits; }

}  // namespace vorlanta::byte_scan
