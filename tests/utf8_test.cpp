// SPDX-License-Identifier: MIT
// The one UTF-8 decoder, against ICU's own (the U8_NEXT macro of its headers) over every
// sequence of one to three bytes and the four-byte ones at the edges of their ranges.
#include "core/utf8.h"

#include <gtest/gtest.h>
#include <unicode/utf8.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlanta {
namespace {

// ICU's reading of the bytes: the well-formed character at their start, and its length.
struct Reading {
  std::size_t length = 0;  // 0: none begins there
  char32_t code_point = 0;
};

Reading IcuReading(const std::string& bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  int32_t at = 0;
  UChar32 c = 0;
  U8_NEXT(data, at, static_cast<int32_t>(bytes.size()), c);
  if (c < 0) return {};
  return {static_cast<std::size_t>(at), static_cast<char32_t>(c)};
}

// ICU's first byte of the run that begins no well-formed character.
std::optional<std::size_t> IcuFirstInvalidByte(const std::string& bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto length = static_cast<int32_t>(bytes.size());
  for (int32_t at = 0; at < length;) {
    const int32_t start = at;
    UChar32 c = 0;
    U8_NEXT(data, at, length, c);
    if (c < 0) return static_cast<std::size_t>(start);
  }
  return std::nullopt;
}

Reading OurReading(const std::string& bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  char32_t code_point = 0;
  const unsigned char* end = utf8::CharacterEnd(data, data + bytes.size(), code_point);
  if (end == data) return {};
  return {static_cast<std::size_t>(end - data), code_point};
}

void ExpectSameReading(const std::string& bytes) {
  const Reading icu = IcuReading(bytes);
  const Reading ours = OurReading(bytes);
  std::string shown;
  for (const char c : bytes) shown += std::to_string(static_cast<unsigned char>(c)) + " ";
  ASSERT_EQ(ours.length, icu.length) << shown;
  ASSERT_EQ(ours.code_point, icu.code_point) << shown;
  ASSERT_EQ(utf8::FirstInvalidByte(bytes), IcuFirstInvalidByte(bytes)) << shown;
}

TEST(Utf8, ReadsEverySequenceOfUpToThreeBytesAsIcuDoes) {
  for (int a = 0; a < 256; ++a) {
    ExpectSameReading(std::string(1, static_cast<char>(a)));
    for (int b = 0; b < 256; ++b) {
      ExpectSameReading({static_cast<char>(a), static_cast<char>(b)});
      if (a < 0xE0 || a > 0xEF) continue;  // the three-byte leads
      for (int c = 0; c < 256; ++c) {
        ExpectSameReading({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)});
      }
    }
  }
}

TEST(Utf8, ReadsTheFourByteSequencesAsIcuDoes) {
  const int edges[] = {0x00, 0x7F, 0x80, 0x8F, 0x90, 0xBF, 0xC0, 0xFF};
  for (int a = 0xF0; a < 0x100; ++a) {
    for (int b = 0; b < 256; ++b) {
      for (const int c : edges) {
        for (const int d : edges) {
          ExpectSameReading({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c),
                             static_cast<char>(d)});
        }
      }
    }
  }
}

TEST(Utf8, FindsTheFirstBadByteOfALongerText) {
  struct Case {
    std::string bytes;
    std::optional<std::size_t> bad;
  };
  const Case cases[] = {
      {"", std::nullopt},
      {"plain ASCII text, longer than one word of eight", std::nullopt},
      {"发光 Glow © 😀 𠀀", std::nullopt},
      {"0123456789abcdef\xFF", 16},        // after two whole words of ASCII
      {"01234567\xE5\x8F", 8},             // a character cut short at the end
      {"发光\x80", 6},                     // a stray continuation byte
      {"abc\xB7\xA2\xB9\xE2", 3},          // GB18030 bytes, not UTF-8
      {"x\xED\xA0\x80 surrogate", 1},      // U+D800
      {"\xF4\x90\x80\x80", 0},             // beyond U+10FFFF
      {"ok \xC0\xAF", 3},                  // an overlong slash
      {"\xEF\xBB\xBFmark", std::nullopt},  // a byte-order mark is a character
  };
  for (const Case& c : cases) EXPECT_EQ(utf8::FirstInvalidByte(c.bytes), c.bad) << c.bytes;
}

TEST(Utf8, TheCompleteEndLeavesOnlyACharacterCutShort) {
  struct Case {
    std::string bytes;
    std::size_t end;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"ab\xE5", 2},
      {"ab\xE5\x8F", 2},
      {"ab\xE5\x8F\x91", 5},  // 发, whole
      {"a\xF0\x9F\x98", 1},   // 😀 without its last byte
      {"a\xF0\x9F\x98\x80", 5},
      {"a\x80\x80\x80\x80", 5},  // no lead byte in reach: nothing to wait for
      {"a\xFF", 2},              // a byte that begins nothing waits for nothing
      {"\xC3", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8::CompleteEnd(c.bytes), c.end) << c.bytes;
}

}  // namespace
}  // namespace vorlanta
