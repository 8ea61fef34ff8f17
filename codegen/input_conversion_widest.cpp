// SPDX-License-Identifier: MIT
#include "input_conversion_wide.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "conversion_shuffles.h"

#define VORLANTA_WIDEST \
  __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,bmi,bmi2,popcnt")))

namespace vorlanta::glow::wide {
namespace {

constexpr std::size_t kBlock = 64;

// A group of four bytes is picked from two registers of 32 lanes: the four bytes repeated, and
// "&nbsp;" at lanes 32 to 37 and "</P>" at 38 to 41. Eight bytes without a line break are picked
// the same way, the eight repeated, where their output fits 32 bytes (up to four spaces, as in
// nearly all prose); else from two registers of 64: the eight repeated, and "&nbsp;" at lanes 64
// to 69. A permute of 64 lanes costs half as much again as one of 32 (measured on AMD Zen 4).
constexpr auto kGroups = shuffles::Groups<32>(32, 38, 0);
constexpr auto kSpacedShort = shuffles::Spaced<32>(32, 0);
constexpr auto kSpaced = shuffles::Spaced<64>(64, 0);

VORLANTA_WIDEST inline char* PutGroup(const unsigned char* at, unsigned key, __m256i constants,
                                      char* out) {
  std::uint32_t four = 0;
  std::memcpy(&four, at, 4);
  const __m256i source = _mm256_set1_epi32(static_cast<int>(four));
  const __m256i lanes =
      _mm256_load_si256(reinterpret_cast<const __m256i*>(kGroups.lanes[key].data()));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                      _mm256_permutex2var_epi8(source, lanes, constants));
  return out + kGroups.lengths[key];
}

VORLANTA_WIDEST inline char* PutSpacedEight(const unsigned char* at, unsigned key,
                                            __m256i constants, __m512i wide_constants, char* out) {
  std::uint64_t eight = 0;
  std::memcpy(&eight, at, 8);
  const unsigned length = kSpaced.lengths[key];
  if (length <= 32) {
    const __m256i source = _mm256_set1_epi64x(static_cast<long long>(eight));
    const __m256i lanes =
        _mm256_load_si256(reinterpret_cast<const __m256i*>(kSpacedShort.lanes[key].data()));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_permutex2var_epi8(source, lanes, constants));
  } else {
    const __m512i source = _mm512_set1_epi64(static_cast<long long>(eight));
    const __m512i lanes = _mm512_load_si512(kSpaced.lanes[key].data());
    _mm512_storeu_si512(out, _mm512_permutex2var_epi8(source, lanes, wide_constants));
  }
  return out + length;
}

// A mask register's bits, moved to a general register for the marks' arithmetic. Left to itself
// the compiler works the marks out in mask registers, whose moves to and from general registers
// are slow and whose spills put a store and a load on the path from one block to the next.
inline std::uint64_t Scalar(__mmask64 bits) {
  std::uint64_t scalar = bits;
  asm("" : "+r"(scalar));
  return scalar;
}

// The keys of the eight groups of four bytes that `a` and `b` begin with, one key a byte: the
// group's four bits of `a` in its low half, of `b` in its high half.
VORLANTA_WIDEST inline std::uint64_t GroupKeys(std::uint64_t a, std::uint64_t b) {
  return _pdep_u64(a, 0x0F0F0F0F0F0F0F0FULL) | _pdep_u64(b, 0xF0F0F0F0F0F0F0F0ULL);
}

}  // namespace

bool WidestAvailable() noexcept {
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
         __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
         __builtin_cpu_supports("popcnt");
}

VORLANTA_WIDEST std::size_t WidestGrowth(const unsigned char* source, std::size_t size,
                                         std::size_t& counted) noexcept {
  const __m512i spaces = _mm512_set1_epi8(' ');
  const __m512i returns = _mm512_set1_epi8('\r');
  std::size_t space_count = 0;
  std::size_t return_count = 0;
  std::size_t pos = 0;
  for (; pos + kBlock <= size; pos += kBlock) {
    const __m512i v = _mm512_loadu_si512(source + pos);
    space_count +=
        static_cast<std::size_t>(__builtin_popcountll(_mm512_cmpeq_epi8_mask(v, spaces)));
    return_count +=
        static_cast<std::size_t>(__builtin_popcountll(_mm512_cmpeq_epi8_mask(v, returns)));
  }
  counted = pos;
  return 5 * space_count + 2 * return_count;
}

VORLANTA_WIDEST std::size_t ConvertBlocksWidest(const unsigned char* source, std::size_t size,
                                                char*& out_ref, Carry& carry_ref) noexcept {
  alignas(64) static constexpr char kReplacements[64] = "&nbsp;</P>";
  const __m256i constants = _mm256_load_si256(reinterpret_cast<const __m256i*>(kReplacements));
  const __m512i space_constants = _mm512_load_si512(kReplacements);
  const __m512i spaces = _mm512_set1_epi8(' ');
  const __m512i returns = _mm512_set1_epi8('\r');
  const __m512i line_feeds = _mm512_set1_epi8('\n');
  // Kept in registers: the stores through `out` could otherwise be writing over them.
  char* out = out_ref;
  Carry carry = carry_ref;
  std::size_t pos = 0;
  for (; pos + kBlock <= size; pos += kBlock) {
    const unsigned char* const at = source + pos;
    const __m512i v = _mm512_loadu_si512(at);
    const bool next_is_line_feed = pos + kBlock < size && at[kBlock] == '\n';
    const auto [a, b] =
        MarkBlock(Scalar(_mm512_movepi8_mask(v)), Scalar(_mm512_cmpeq_epi8_mask(v, spaces)),
                  Scalar(_mm512_cmpeq_epi8_mask(v, returns)),
                  Scalar(_mm512_cmpeq_epi8_mask(v, line_feeds)), next_is_line_feed, carry);
    if ((a | b) == 0) {  // 64 bytes that stay as they are
      _mm512_storeu_si512(out, v);
      out += kBlock;
    } else {
      for (int eight = 0; eight < 8; ++eight) {
        const int shift = 8 * eight;
        if ((b >> shift & 0xFF) == 0) {  // spaces, and no line break
          out = PutSpacedEight(at + shift, static_cast<unsigned>(a >> shift & 0xFF), constants,
                               space_constants, out);
        } else {
          const std::uint64_t keys = GroupKeys(a >> shift, b >> shift);
          out = PutGroup(at + shift, static_cast<unsigned>(keys & 0xFF), constants, out);
          out = PutGroup(at + shift + 4, static_cast<unsigned>(keys >> 8 & 0xFF), constants, out);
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

bool WidestAvailable() noexcept { return false; }

std::size_t WidestGrowth(const unsigned char*, std::size_t, std::size_t& counted) noexcept {
  counted = 0;
  return 0;
}

std::size_t ConvertBlocksWidest(const unsigned char*, std::size_t, char*&, Carry&) noexcept {
  return 0;
}

}  // namespace vorlanta::glow::wide

#endif
