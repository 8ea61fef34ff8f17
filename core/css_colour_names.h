// SPDX-License-Identifier: MIT
#pragma once
// The named colours of CSS ("red", "rebeccapurple", "lightgoldenrodyellow", ...), which a web page
// author types as readily as a number.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vorlanta {

struct CssColourName {
  std::string_view name;  // in small letters
  std::uint32_t rrggbb;   // in HTML order, red in the high byte
};

// Every named colour, in alphabetical order.
std::span<const CssColourName> CssColourNames();

// The colour that the name stands for, in any mix of small and capital letters, as a ColourValue;
// nothing for a name CSS does not have.
std::optional<std::uint32_t> CssNamedColour(std::string_view name);

}  // namespace vorlanta
