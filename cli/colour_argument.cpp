// SPDX-License-Identifier: MIT
#include "colour_argument.h"

#include <charconv>
#include <limits>

#include "core/colour_value.h"
#include "core/css_colour_names.h"

namespace vorlanta::cli {
namespace {

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  // Wider than 32 bits, so that both -2147483648 and 4294967295 fit before the range check.
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars takes a minus but no plus sign or leading space, and stops at the first character
  // that is no digit: "12px" leaves stop short of end.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > static_cast<long long>(std::numeric_limits<std::uint32_t>::max())) {
    return std::nullopt;
  }
  // Keeps the low 32 bits: 4294967295 and -1 both give -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> Signed(std::optional<std::uint32_t> colour_value) {
  if (!colour_value) return std::nullopt;
  return static_cast<std::int32_t>(*colour_value);
}

}  // namespace

std::optional<std::int32_t> ParseColour(std::string_view text) {
  if (text.starts_with('#')) return Signed(ColourValueOfHexDigits(text.substr(1)));
  if (text.starts_with("0x") || text.starts_with("0X")) {
    const std::string_view digits = text.substr(2);
    // The length check keeps the short form to "#": 0xF00 gives nothing and is not tried as a
    // decimal or a name.
    return digits.size() == 6 ? Signed(ColourValueOfHexDigits(digits)) : std::nullopt;
  }
  if (const auto decimal = ParseDecimal(text)) return decimal;
  return Signed(CssNamedColour(text));
}

}  // namespace vorlanta::cli
