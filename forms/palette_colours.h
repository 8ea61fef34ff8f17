// SPDX-License-Identifier: MIT
#pragma once
// The colours the picker's palette offers, each with its name.

#include <cstdint>
#include <span>
#include <string_view>

namespace vorlanta {

struct NamedColour {
  std::uint32_t value;    // 0x00BBGGRR
  std::string_view name;  // narrow text
};

// The sixteen standard colours from 黑色 to 白色, then sixteen that glow well on web pages.
std::span<const NamedColour> PaletteColours();

// The palette's grid is this many cells wide.
inline constexpr int kPaletteColumns = 7;

// The entries around the grid, in narrow text.
inline constexpr std::string_view kOtherColoursEntry =
    "\xC6\xE4\xCB\xFC\xD1\xD5\xC9\xAB...";                                 // 其它颜色...
inline constexpr std::string_view kTransparentEntry = "\xCD\xB8\xC3\xF7";  // 透明

// The value of the transparent entry.
inline constexpr std::uint32_t kTransparentColour = 0xFF000000;

}  // namespace vorlanta
