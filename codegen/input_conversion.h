// SPDX-License-Identifier: MIT
#pragma once
// The input's conversion into markup in one pass over its bytes: a line break (CR LF) becomes
// "</P>" and a space "&nbsp;". A byte of 0x80 or above begins a two-byte character, whose second
// byte is never read as a space or a line break, just as the text operations match only at
// character boundaries. The result is, byte for byte, that of replacing every CR LF and then every
// space with the text operations.

#include <cstddef>
#include <string_view>

namespace vorlanta::glow {

// Which instructions the conversion uses: AVX2 where this processor has it (else it converts as
// kPortable does), or only those that every processor has, its reference (the tests compare the
// two).
enum class Instructions { kAvx2, kPortable };

// Room enough for the conversion of `input` and what WriteConverted may store past its end: a
// little more than the conversion takes when a space or a CR is the second byte of a
// character, or a CR stands alone.
[[nodiscard]] std::size_t ConvertedRoom(std::string_view input,
                                        Instructions instructions = Instructions::kAvx2) noexcept;

// Writes the conversion of `input` at `out`, which has ConvertedRoom(input) bytes of room;
// returns the end of the conversion. Bytes past that end may have been written over.
char* WriteConverted(std::string_view input, char* out,
                     Instructions instructions = Instructions::kAvx2) noexcept;

}  // namespace vorlanta::glow
