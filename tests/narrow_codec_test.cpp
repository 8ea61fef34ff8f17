// SPDX-License-Identifier: MIT
#include "core/narrow_codec.h"
#include "core/utf8.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vorlanta::narrow {
namespace {

TEST(NarrowCodec, KnownCharactersInBothDirections) {
  EXPECT_EQ(FromUtf8("演示.htm"), "\xD1\xDD\xCA\xBE.htm");
  EXPECT_EQ(ToUtf8("\xD1\xDD\xCA\xBE.htm"), "演示.htm");
  EXPECT_EQ(FromUtf8("宋体"), "\xCB\xCE\xCC\xE5");
  EXPECT_EQ(FromUtf8("abc\r\n"), "abc\r\n");
}

// Every two-byte GBK code reads as one character of the first plane, never the replacement
// character, and survives the round trip through Unicode byte for byte.
TEST(NarrowCodec, EveryTwoByteGbkCodeRoundTrips) {
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string narrow{static_cast<char>(lead), static_cast<char>(trail)};
      const std::string utf8 = ToUtf8(narrow);
      const auto* const begin = reinterpret_cast<const unsigned char*>(utf8.data());
      const auto* const end = begin + utf8.size();
      char32_t character = 0;
      ASSERT_EQ(utf8::CharacterEnd(begin, end, character), end)
          << "one character: " << std::hex << lead << " " << trail;
      ASSERT_LT(character, 0x10000U) << std::hex << lead << " " << trail;
      ASSERT_NE(character, 0xFFFDU) << std::hex << lead << " " << trail;
      ASSERT_EQ(FromUtf8(utf8), narrow) << std::hex << lead << " " << trail;
    }
  }
}

// Characters outside GBK (emoji, rare CJK) are kept as GB18030 four-byte sequences.
TEST(NarrowCodec, CharactersBeyondGbkAreNotLost) {
  for (const std::string utf8 : {"😀", "𠀀", "€", "ǹ"}) {
    EXPECT_EQ(ToUtf8(FromUtf8(utf8)), utf8);
  }
  EXPECT_EQ(FromUtf8("😀").size(), 4U);
}

TEST(NarrowCodec, BrokenInputIsReplacedNotDropped) {
  EXPECT_EQ(ToUtf8("a\xFF"
                   "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(ToUtf8("a\x81"), "a\xEF\xBF\xBD");
  EXPECT_EQ(FromUtf8("a\xC3"), "a?");
}

std::string Utf8Of(char32_t code_point) {
  std::string out;
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
  return out;
}

std::string Hex(std::string_view bytes) {
  std::ostringstream out;
  for (const char byte : bytes) {
    out << std::hex << std::uppercase << std::setw(2) << std::setfill('0')
        << static_cast<int>(static_cast<unsigned char>(byte)) << ' ';
  }
  return out.str();
}

std::vector<char32_t> EveryScalarValue() {
  std::vector<char32_t> values;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c < 0xD800 || c > 0xDFFF) values.push_back(c);
  }
  return values;
}

