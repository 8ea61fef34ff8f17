// SPDX-License-Identifier: MIT
#pragma once
// What each byte of a block of 64 becomes in the vector conversion, found from bit masks of the
// bytes that matter (bit i for byte i), and the state that goes on to the next block.

#include <cstdint>

namespace vorlanta::glow::wide {

// Where the conversion stands after a block: the next byte is the second of a two-byte
// character, or the LF of a CR LF already written.
struct Carry {
  bool second = false;
  bool line_feed = false;
};

// The first bytes of two-byte characters, among the bytes of 0x80 and above (`high`), when byte
// 0 stands at a character boundary. In each run of high bytes the characters pair up from the
// run's start: its first, third, fifth byte begin one. Adding a run's start bit to the run
// carries through it and clears it, which picks out the runs that start at an even place.
constexpr std::uint64_t FirstBytes(std::uint64_t high) {
  constexpr std::uint64_t kEvenBits = 0x5555555555555555ULL;
  const std::uint64_t starts = high & ~(high << 1);
  const std::uint64_t even_runs = high & ~(high + (starts & kEvenBits));
  const std::uint64_t odd_runs = high & ~even_runs;
  return (even_runs & kEvenBits) | (odd_runs & ~kEvenBits);
}

// The two marks of the shuffle tables (conversion_shuffles.h): `a` for a space or a skipped LF,
// `b` for the CR of a CR LF or a skipped LF. A byte with neither goes over as it is.
struct Marks {
  std::uint64_t a;
  std::uint64_t b;
};

// The marks of a block from its bytes of 0x80 and above, spaces, CRs and LFs, and whether the
// byte after the block is an LF; moves `carry` on past the block.
//
// The pairing is worked out as if the block began at a character boundary. Carrying in the second
// byte of a character only turns over the pairing of the run of high bytes at the block's start
// (and so what is carried out, where that run fills the block). From one block to the next the
// work then waits on that turn alone, not on the whole pairing.
constexpr Marks MarkBlock(std::uint64_t high, std::uint64_t spaces, std::uint64_t returns,
                          std::uint64_t line_feeds, bool next_is_line_feed, Carry& carry) {
  const std::uint64_t first_run = high & ~(high + 1);  // the high bytes the block starts with
  const std::uint64_t carried = 0 - static_cast<std::uint64_t>(carry.second);
  const std::uint64_t first_bytes = FirstBytes(high) ^ (first_run & carried);
  const std::uint64_t seconds = first_bytes << 1 | static_cast<std::uint64_t>(carry.second);
  const std::uint64_t feeds = line_feeds >> 1 | static_cast<std::uint64_t>(next_is_line_feed) << 63;
  const std::uint64_t breaks = returns & ~seconds & feeds;  // the CRs of CR LFs
  const std::uint64_t skipped = breaks << 1 | static_cast<std::uint64_t>(carry.line_feed);
  carry = {(first_bytes >> 63) != 0, (breaks >> 63) != 0};
  return {(spaces & ~seconds) | skipped, breaks | skipped};
}

}  // namespace vorlanta::glow::wide
