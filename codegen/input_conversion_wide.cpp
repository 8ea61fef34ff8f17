// SPDX-License-Identifier: MIT
#include "input_conversion_wide.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include "conversion_shuffles.h"

#include <cstdint>
#include <cstring>

namespace vorlanta::glow::wide {
namespace {

constexpr std::size_t kBlock = 64;

// Four input bytes become up to 24 output bytes through two shuffles of one register, which
// holds the four bytes in lanes 0 to 3, "&nbsp;" in lanes 4 to 9 and "</P>" in lanes 10 to 13.
// Eight input bytes without a line break become up to 48 through three shuffles of one register,
// which holds the eight bytes in lanes 0 to 7 and "&nbsp;" in lanes 8 to 13. A lane of 0x80
// shuffles in a zero byte.
constexpr auto kGroups = shuffles::Groups<32>(4, 10, 0x80);
constexpr auto kSpaced = shuffles::Spaced<48>(8, 0x80);

// The high bit of each byte of the 64 in the two registers, the first byte in bit 0.
__attribute__((target("avx2"))) inline std::uint64_t Mask(__m256i low, __m256i high) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(low))) |
         static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high))) << 32;
}

__attribute__((target("avx2"))) inline std::uint64_t Equal(__m256i low, __m256i high, char byte) {
  const __m256i b = _mm256_set1_epi8(byte);
  return Mask(_mm256_cmpeq_epi8(low, b), _mm256_cmpeq_epi8(high, b));
}

__attribute__((target("avx2"))) inline char* PutGroup(const unsigned char* at, unsigned key,
                                                      __m128i constants, char* out) {
  std::uint32_t four = 0;
  std::memcpy(&four, at, 4);
  const __m128i source = _mm_or_si128(_mm_cvtsi32_si128(static_cast<int>(four)), constants);
  const auto* lanes = reinterpret_cast<const __m128i*>(kGroups.lanes[key].data());
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_shuffle_epi8(source, _mm_loadu_si128(lanes)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16),
                   _mm_shuffle_epi8(source, _mm_loadu_si128(lanes + 1)));
  return out + kGroups.lengths[key];
}

__attribute__((target("avx2"))) inline char* PutSpacedEight(const unsigned char* at, unsigned key,
                                                            __m128i constants, char* out) {
  const __m128i source =
      _mm_or_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)), constants);
  const auto* lanes = reinterpret_cast<const __m128i*>(kSpaced.lanes[key].data());
  const unsigned length = kSpaced.lengths[key];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_shuffle_epi8(source, _mm_loadu_si128(lanes)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16),
                   _mm_shuffle_epi8(source, _mm_loadu_si128(lanes + 1)));
  // Up to four spaces fit the first 32 bytes; prose seldom has more in eight bytes.
  if (length > 32) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32),
                     _mm_shuffle_epi8(source, _mm_loadu_si128(lanes + 2)));
  }
  return out + length;
}

}  // namespace

bool Available() noexcept { return __builtin_cpu_supports("avx2"); }

// Byte lanes add up the growth of up to 36 blocks (36 times 7 fits in a byte) before their sums
// go into the two 64-bit halves.
std::size_t Growth(const unsigned char* source, std::size_t size, std::size_t& counted) noexcept {
  const __m128i spaces = _mm_set1_epi8(' ');
  const __m128i returns = _mm_set1_epi8('\r');
  const __m128i five = _mm_set1_epi8(5);
  const __m128i two = _mm_set1_epi8(2);
  __m128i total = _mm_setzero_si128();
  std::size_t pos = 0;
  while (pos + 16 <= size) {
    __m128i lanes = _mm_setzero_si128();
    for (int blocks = 0; blocks < 36 && pos + 16 <= size; ++blocks, pos += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + pos));
      lanes = _mm_add_epi8(lanes, _mm_and_si128(_mm_cmpeq_epi8(v, spaces), five));
      lanes = _mm_add_epi8(lanes, _mm_and_si128(_mm_cmpeq_epi8(v, returns), two));
    }
    total = _mm_add_epi64(total, _mm_sad_epu8(lanes, _mm_setzero_si128()));
  }
  counted = pos;
  return static_cast<std::size_t>(_mm_cvtsi128_si64(total)) +
         static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(total, total)));
}

__attribute__((target("avx2"))) std::size_t ConvertBlocks(const unsigned char* source,
                                                          std::size_t size, char*& out_ref,
                                                          Carry& carry_ref) noexcept {
  const __m128i constants =
      _mm_setr_epi8(0, 0, 0, 0, '&', 'n', 'b', 's', 'p', ';', '<', '/', 'P', '>', 0, 0);
  const __m128i space_constants =
      _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, '&', 'n', 'b', 's', 'p', ';', 0, 0);
  // Kept in registers: the stores through `out` could otherwise be writing over them.
  char* out = out_ref;
  Carry carry = carry_ref;
  std::size_t pos = 0;
  for (; pos + kBlock <= size; pos += kBlock) {
    const unsigned char* const at = source + pos;
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i high_half = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
    const std::uint64_t high = Mask(low, high_half);
    const std::uint64_t spaces = Equal(low, high_half, ' ');
    const std::uint64_t returns = Equal(low, high_half, '\r');
    const bool next_is_line_feed = pos + kBlock < size && at[kBlock] == '\n';
    const auto [a, b] =
        MarkBlock(high, spaces, returns, Equal(low, high_half, '\n'), next_is_line_feed, carry);
    const std::uint64_t changed = a | b;
    for (int half = 0; half < 2; ++half) {
      if ((changed >> (32 * half) & 0xFFFFFFFF) == 0) {  // 32 bytes that stay as they are
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), half == 0 ? low : high_half);
        out += 32;
        continue;
      }
      for (int sixteen = 2 * half; sixteen < 2 * half + 2; ++sixteen) {
        const int shift = 16 * sixteen;
        if ((changed >> shift & 0xFFFF) == 0) {
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + shift)));
          out += 16;
        } else if ((b >> shift & 0xFFFF) == 0) {  // spaces, and no line break
          out = PutSpacedEight(at + shift, static_cast<unsigned>(a >> shift & 0xFF),
                               space_constants, out);
          out = PutSpacedEight(at + shift + 8, static_cast<unsigned>(a >> (shift + 8) & 0xFF),
                               space_constants, out);
        } else {
          for (int group = 0; group < 4; ++group) {
            const int bit = shift + 4 * group;
            const auto key = static_cast<unsigned>((a >> bit & 0xF) | (b >> bit & 0xF) << 4);
            out = PutGroup(at + bit, key, constants, out);
          }
        }
      }
    }
  }
  out_ref = out;
  carry_ref = carry;
  return pos;
}

}  // namespace vorlanta::glow::wide

#else

namespace vorlanta::glow::wide {

bool Available() noexcept { return false; }

std::size_t Growth(const unsigned char*, std::size_t, std::size_t& counted) noexcept {
  counted = 0;
  return 0;
}

std::size_t ConvertBlocks(const unsigned char*, std::size_t, char*&, Carry&) noexcept { return 0; }

}  // namespace vorlanta::glow::wide

#endif