// ICU's GB18030 converter called directly, the yardstick of what the codec must give.
class IcuYardstick {
 public:
  IcuYardstick() {
    UErrorCode status = U_ZERO_ERROR;
    converter_ = ucnv_open(kCodePageName, &status);
    ucnv_setFromUCallBack(converter_, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    ucnv_setToUCallBack(converter_, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  }
  IcuYardstick(const IcuYardstick&) = delete;
  IcuYardstick& operator=(const IcuYardstick&) = delete;
  ~IcuYardstick() { ucnv_close(converter_); }

  [[nodiscard]] std::string Narrow(char32_t code_point) const {
    UChar units[2];
    int32_t count = 0;
    if (code_point >= 0x10000) {
      units[0] = static_cast<UChar>(0xD7C0 + (code_point >> 10));
      units[1] = static_cast<UChar>(0xDC00 | (code_point & 0x3FF));
      count = 2;
    } else {
      units[0] = static_cast<UChar>(code_point);
      count = 1;
    }
    char bytes[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(converter_, bytes, sizeof bytes, units, count, &status);
    return U_FAILURE(status) ? std::string() : std::string(bytes, static_cast<std::size_t>(length));
  }

  // The one character the bytes make, as UTF-8; empty when they make none, or more than one.
  [[nodiscard]] std::string OneCharacter(std::string_view narrow) const {
    UChar units[4];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t count = ucnv_toUChars(converter_, units, 4, narrow.data(),
                                        static_cast<int32_t>(narrow.size()), &status);
    if (U_FAILURE(status)) return {};
    if (count == 1 && (units[0] < 0xD800 || units[0] > 0xDFFF)) return Utf8Of(units[0]);
    if (count == 2 && units[0] >= 0xD800 && units[0] < 0xDC00 && units[1] >= 0xDC00 &&
        units[1] <= 0xDFFF) {
      return Utf8Of(0x10000 + ((static_cast<char32_t>(units[0]) - 0xD800) << 10) +
                    (static_cast<char32_t>(units[1]) - 0xDC00));
    }
    return {};
  }

 private:
  UConverter* converter_ = nullptr;
};

// Nothing is lost: every Unicode scalar value, NUL included, has a narrow form of one, two or
// four bytes, the very bytes of ICU's GB18030 converter, and comes back from it unchanged; the
// private-use characters that glibc's table refuses among them. Each character alone, then all
// of them in one text.
TEST(NarrowCodec, EveryScalarValueRoundTripsThroughItsGb18030Form) {
  const IcuYardstick icu;
  std::string all_utf8;
  std::string all_narrow;
  for (const char32_t c : EveryScalarValue()) {
    const std::string utf8 = Utf8Of(c);
    const std::string narrow = FromUtf8(utf8);
    const std::size_t expected_length = c < 0x80 ? 1 : c >= 0x10000 ? 4 : narrow.size();
    ASSERT_TRUE(narrow.size() == expected_length &&
                (narrow.size() == 2 || narrow.size() == 4 || c < 0x80))
        << std::hex << "U+" << static_cast<std::uint32_t>(c) << " gives " << Hex(narrow);
    ASSERT_EQ(narrow, icu.Narrow(c)) << std::hex << "U+" << static_cast<std::uint32_t>(c);
    ASSERT_EQ(ToUtf8(narrow), utf8)
        << std::hex << "U+" << static_cast<std::uint32_t>(c) << " from " << Hex(narrow);
    all_utf8 += utf8;
    all_narrow += narrow;
  }
  EXPECT_EQ(FromUtf8(all_utf8), all_narrow);
  EXPECT_EQ(ToUtf8(all_narrow), all_utf8);
}

TEST(NarrowCodec, PrivateUseCharactersKeepTheirGbkCodes) {
  EXPECT_EQ(FromUtf8("\uE78D\uE796\uE81E\uE864"), "\xA6\xD9\xA6\xF3\xFE\x59\xFE\xA0");
  EXPECT_EQ(ToUtf8("\xA6\xD9\xFE\x51"), "\uE78D\uE816");
  // In a text as a user pastes it.
  const std::string text = "文字\uE7C7abc\uE81E，😀";
  EXPECT_EQ(ToUtf8(FromUtf8(text)), text);
  EXPECT_EQ(FromUtf8(text).find('?'), std::string::npos);
}

TEST(NarrowCodec, GbkCharactersGiveTheirGbkBytes) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"世", "\xCA\xC0"},
      {"演示", "\xD1\xDD\xCA\xBE"},
      {"永", "\xD3\xC0"},
      {"发光文字 Glow!", "\xB7\xA2\xB9\xE2\xCE\xC4\xD7\xD6 Glow!"},
      {"，。€", "\xA3\xAC\xA1\xA3\xA2\xE3"},
  };
  for (const auto& [utf8, narrow] : cases) {
    EXPECT_EQ(FromUtf8(utf8), narrow) << utf8;
    EXPECT_EQ(ToUtf8(narrow), utf8) << utf8;
  }
}

// The planes beyond the first are counted on from 0x90308130.
TEST(NarrowCodec, CharactersBeyondTheFirstPlaneTakeTheirFourByteSequence) {
  EXPECT_EQ(FromUtf8("\U00010000"), "\x90\x30\x81\x30");
  EXPECT_EQ(FromUtf8("😀"), "\x94\x39\xFC\x36");
  EXPECT_EQ(FromUtf8("\U00020000"), "\x95\x32\x82\x36");
  EXPECT_EQ(FromUtf8("\U0010FFFF"), "\xE3\x32\x9A\x35");
  // One past the last, and the sequences between the first plane's and the others'.
  EXPECT_EQ(ToUtf8("\xE3\x32\x9A\x36"),
            "\xEF\xBF\xBD"
            "2\xEF\xBF\xBD"
            "6");
  EXPECT_EQ(ToUtf8("\x84\x31\xA5\x30"),
            "\xEF\xBF\xBD"
            "1\xEF\xBF\xBD"
            "0");
}

