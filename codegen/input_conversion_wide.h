// SPDX-License-Identifier: MIT
#pragma once
// The input's conversion, 64 bytes at a time, on processors with wide vectors (x86-64 with AVX2):
// the bytes that matter are found for a whole block at once, and groups of four or eight bytes
// are expanded by byte shuffles from tables. Used by WriteConverted where the processor has them;
// the bytes they leave (fewer than 64) and the state between characters go back to the steps of
// input_conversion.cpp.

#include <cstddef>

#include "conversion_blocks.h"

namespace vorlanta::glow::wide {

// How much the whole blocks of 16 bytes at the start of `source` can grow by: five bytes for each
// space and two for each CR, as though each began a character. Sets `counted` to the bytes looked
// at; 0 where the processor has no vector instructions for it.
[[nodiscard]] std::size_t Growth(const unsigned char* source, std::size_t size,
                                 std::size_t& counted) noexcept;

// True when this processor can run ConvertBlocks.
[[nodiscard]] bool Available() noexcept;

// Converts the whole blocks of 64 bytes at the start of `source` (`size` bytes in all) into
// `out`, storing up to 48 bytes past the end of what it wrote. Returns how many bytes of the
// source it took, and moves `out` to the end of the conversion.
std::size_t ConvertBlocks(const unsigned char* source, std::size_t size, char*& out,
                          Carry& carry) noexcept;

}  // namespace vorlanta::glow::wide
