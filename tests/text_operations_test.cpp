// SPDX-License-Identifier: MIT
#include "core/text_operations.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "core/replace_subtext.h"
#include "core/run_directory.h"

namespace vorlanta {
namespace {

// Checks the small text helpers: ToText, JoinTexts, TextLength, ToBytes, CutRunDirectory and
// GetRunDirectory. Beside the bytes of each result, the tests look at ownership, by comparing data
// pointers, and at the difference between a missing value and an allocated empty one. The run
// directory is state of the whole process, so its test fixes the value before each reading.
TEST(ToText, WritesSignedDecimalAtTheLimits) {
  // clang-format off
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "0"}, {255, "255"}, {-1, "-1"}, {65280, "65280"},
      {INT32_MIN, "-2147483648"}, {INT32_MAX, "2147483647"}};
  // clang-format on
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(ToText(value).view(), expected) << value;
  }
}

TEST(JoinTexts, JoinsInOrderIntoOneNewText) {
  const Text a("ab");
  const Text b("cd");
  const Text joined = JoinTexts(a, Text(), b, std::string_view("e"));
  EXPECT_EQ(joined.view(), "abcde");
}

TEST(JoinTexts, MissingAndEmptyPiecesGiveAnAllocatedEmptyText) {
  const Text joined = JoinTexts(Text(), Text(""), Text());
  // Unlike its missing pieces, the result has storage.
  EXPECT_TRUE(joined.allocated());
  EXPECT_EQ(TextLength(joined), 0U);
  EXPECT_STREQ(joined.c_str(), "");
}

// A text's length is what a reader of its bytes up to the zero gets (as another program reads a
// text it is handed), however the text was made: a zero byte among the bytes it is made from ends
// it, and every operation ends its result with one right after the bytes it counts.
TEST(TextLength, IsWhatAReaderUpToTheZeroGets) {
  const Text cut(std::string_view("ab\0cd", 5));
  EXPECT_EQ(TextLength(cut), 2U);
  const Text chinese(
      std::string_view("\xCA\xC7"
                       "a \xD1\xDD\xCA\xBE"));  // 是a 演示
  const Text texts[] = {Text(),
                        cut,
                        chinese,
                        Text(chinese),
                        JoinTexts(chinese, Text(), std::string_view("\r\n")),
                        ToText(INT32_MIN),
                        ReplaceAll(chinese, Text(" "), Text("&nbsp;")),
                        ReplaceAll(chinese, Text(chinese), Text())};
  for (const Text& text : texts) {
    EXPECT_EQ(TextLength(text), std::strlen(text.c_str())) << text.c_str();
  }
}

TEST(ToBytes, CopiesTheBytesWithoutTerminator) {
  const ByteSet bytes = ToBytes(Text("abc"));
  EXPECT_EQ(bytes.dimensions(), 1U);
  EXPECT_EQ(bytes.size(), 3U);
  EXPECT_EQ(bytes.view(), "abc");

  // A missing text gives an unallocated set, while ByteSet::Empty() has one dimension of size
  // zero.
  const ByteSet none = ToBytes(Text());
  EXPECT_FALSE(none.allocated());
  EXPECT_EQ(none.size(), 0U);
  EXPECT_EQ(ByteSet::Empty().dimensions(), 1U);
  EXPECT_EQ(ByteSet::Empty().size(), 0U);
}

TEST(CopiesNeverShare, TextAndByteSetCopiesOwnTheirBytes) {
  const Text text("shared?");
  const Text copy = text;  // NOLINT(performance-unnecessary-copy-initialization)
  EXPECT_NE(copy.data(), text.data());
  const ByteSet bytes = ToBytes(text);
  const ByteSet bytes_copy = bytes;  // NOLINT(performance-unnecessary-copy-initialization)
  EXPECT_NE(bytes_copy.data(), bytes.data());
  EXPECT_EQ(bytes_copy.view(), "shared?");
}

// In "C:\\a\x95\x5Ctool.exe" the last 0x5C belongs to the character begun by 0x95, so the cut
// falls at the backslash after the colon and leaves "C:". The separator itself is dropped.
TEST(CutRunDirectory, CutsAtTheLastSeparatorOutsideTwoByteCharacters) {
  struct Case {
    const char* name;
    std::string path;
    char separator;
    std::string expected;
  };
  // "\x95\x5C" is one two-byte character whose second byte is a backslash; D1 DD CA BE is 演示.
  // clang-format off
  const Case cases[] = {
      {"a program in the root of a drive", "C:\\tool.exe",                 '\\', "C:"},
      {"a program two folders down",       "C:\\apps\\glow\\tool.exe",       '\\', "C:\\apps\\glow"},
      {"a folder ending in a trail byte",  "C:\\\x95\x5C\\tool.exe",         '\\', "C:\\\x95\x5C"},
      {"a trail byte is no separator",     "C:\\a\x95\x5Ctool.exe",          '\\', "C:"},
      {"no separator at all",              "tool.exe",                     '\\', ""},
      {"a path of this platform",          "/usr/local/bin/vorlanta",      '/',  "/usr/local/bin"},
      {"a program in the root folder",     "/vorlanta",                    '/',  ""},
      {"a folder named in Chinese",        "/home/\xD1\xDD\xCA\xBE/vorlanta", '/',  "/home/\xD1\xDD\xCA\xBE"},
      {"a path past 260 bytes",            "/" + std::string(300, 'x') + "/vorlanta", '/', "/" + std::string(300, 'x')},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(CutRunDirectory(c.path, c.separator).view()), c.expected) << c.name;
  }
}

TEST(GetRunDirectory, YieldsANewCopyOfWhatStartUpFixed) {
  FixRunDirectory("/opt/vorlanta/bin/vorlanta");
  const Text first = GetRunDirectory();
  const Text second = GetRunDirectory();
  EXPECT_EQ(first.view(), "/opt/vorlanta/bin");
  EXPECT_NE(first.data(), second.data());
  // A later call replaces the fixed value; a path without a separator leaves it empty.
  FixRunDirectory("vorlanta");
  EXPECT_TRUE(GetRunDirectory().empty());
}

}  // namespace
}  // namespace vorlanta