// Every four-byte sequence reads as ICU's converter reads it; one that names no character gives
// U+FFFD for its first byte and the rest is read again from the second.
TEST(NarrowCodec, EveryFourByteSequenceReadsAsTheConverterReadsIt) {
  const IcuYardstick icu;
  std::string sequence(4, '\0');
  for (int b1 = 0x81; b1 <= 0xFE; ++b1) {
    for (int b2 = 0x30; b2 <= 0x39; ++b2) {
      for (int b3 = 0x81; b3 <= 0xFE; ++b3) {
        for (int b4 = 0x30; b4 <= 0x39; ++b4) {
          sequence = {static_cast<char>(b1), static_cast<char>(b2), static_cast<char>(b3),
                      static_cast<char>(b4)};
          const std::string expected = icu.OneCharacter(sequence);
          const std::string utf8 = ToUtf8(sequence);
          if (expected.empty()) {
            ASSERT_EQ(utf8.substr(0, 3), "\xEF\xBF\xBD") << Hex(sequence);
            ASSERT_EQ(utf8.substr(3), ToUtf8(sequence.substr(1))) << Hex(sequence);
          } else {
            ASSERT_EQ(utf8, expected) << Hex(sequence);
          }
        }
      }
    }
  }
}

// Broken narrow bytes: one U+FFFD for the byte that begins no character, and the bytes after it
// are read again, so that a good character after a broken one is kept.
TEST(NarrowCodec, ABrokenNarrowCharacterTakesNoGoodOneWithIt) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"\x81 a", "\xEF\xBF\xBD a"},
      {"\x80", "\xEF\xBF\xBD"},
      {"\x81\x30\x41\x81\x40",
       "\xEF\xBF\xBD"
       "0A\xE4\xB8\x82"},
      {"\xCA\xC0\xFF\xD1\xDD", "世\xEF\xBF\xBD演"},
      {"\x81\x30\x81",
       "\xEF\xBF\xBD"
       "0\xEF\xBF\xBD"},
      {"\xD1", "\xEF\xBF\xBD"},
  };
  for (const auto& [narrow, utf8] : cases) EXPECT_EQ(ToUtf8(narrow), utf8) << Hex(narrow);
}

// Broken UTF-8: one '?' for each byte that begins no well-formed character.
TEST(NarrowCodec, EachByteOfBrokenUtf8GivesOneQuestionMark) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"\xE6\xBC"
       "a",
       "??a"},
      {"\xC0\xAF", "??"},
      {"\xED\xA0\x80", "???"},
      {"\xF4\x90\x80\x80", "????"},
      {"\x80世", "?\xCA\xC0"},
      {"演\xFF示", "\xD1\xDD?\xCA\xBE"},
  };
  for (const auto& [utf8, narrow] : cases) EXPECT_EQ(FromUtf8(utf8), narrow) << Hex(utf8);
}

// UTF-16 through ICU: the units of well-formed UTF-8, and of narrow bytes that are all whole
// characters.
std::u16string IcuUtf16OfUtf8(std::string_view utf8) {
  std::u16string units(utf8.size() + 1, u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8(units.data(), static_cast<int32_t>(units.size()), &length, utf8.data(),
                static_cast<int32_t>(utf8.size()), &status);
  EXPECT_TRUE(U_SUCCESS(status)) << Hex(utf8);
  units.resize(static_cast<std::size_t>(length));
  return units;
}

std::u16string IcuUtf16OfNarrow(std::string_view narrow) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(kCodePageName, &status);
  std::u16string units(narrow.size() + 1, u'\0');
  const int32_t length = ucnv_toUChars(converter, units.data(), static_cast<int32_t>(units.size()),
                                       narrow.data(), static_cast<int32_t>(narrow.size()), &status);
  ucnv_close(converter);
  EXPECT_TRUE(U_SUCCESS(status)) << Hex(narrow);
  units.resize(static_cast<std::size_t>(length));
  return units;
}

std::u16string NarrowToUtf16(std::string_view narrow) {
  std::u16string units(narrow.size(), u'\0');
  units.resize(ToUtf16(narrow, units.data()));
  return units;
}

