// SPDX-License-Identifier: MIT
#pragma once
// How the glow filter of a style attribute is read: the colour and the strength that the halo is
// drawn with. The preview's glow script reads a page's attributes by the same rules, so a halo
// written into the markup is the one the preview draws for the filter.

#include <optional>
#include <string>
#include <string_view>

namespace vorlanta::glow {

// The strength of a filter that gives none, or none that reads as a number.
inline constexpr int kUnreadStrength = 5;

struct GlowReading {
  std::string colour;              // a CSS colour: "#RRGGBB", or "currentColor" when none is given
  int strength = kUnreadStrength;  // kWeakestHalo to kStrongestHalo
};

// The glow of a style attribute's value ("FILTER: glow(color=65280, strength=3)"): the first
// "glow(...)" in it, its comma-separated "key=value" parts, later ones winning. A colour is a
// decimal 0x00BBGGRR value (taken modulo 2^32), a #RRGGBB or #AARRGGBB number (the hash
// optional), #RGB, or a CSS colour name in any case; anything else leaves the colour as it was. A
// strength is read as an integer from its start. Spaces are the ASCII ones, and letters are
// matched regardless of case in ASCII alone. Nothing when the value holds no glow.
std::optional<GlowReading> ReadGlowFilter(std::string_view style);

// The value of the first double-quoted style attribute in the markup, as the HTML parser gives it
// (up to the next double quote); nothing without one.
std::optional<std::string_view> FirstStyleAttribute(std::string_view markup);

}  // namespace vorlanta::glow
