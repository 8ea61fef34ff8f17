// SPDX-License-Identifier: MIT
#pragma once
// The packing of a colour: a ColourValue is 0x00BBGGRR, red in the low byte, as the colour picker
// holds it and the markup writes it; HTML writes the same colour #RRGGBB, red first. Every
// conversion between the two forms and the three channels is here. Qt-free.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlanta {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// The three channels of a ColourValue; its top byte is not part of the colour.
constexpr Rgb ChannelsOf(std::uint32_t colour_value) noexcept {
  return {static_cast<std::uint8_t>(colour_value & 0xFF),
          static_cast<std::uint8_t>((colour_value >> 8) & 0xFF),
          static_cast<std::uint8_t>((colour_value >> 16) & 0xFF)};
}

constexpr std::uint32_t ColourValueOf(Rgb rgb) noexcept {
  return std::uint32_t{rgb.red} | std::uint32_t{rgb.green} << 8 | std::uint32_t{rgb.blue} << 16;
}

// A number in HTML order, 0xRRGGBB, as a ColourValue.
constexpr std::uint32_t ColourValueOfHtml(std::uint32_t rrggbb) noexcept {
  return ColourValueOf({static_cast<std::uint8_t>((rrggbb >> 16) & 0xFF),
                        static_cast<std::uint8_t>((rrggbb >> 8) & 0xFF),
                        static_cast<std::uint8_t>(rrggbb & 0xFF)});
}

// "#RRGGBB" in capitals: 255 gives "#FF0000".
std::string HtmlColour(std::uint32_t colour_value);

// The hexadecimal digits of an HTML colour, RRGGBB or the short RGB (each digit doubled: "F00" is
// "FF0000"), either case, as a ColourValue; nothing for any other text.
std::optional<std::uint32_t> ColourValueOfHexDigits(std::string_view digits);

}  // namespace vorlanta
