// SPDX-License-Identifier: MIT
#pragma once
// The glow colour as the generator's command line takes it, in the forms a web page author
// writes a colour in, as a ColourValue (0x00BBGGRR).

#include <cstdint>
#include <optional>
#include <string_view>

namespace vorlanta::cli {

// One of:
// - a colour value in decimal, signed or unsigned up to 0xFFFFFFFF, red in the low byte (255);
// - #RRGGBB or #RGB, in HTML order (#FF0000 and #F00 are red, 255);
// - 0xRRGGBB, six hexadecimal digits in HTML order too (0xFF0000 is red, 255);
// - a CSS colour name in any case ("red", "RebeccaPurple").
// Nothing for any other text.
std::optional<std::int32_t> ParseColour(std::string_view text);

}  // namespace vorlanta::cli
