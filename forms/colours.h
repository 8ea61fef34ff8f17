// SPDX-License-Identifier: MIT
#pragma once
// A ColourValue (0x00BBGGRR, see core/colour_value.h) as the toolkit's colour, and back.

#include <QColor>
#include <cstdint>

#include "core/colour_value.h"

namespace vorlanta {

inline QColor ToQColor(std::uint32_t value) {
  const Rgb rgb = ChannelsOf(value);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

inline std::uint32_t FromQColor(const QColor& colour) {
  return ColourValueOf({static_cast<std::uint8_t>(colour.red()),
                        static_cast<std::uint8_t>(colour.green()),
                        static_cast<std::uint8_t>(colour.blue())});
}

}  // namespace vorlanta
