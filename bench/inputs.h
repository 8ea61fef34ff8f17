// SPDX-License-Identifier: MIT
#pragma once
// Inputs of a given size in three kinds: ASCII prose, CJK prose (GBK), and text full of spaces.

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlanta::bench {

enum class InputKind { AsciiProse, CjkProse, SpaceHeavy };

inline std::string_view KindName(InputKind kind) {
  switch (kind) {
    case InputKind::AsciiProse: return "ascii";
    case InputKind::CjkProse: return "cjk";
    case InputKind::SpaceHeavy: return "spaces";
  }
  return "?";
}

inline std::string MakeInput(InputKind kind, std::size_t bytes) {
  // 网页设计者常用的发光文字效果，输入 一段 文字 即可。 (GBK)
  static const std::string cjk =
      "\xCD\xF8\xD2\xB3\xC9\xE8\xBC\xC6\xD5\xDF\xB3\xA3\xD3\xC3\xB5\xC4\xB7\xA2\xB9\xE2\xCE\xC4"
      "\xD7\xD6\xD0\xA7\xB9\xFB\xA3\xAC\xCA\xE4\xC8\xEB \xD2\xBB\xB6\xCE \xCE\xC4\xD7\xD6 \xBC\xB4"
      "\xBF\xC9\xA1\xA3\r\n";
  static const std::string ascii =
      "The quick brown fox jumps over the lazy dog, and glowing text draws the eye.\r\n";
  static const std::string spaces = "a  b   c    d \r\n  \r\n";
  const std::string& unit = kind == InputKind::AsciiProse ? ascii
                            : kind == InputKind::CjkProse ? cjk
                                                          : spaces;
  std::string text;
  text.reserve(bytes + unit.size());
  while (text.size() < bytes) text += unit;
  text.resize(bytes);
  // Never end inside a two-byte character.
  std::size_t pos = 0;
  while (pos < text.size()) pos += static_cast<unsigned char>(text[pos]) >= 0x80 ? 2U : 1U;
  if (pos > text.size()) text.pop_back();
  return text;
}

}  // namespace vorlanta::bench
