// SPDX-License-Identifier: MIT
#pragma once
// Well-formed UTF-8, the encoding of the toolkit, the file system and the headless generator's
// input: a character's length and value, and where a byte run stops being well-formed. Every
// reader of UTF-8 bytes in the program decodes through these, so all of them agree on what is a
// character: no stray continuation byte, no character cut short, no overlong form, no surrogate,
// nothing beyond U+10FFFF. Qt-free.

#include <cstddef>
#include <optional>
#include <string_view>

namespace vorlanta::utf8 {

// How many bytes the character that `lead` begins takes: 1 for ASCII, 2 to 4 for a lead byte, 0
// for a byte that begins none (a continuation byte, 0xC0, 0xC1, 0xF5 and above).
constexpr std::size_t SequenceLength(unsigned char lead) noexcept {
  if (lead < 0x80) return 1;
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return lead <= 0xF4 ? 4 : 0;
}

// The end of the well-formed character that begins at `from` (before `end`), its value in
// `code_point`; `from` itself when none begins there. Inline: the narrow codec calls it once a
// character in its inner loops.
inline const unsigned char* CharacterEnd(const unsigned char* from, const unsigned char* end,
                                         char32_t& code_point) noexcept {
  const unsigned char lead = *from;
  const std::size_t length = SequenceLength(lead);
  if (length == 1) {
    code_point = lead;
    return from + 1;
  }
  if (length == 0 || static_cast<std::size_t>(end - from) < length) return from;
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};  // below it: an overlong form
  char32_t value = lead & (0x7FU >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((from[i] & 0xC0) != 0x80) return from;
    value = (value << 6) | (from[i] & 0x3FU);
  }
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return from;
  }
  code_point = value;
  return from + length;
}

// The offset of the first byte that begins no well-formed character; nothing for a run that is
// well-formed UTF-8 to its end.
std::optional<std::size_t> FirstInvalidByte(std::string_view bytes) noexcept;

// Where the run's last whole character ends: the lead byte and the continuation bytes of a
// character cut short at the end of the run stand after it, at most three bytes. A reader of
// UTF-8 in pieces converts up to there and keeps the rest for the next piece.
std::size_t CompleteEnd(std::string_view bytes) noexcept;

}  // namespace vorlanta::utf8
