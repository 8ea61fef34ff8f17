// SPDX-License-Identifier: MIT
#include "codegen/glow_markup.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "codegen/glow_templates.h"
#include "codegen/input_conversion.h"
#include "codegen/input_conversion_wide.h"
#include "core/replace_subtext.h"
#include "tests/window_markup.h"

namespace vorlanta {
namespace {

using testing::WindowMarkup;

TEST(GlowMarkup, WorkedExample) {
  EXPECT_EQ(WindowMarkup("Glow text\r\nsecond line", "3", 255),
            "<TABLE style=\"FILTER: glow(color=255, strength=3)\" width=287>"
            "Glow&nbsp;text</P>second&nbsp;line<TBODY></TBODY></TABLE>");
}

TEST(GlowMarkup, ConvertsLineBreaksBeforeSpacesAndNothingElse) {
  struct Case {
    const char* name;
    std::string input;
    std::string expected;
  };
  // A1 A1 is the full-width space; CA C7 is 是.
  // clang-format off
  const Case cases[] = {
      {"an empty input",                         "",                    ""},
      {"two spaces",                             "  ",                  "&nbsp;&nbsp;"},
      {"a line break at the end",                "a\r\n",               "a</P>"},
      {"an empty line between two",              "a\r\n\r\nb",          "a</P></P>b"},
      {"a lone CR and a lone LF",                "a\rb\nc",             "a\rb\nc"},
      {"spaces around a line break",             " \r\n ",              "&nbsp;</P>&nbsp;"},
      {"markup, a quote and a tab",              "<b>&\"\t</b>",         "<b>&\"\t</b>"},
      {"the full-width space stays",             "\xA1\xA1",            "\xA1\xA1"},
      {"a space and a break beside Chinese",     "\xCA\xC7 \xCA\xC7\r\n", "\xCA\xC7&nbsp;\xCA\xC7</P>"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(ConvertInput(Text(c.input)).view()), c.expected) << c.name;
  }
}

// The conversion as it is defined: every CR LF replaced, then every space, by the text operation.
std::string ConvertedByDefinition(const std::string& input) {
  const Text paragraphs = ReplaceAll(Text(input), Text("\r\n"), Text("</P>"));
  return std::string(ReplaceAll(paragraphs, Text(" "), Text("&nbsp;")).view());
}

std::string Converted(const std::string& input, glow::Instructions instructions) {
  std::vector<char> out(glow::ConvertedRoom(input, instructions));
  const char* end = glow::WriteConverted(input, out.data(), instructions);
  return std::string(static_cast<const char*>(out.data()), end);
}

// The conversion's two paths: AVX2, and the portable one that is its reference. Where the
// processor has no AVX2, its path cannot run, and its test says so as a skipped one.
struct ConversionPath {
  const char* name;
  glow::Instructions instructions;
  bool (*runs_here)();
};

void PrintTo(const ConversionPath& path, std::ostream* out) { *out << path.name; }

const ConversionPath kConversionPaths[] = {
    {"Avx2", glow::Instructions::kAvx2, &glow::wide::Available},
    {"Portable", glow::Instructions::kPortable, [] { return true; }}};

class ConversionPathTest : public ::testing::TestWithParam<ConversionPath> {};

// Texts of every length up to a few blocks, of the bytes that matter: spaces and CRs as first and
// as second bytes of characters, runs of high bytes of both parities, CR LF across any seam. The
// builder's own conversion agrees too, with the path that this processor gives it.
TEST_P(ConversionPathTest, AgreesWithItsDefinitionWhereverTheBytesFall) {
  const ConversionPath& path = GetParam();
  if (!path.runs_here()) GTEST_SKIP() << "this processor cannot run the " << path.name << " path";
  const bool the_builders =
      path.instructions ==
      (glow::wide::Available() ? glow::Instructions::kAvx2 : glow::Instructions::kPortable);
  const char alphabet[] = {' ', '\r', '\n', 'a', '\x81', '\xCA', '\xA1', '\xFE', '@', '\x80'};
  std::mt19937 random(7);
  for (int round = 0; round < 4000; ++round) {
    std::string input(random() % 300, 'x');
    const std::size_t kinds = 2 + random() % (sizeof alphabet - 2);
    for (char& c : input) c = alphabet[random() % kinds];
    const std::string expected = ConvertedByDefinition(input);
    ASSERT_EQ(Converted(input, path.instructions), expected) << "round " << round;
    if (the_builders) {
      ASSERT_EQ(std::string(ConvertInput(Text(input)).view()), expected) << "round " << round;
    }
  }
  // Runs longer than a block, and a lead byte or a CR at each of a block's last places.
  for (std::size_t at = 0; at < 200; ++at) {
    for (const std::string tail : {"\xCA \r\n ", "\r\n", "\xCA\xCA\xCA ", "\xCA\r\n"}) {
      const std::string input = std::string(at, '\xB0') + tail + std::string(70, ' ');
      ASSERT_EQ(Converted(input, path.instructions), ConvertedByDefinition(input)) << at;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, ConversionPathTest, ::testing::ValuesIn(kConversionPaths),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(GlowMarkup, StrengthGoesInAsTypedAtEveryOne) {
  EXPECT_EQ(WindowMarkup("", "", 255),
            "<TABLE style=\"FILTER: glow(color=255, strength=)\" width=287>"
            "<TBODY></TBODY></TABLE>");
  EXPECT_NE(WindowMarkup("", "10", 0).find("strength=10)"), std::string::npos);
  EXPECT_NE(WindowMarkup("", " 3", 0).find("strength= 3)"), std::string::npos);
  EXPECT_EQ(std::string(FillStrength(Text("1a11"), Text("10")).view()), "10a1010");
}

TEST(GlowMarkup, ColourIsSignedDecimal) {
  EXPECT_NE(WindowMarkup("", "1", 65280).find("color=65280,"), std::string::npos);
  EXPECT_NE(WindowMarkup("", "1", 0).find("color=0,"), std::string::npos);
  EXPECT_NE(WindowMarkup("", "1", static_cast<std::int32_t>(0xFF000000U)).find("color=-16777216,"),
            std::string::npos);
}

}  // namespace
}  // namespace vorlanta