// ASCII runs go through sixteen units or bytes at a time. Each case's character stands at every
// place within and around such a block of ASCII, alone and doubled, and the UTF-16 conversions
// give what ICU gives for the same text, and what the UTF-8 ones give.
TEST(NarrowCodec, Utf16FormsAgreeAtEveryPlaceInAnAsciiRun) {
  struct Case {
    const char* what;
    std::string_view narrow;
    bool whole;  // every byte part of a character
  };
  const Case cases[] = {
      {"a two-byte character", "\xCA\xC0", true},                        // 世
      {"a four-byte one of the first plane", "\x81\x30\x84\x38", true},  // ©
      {"one beyond the first plane", "\x94\x39\xDA\x33", true},          // U+1F4A9
      {"a private-use character", "\xAA\xA1", true},                     // U+E000
      {"a GBK symbol", "\xA1\xA1", true},                                // U+3000
      {"a lone lead byte", "\x81", false},
      {"0x80", "\x80", false},
      {"0xFF", "\xFF", false},
      {"a four-byte sequence naming nothing", "\x84\x31\xA5\x30", false},
      {"a lead byte before ASCII",
       "\x81"
       "0",
       false},
      {"CR LF and a NUL-free control", "\r\n\x01", true},
  };
  for (const Case& c : cases) {
    for (const int copies : {1, 2}) {
      for (std::size_t place = 0; place <= 40; ++place) {
        std::string narrow(48, 'q');
        for (int i = 0; i < copies; ++i) narrow.insert(place, c.narrow);
        const std::string utf8 = ToUtf8(narrow);
        const std::u16string units = NarrowToUtf16(narrow);
        EXPECT_EQ(units, IcuUtf16OfUtf8(utf8)) << c.what << " at " << place;
        if (c.whole) {
          EXPECT_EQ(units, IcuUtf16OfNarrow(narrow)) << c.what << " at " << place;
          EXPECT_EQ(FromUtf16(units), narrow) << c.what << " at " << place;
        }
        EXPECT_EQ(FromUtf16(units), FromUtf8(utf8)) << c.what << " at " << place;
      }
    }
  }
}

// A surrogate without its other half has no narrow form: one '?' for it, as the toolkit's own
// UTF-8 gives for one.
TEST(NarrowCodec, ALoneSurrogateGivesOneQuestionMark) {
  const std::pair<std::u16string, std::string_view> cases[] = {
      {u"a\xD83D", "a?"},
      {std::u16string(u"\xDE00") + u"b", "?b"},
      {std::u16string(u"\xDE00\xD83D") + u"\xDE00", "?\x94\x39\xFC\x36"},  // ?, U+1F600
      {std::u16string(20, u'x') + u"\xD800" + std::u16string(20, u'y'),
       "xxxxxxxxxxxxxxxxxxxx?yyyyyyyyyyyyyyyyyyyy"},
  };
  for (const auto& [units, narrow] : cases) EXPECT_EQ(FromUtf16(units), narrow);
}

// Every scalar value in one long text, the ASCII ones among them: both ways through UTF-16 as
// through UTF-8.
TEST(NarrowCodec, EveryScalarValueAgreesThroughUtf16) {
  std::string utf8;
  for (const char32_t code_point : EveryScalarValue()) {
    utf8 += Utf8Of(code_point);
    if (code_point % 7 == 0) utf8 += std::string(code_point % 23, 'z');
  }
  const std::string narrow = FromUtf8(utf8);
  const std::u16string units = IcuUtf16OfUtf8(utf8);
  EXPECT_EQ(FromUtf16(units), narrow);
  EXPECT_EQ(NarrowToUtf16(narrow), units);
}

// Long texts go through in pieces: nothing is lost or doubled where one piece ends.
TEST(NarrowCodec, LongMixedTextsRoundTrip) {
  std::string text;
  for (int i = 0; text.size() < (3U << 20); ++i) {
    text += "网页 Glow，";
    text += Utf8Of(0x1F600 + static_cast<char32_t>(i % 64));
    text += Utf8Of(0xE78D + static_cast<char32_t>(i % 24));
    text += std::string(static_cast<std::size_t>(i % 40), 'x');
    text += "\u00A9\r\n";
  }
  const std::string narrow = FromUtf8(text);
  EXPECT_EQ(narrow.find('?'), std::string::npos);
  EXPECT_EQ(ToUtf8(narrow), text);
}

}  // namespace
}  // namespace vorlanta::narrow
