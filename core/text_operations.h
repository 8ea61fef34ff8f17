// SPDX-License-Identifier: MIT
#pragma once
// The small text operations the routines build on.

#include <cstdint>
#include <initializer_list>

#include "byte_set.h"
#include "text.h"

namespace vorlanta {

// The decimal form of a signed 32-bit value, as "%d" writes it: "-2147483648" at most.
Text ToText(std::int32_t value);

// One new text holding the pieces in order. Each piece is measured once, and the result is one
// block of exactly the final size.
Text JoinTexts(std::initializer_list<std::string_view> pieces);

inline std::string_view PieceBytes(const Text& piece) noexcept { return piece.view(); }
inline std::string_view PieceBytes(std::string_view piece) noexcept { return piece; }

template <typename... Pieces>
Text JoinTexts(const Pieces&... pieces) {
  return JoinTexts({PieceBytes(pieces)...});
}

// The two below belong to the set of text operations that the routines are defined over, and are
// kept with it, tested, though no routine of the program calls them now: the preview writes the
// code box's bytes from where they lie, and a text knows its own size.

// Bytes before the terminating zero; 0 for no text.
std::size_t TextLength(const Text& text) noexcept;

// The text's bytes without the terminator; the empty byte set for the empty text.
ByteSet ToBytes(const Text& text);

}  // namespace vorlanta
