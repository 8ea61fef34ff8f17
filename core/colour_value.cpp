// SPDX-License-Identifier: MIT
#include "colour_value.h"

#include <charconv>
#include <cstdio>

namespace vorlanta {

std::string HtmlColour(std::uint32_t colour_value) {
  const Rgb rgb = ChannelsOf(colour_value);
  // Exactly enough for "#", six digits and the terminating zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", unsigned{rgb.red}, unsigned{rgb.green},
                unsigned{rgb.blue});
  return text;
}

std::optional<std::uint32_t> ColourValueOfHexDigits(std::string_view digits) {
  // The length check also keeps the number within 24 bits, so the parse cannot overflow.
  if (digits.size() != 3 && digits.size() != 6) return std::nullopt;
  std::uint32_t number = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, number, 16);
  if (error != std::errc() || stop != end) return std::nullopt;  // a sign or a non-digit
  // Each digit is doubled, as 0x11 times a digit repeats it: "F80" gives 0xF, 0x8 and 0x0, hence
  // 0xFF8800.
  if (digits.size() == 3) {
    const std::uint32_t r = number >> 8;
    const std::uint32_t g = (number >> 4) & 0xF;
    const std::uint32_t b = number & 0xF;
    number = (r * 0x11) << 16 | (g * 0x11) << 8 | b * 0x11;
  }
  return ColourValueOfHtml(number);
}

}  // namespace vorlanta
