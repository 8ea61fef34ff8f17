// SPDX-License-Identifier: MIT
#pragma once
// The byte-shuffle tables of the vector conversion: what a group of input bytes becomes, as the
// lanes of a register to pick, given which of its bytes are spaces, line breaks or skipped LFs.
// The register holds the input bytes from lane 0 and the replacements ("&nbsp;", "</P>") at
// lanes that the conversion chooses; a lane past the group's output picks `unused`.

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorlanta::glow::shuffles {

template <std::size_t kLanes>
struct Table {
  alignas(64) std::array<std::array<std::uint8_t, kLanes>, 256> lanes;
  std::array<std::uint8_t, 256> lengths;
};

template <std::size_t kLanes>
struct Builder {
  Table<kLanes>& table;
  unsigned key;
  std::uint8_t length = 0;

  constexpr void Put(int first, int count) {
    for (int i = 0; i < count; ++i, ++length) {
      table.lanes[key][length] = static_cast<std::uint8_t>(first + i);
    }
  }
};

// Four input bytes, up to 24 output bytes. Bit i of the key marks byte i as a space or a skipped
// LF, bit 4 + i as the CR of a CR LF or a skipped LF: both set is the LF of a CR LF, written
// with its CR.
template <std::size_t kLanes>
constexpr Table<kLanes> Groups(int space_lane, int paragraph_lane, std::uint8_t unused) {
  static_assert(kLanes >= 24);
  Table<kLanes> table{};
  for (unsigned key = 0; key < 256; ++key) {
    table.lanes[key].fill(unused);
    Builder<kLanes> builder{table, key};
    for (int i = 0; i < 4; ++i) {
      const bool a = (key >> i & 1) != 0;
      const bool b = (key >> (4 + i) & 1) != 0;
      if (a && b) continue;
      if (a) {
        builder.Put(space_lane, 6);
      } else if (b) {
        builder.Put(paragraph_lane, 4);
      } else {
        builder.Put(i, 1);
      }
    }
    table.lengths[key] = builder.length;
  }
  return table;
}

// Eight input bytes without a line break, up to 48 output bytes. Bit i of the key marks byte i as
// a space.
template <std::size_t kLanes>
constexpr Table<kLanes> Spaced(int space_lane, std::uint8_t unused) {
  static_assert(kLanes >= 48);
  Table<kLanes> table{};
  for (unsigned key = 0; key < 256; ++key) {
    table.lanes[key].fill(unused);
    Builder<kLanes> builder{table, key};
    for (int i = 0; i < 8; ++i) {
      if ((key >> i & 1) != 0) {
        builder.Put(space_lane, 6);
      } else {
        builder.Put(i, 1);
      }
    }
    table.lengths[key] = builder.length;
  }
  return table;
}

}  // namespace vorlanta::glow::shuffles
