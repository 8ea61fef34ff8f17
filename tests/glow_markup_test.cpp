#include "codegen/glow_markup.h"

#include <gtest/gtest.h>

#include <string>

#include "codegen/glow_templates.h"

namespace vorlanta {
namespace {

const Text kHead(glow::kHeadTemplate);
const Text kMiddle(glow::kMiddleTemplate);
const Text kTail(glow::kTailTemplate);

std::string Build(const std::string& input, const std::string& strength, std::int32_t colour,
                  const Text& middle = kMiddle) {
  const Text in(input);
  const Text s(strength);
  return std::string(BuildGlowMarkup({in, middle, s, colour, kHead, kTail}).view());
}

TEST(GlowMarkup, WorkedExample) {
  EXPECT_EQ(Build("Glow text\r\nsecond line", "3", 255),
            "<TABLE style=\"FILTER: glow(color=255, strength=3)\" width=287>"
            "Glow&nbsp;text</P>second&nbsp;line<TBODY></TBODY></TABLE>");
}

TEST(GlowMarkup, ConvertsLineBreaksBeforeSpacesAndNothingElse) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"  ", "&nbsp;&nbsp;"},
      {"a\r\n", "a</P>"},
      {"a\r\n\r\nb", "a</P></P>b"},
      {"a\rb\nc", "a\rb\nc"},
      {" \r\n ", "&nbsp;</P>&nbsp;"},
      {"<b>&\"\t</b>", "<b>&\"\t</b>"},
      {"\xA1\xA1", "\xA1\xA1"},  // the full-width space stays
      {"\xCA\xC7 \xCA\xC7\r\n", "\xCA\xC7&nbsp;\xCA\xC7</P>"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(std::string(ConvertInput(Text(input)).view()), expected) << input;
  }
}

TEST(GlowMarkup, StrengthGoesInAsTypedAtEveryOne) {
  EXPECT_EQ(Build("", "", 255),
            "<TABLE style=\"FILTER: glow(color=255, strength=)\" width=287>"
            "<TBODY></TBODY></TABLE>");
  EXPECT_NE(Build("", "10", 0).find("strength=10)"), std::string::npos);
  EXPECT_NE(Build("", " 3", 0).find("strength= 3)"), std::string::npos);
  EXPECT_EQ(std::string(FillStrength(Text("1a11"), Text("10")).view()), "10a1010");
}

TEST(GlowMarkup, ColourIsSignedDecimal) {
  EXPECT_NE(Build("", "1", 65280).find("color=65280,"), std::string::npos);
  EXPECT_NE(Build("", "1", 0).find("color=0,"), std::string::npos);
  EXPECT_NE(Build("", "1", static_cast<std::int32_t>(0xFF000000U)).find("color=-16777216,"),
            std::string::npos);
}

}  // namespace
}  // namespace vorlanta
