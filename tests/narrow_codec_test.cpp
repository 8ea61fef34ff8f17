#include "platform/narrow_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlanta::narrow {
namespace {

TEST(NarrowCodec, KnownCharactersInBothDirections) {
  EXPECT_EQ(FromUtf8("演示.htm"), "\xD1\xDD\xCA\xBE.htm");
  EXPECT_EQ(ToUtf8("\xD1\xDD\xCA\xBE.htm"), "演示.htm");
  EXPECT_EQ(FromUtf8("宋体"), "\xCB\xCE\xCC\xE5");
  EXPECT_EQ(FromUtf8("abc\r\n"), "abc\r\n");
}

// Every two-byte GBK code survives the round trip through Unicode byte for byte.
TEST(NarrowCodec, EveryTwoByteGbkCodeRoundTrips) {
  int checked = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string narrow{static_cast<char>(lead), static_cast<char>(trail)};
      const std::string utf8 = ToUtf8(narrow);
      ASSERT_EQ(FromUtf8(utf8), narrow) << std::hex << lead << " " << trail;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 126 * 190);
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

}  // namespace
}  // namespace vorlanta::narrow
