// SPDX-License-Identifier: MIT
#pragma once
// Word-at-a-time helpers for scanning bytes: eight bytes are looked at in one step.

#include <bit>
#include <cstddef>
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

// Index, in memory order, of the first flagged byte; `flags` must not be 0.
inline int FirstFlagged(std::uint64_t flags) noexcept { return std::countr_zero(flags) / 8; }

// How many bytes at the end of the word, the last one included, are flagged without a gap.
inline int FlaggedTail(std::uint64_t flags) noexcept {
  const std::uint64_t unflagged = ~flags & kHighBits;
  return unflagged == 0 ? 8 : std::countl_zero(unflagged) / 8;
}

// How many bytes from the first on are flagged without a gap.
inline int FlaggedRun(std::uint64_t flags) noexcept {
  const std::uint64_t unflagged = ~flags & kHighBits;
  return unflagged == 0 ? 8 : std::countr_zero(unflagged) / 8;
}

// How many bytes of the run equal the byte. The flags of up to 255 words are summed per byte
// lane before the lanes are added up.
inline std::size_t CountByte(const unsigned char* bytes, std::size_t size,
                             unsigned char byte) noexcept {
  constexpr std::uint64_t kEvenLanes = 0x00FF00FF00FF00FFULL;
  const std::uint64_t broadcast = Broadcast(byte);
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos + 8 <= size) {
    std::uint64_t lanes = 0;
    for (int words = 0; words < 255 && pos + 8 <= size; ++words, pos += 8) {
      lanes += EqualBytes(Load(bytes + pos), broadcast) >> 7;
    }
    const std::uint64_t pairs = (lanes & kEvenLanes) + ((lanes >> 8) & kEvenLanes);
    count += static_cast<std::size_t>((pairs * 0x0001000100010001ULL) >> 48);
  }
  for (; pos < size; ++pos) count += bytes[pos] == byte ? 1 : 0;
  return count;
}

}  // namespace vorlanta::byte_scan
