// SPDX-License-Identifier: MIT
#include "utf8.h"

#include <cstdint>
#include <cstring>

namespace vorlanta::utf8 {
namespace {

// Finds where a byte run stops being UTF-8, and where it can be cut without splitting its last
// character. The scan leaves decoding to CharacterEnd but skips it where eight bytes in a row have
// no top bit set.
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

}  // namespace

std::optional<std::size_t> FirstInvalidByte(std::string_view bytes) noexcept {
  const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* const end = begin + bytes.size();
  const unsigned char* at = begin;
  while (at < end) {
    if (end - at >= 8) {  // eight ASCII bytes in one step
      std::uint64_t word = 0;
      // Copied because `at` need not be aligned for a 64-bit read.
      std::memcpy(&word, at, sizeof word);
      if ((word & kHighBits) == 0) {
        at += 8;
        continue;
      }
    }
    char32_t code_point = 0;
    const unsigned char* next = CharacterEnd(at, end, code_point);
    if (next == at) return static_cast<std::size_t>(at - begin);
    at = next;
  }
  return std::nullopt;
}

std::size_t CompleteEnd(std::string_view bytes) noexcept {
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    // A run ending in E4 BD has its lead at back = 2 and needs 3 bytes, so the cut falls before
    // E4.
    return SequenceLength(byte) > back ? bytes.size() - back : bytes.size();
  }
  return bytes.size();
}

}  // namespace vorlanta::utf8
