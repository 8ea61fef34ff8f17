// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <utility>
#include <variant>

#include "core/text.h"

namespace vorlanta {

// A property's value: nothing, a 32-bit integer (true is 1) or a text.
using PropertyValue = std::variant<std::monostate, std::int32_t, Text>;

inline Text AsText(const PropertyValue& value) {
  if (const Text* text = std::get_if<Text>(&value)) return *text;
  return {};
}
// A value read and used once gives up its text rather than copy it.
inline Text AsText(PropertyValue&& value) {
  if (Text* text = std::get_if<Text>(&value)) return std::move(*text);
  return {};
}

inline std::int32_t AsInteger(const PropertyValue& value) {
  if (const std::int32_t* number = std::get_if<std::int32_t>(&value)) return *number;
  return 0;
}

}  // namespace vorlanta
