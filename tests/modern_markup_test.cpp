// SPDX-License-Identifier: MIT
// The modern form of the markup: the classic markup unchanged inside one DIV whose text-shadow
// is the halo of the glow that the table's filter names, read as the preview reads it.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>

#include "codegen/glow_halo.h"
#include "codegen/glow_markup.h"
#include "codegen/glow_reading.h"
#include "codegen/glow_templates.h"
#include "tests/window_markup.h"

namespace vorlanta {
namespace {

// Builds glow markup from one set of templates and checks the result as exact strings, by size and
// against a pattern. Build feeds every markup test: Modern fixes the form, and WrapperStyle cuts
// the style back out of the result for comparison. The expected shadow comes from
// glow::TextShadowValue, so those tests prove the wiring, while the halo and filter-reading tests
// pin literal values. The templates are constant and shared, so the tests can run in any order.
const Text kHead(glow::kHeadTemplate);
const Text kMiddle(glow::kMiddleTemplate);
const Text kTail(glow::kTailTemplate);

using testing::WindowMarkup;

std::string Modern(const std::string& input, const std::string& strength, std::int32_t colour) {
  return WindowMarkup(input, strength, colour, MarkupForm::kModern);
}

// The DIV's style attribute, as the HTML parser reads it: up to the next double quote.
std::string WrapperStyle(const std::string& markup) {
  const std::string opening = "<DIV style=\"";
  if (!markup.starts_with(opening)) return {};
  // The search starts after the opening, so it finds the closing quote, and subtracting the
  // opening's length turns that position into a count. Without a closing quote the rest of the
  // markup is returned.
  return markup.substr(opening.size(), markup.find('"', opening.size()) - opening.size());
}

TEST(ModernMarkup, IsTheClassicMarkupInsideOneDiv) {
  const std::string input = "Glow \xCA\xC7 text\r\n<b>x</b>";  // 是
  const std::string classic = WindowMarkup(input, "3", 255, MarkupForm::kClassic);
  const std::string modern = Modern(input, "3", 255);
  const std::string opening =
      "<DIV style=\"text-shadow: " + glow::TextShadowValue(3, "#FF0000") + "\">";
  EXPECT_EQ(modern, opening + classic + "</DIV>");
}

TEST(ModernMarkup, TheHaloCostsTheSameWhateverTheTextAndWithinAFewHundredBytes) {
  for (const int strength : {1, 3, 9, 10, 50, 99}) {
    const std::string s = std::to_string(strength);
    const std::size_t short_cost =
        Modern("", s, 65280).size() - WindowMarkup("", s, 65280, {}).size();
    const std::string long_text(10000, 'x');
    EXPECT_EQ(Modern(long_text, s, 65280).size() - WindowMarkup(long_text, s, 65280, {}).size(),
              short_cost);
    EXPECT_GE(short_cost, 250u) << strength;
    EXPECT_LE(short_cost, 320u) << strength;
  }
}

// A build handed the opening kept from the builds before it gives what a build afresh gives, as
// the colour, the strength and the templates change and change back, through a table whose glow
// cannot be read and one with no filter at all.
TEST(ModernMarkup, TheKeptOpeningFollowsEveryChangeOfTheTable) {
  struct Step {
    const char* strength;
    std::int32_t colour;
    const char* head;
  };
  const char* const plain_head = "<TABLE style=\"color: red\" width=1 x=";
  const Step steps[] = {{"3", 255, nullptr},      {"3", 255, nullptr},    {"4", 255, nullptr},
                        {"4", 65280, nullptr},    {"\"", 65280, nullptr}, {"4", 65280, nullptr},
                        {"4", 65280, plain_head}, {"4", 65280, nullptr},  {"3", 255, nullptr}};
  ModernOpeningCache openings;
  for (const Step& step : steps) {
    const Text head(step.head == nullptr ? std::string(glow::kHeadTemplate) : step.head);
    const Text in("\xCA\xC7 a b\r\nc");  // 是
    const Text s(step.strength);
    GlowMarkupParts parts{in, kMiddle, s, step.colour, head, kTail, MarkupForm::kModern};
    const std::string afresh(BuildGlowMarkup(parts).view());
    parts.openings = &openings;
    EXPECT_EQ(std::string(BuildGlowMarkup(parts).view()), afresh)
        << step.strength << " " << step.colour << " " << head.view();
  }
}

// Every strength text the box can hold gives a style that a browser takes whole: lengths and one
// colour, nothing that ends the attribute or the declaration early.
TEST(ModernMarkup, EveryStrengthTextGivesAValidStyle) {
  struct Case {
    const char* strength;
    // Unreadable text falls back to 5, and numbers below 1 rise to 1. The 5 expected for "5'"
    // therefore looks the same as the fallback.
    int read_as;  // 0: the filter itself is cut short by the text, so there is no glow to copy
  };
  const Case cases[] = {{"1", 1},  {"", 5},   {"ab", 5},      {"-1", 1},  {"99", 99}, {" 3", 3},
                        {"3 ", 3}, {"0", 1},  {"'5", 5},      {"5'", 5},  {"1)", 1},  {",5", 5},
                        {"5,", 5}, {")5", 5}, {"\"", 0},      {"5\"", 0}, {";", 5},   {"<>", 5},
                        {"3e", 3}, {"+7", 7}, {"\xCA\xC7", 5}};
  // One layer plus exactly ten more makes eleven. The unit is optional because a zero length is
  // written as a bare 0. The whole style must match, so a stray quote or semicolon fails.
  const std::regex valid_style(
      "text-shadow: (-?[0-9.]+(px)? ){3}#[0-9A-F]{6}"
      "(, (-?[0-9.]+(px)? ){3}#[0-9A-F]{6}){10}");
  for (const Case& c : cases) {
    const std::string markup = Modern("a", c.strength, 255);
    ASSERT_TRUE(markup.ends_with("</TABLE></DIV>")) << c.strength;
    // A double quote in the strength ends the table's own style attribute before the filter's
    // closing bracket, so the DIV carries no style at all.
    if (c.read_as == 0) {
      EXPECT_TRUE(markup.starts_with("<DIV><TABLE")) << c.strength;
      continue;
    }
    const std::string style = WrapperStyle(markup);
    EXPECT_TRUE(std::regex_match(style, valid_style)) << c.strength << ": " << style;
    EXPECT_EQ(style, "text-shadow: " + glow::TextShadowValue(c.read_as, "#FF0000")) << c.strength;
  }
}

TEST(ModernMarkup, TheColourNumberIsRedInTheLowByte) {
  struct Case {
    std::int32_t colour;
    const char* css;
  };
  // 0x00123456 has 0x56 in its low byte, then 0x34 and 0x12, giving #563412. The top byte is
  // ignored, so 0x80000000 is black.
  const Case cases[] = {{255, "#FF0000"},
                        {65280, "#00FF00"},
                        {16711680, "#0000FF"},
                        {0x00123456, "#563412"},
                        {0, "#000000"},
                        {-1, "#FFFFFF"},
                        {static_cast<std::int32_t>(0x80000000U), "#000000"},
                        {static_cast<std::int32_t>(0xFF0000FFU), "#FF0000"}};
  for (const Case& c : cases) {
    EXPECT_EQ(WrapperStyle(Modern("a", "2", c.colour)),
              "text-shadow: " + glow::TextShadowValue(2, c.css))
        << c.colour;
  }
}

TEST(GlowHalo, ElevenLayersThatReachFurtherWithTheStrength) {
  for (const int strength : {1, 2, 10, 99, 255}) {
    const auto layers = glow::TextHaloLayers(strength);
    // Must stop the test on failure, since back() needs a layer to exist.
    ASSERT_EQ(layers.size(), 11u);
    EXPECT_EQ(layers.back(), "0 0 " + std::to_string(strength) + "px");
  }
  EXPECT_EQ(glow::TextHaloLayers(1).front(), "0.75px 0 1px");  // the rim never gets thinner
  EXPECT_EQ(glow::TextHaloLayers(3)[1], "0.85px 0.85px 1.8px");
  // Strengths are held to 1 through 255, so values outside give the same layers as the nearest
  // end.
  EXPECT_EQ(glow::TextHaloLayers(0), glow::TextHaloLayers(1));
  EXPECT_EQ(glow::TextHaloLayers(1000), glow::TextHaloLayers(255));
  EXPECT_EQ(glow::BoxHaloGeometry(10), "0 0 6px 4px");
  // Eighteen characters cover the first layer, its colour and the separator before the second.
  EXPECT_EQ(glow::TextShadowValue(1, "red").substr(0, 18), "0.75px 0 1px red, ");
}

TEST(GlowReading, ReadsTheFilterAsThePreviewDoes) {
  struct Case {
    const char* style;
    const char* colour;  // nullptr: no glow at all
    int strength;
  };
  const Case cases[] = {
      {"FILTER: glow(color=255, strength=3)", "#FF0000", 3},
      {"filter:GLOW (Color = 65280 , STRENGTH = 7 )", "#00FF00", 7},
      {"glow(strength=4)", "currentColor", 4},
      {"glow(color=#12ab34)", "#12ab34", 5},
      {"glow(color='#FF12ab34', strength=\"2\")", "#12ab34", 2},
      {"glow(color=red, strength=2)", "#FF0000", 2},
      {"glow(color=RebeccaPurple)", "#663399", 5},
      {"glow(color=#F0a)", "#FF00AA", 5},
      {"glow(color=F0a)", "currentColor", 5},
      {"glow(color=transparent, strength=2)", "currentColor", 2},
      {"glow(color=1, color=2, strength=8, strength=x)", "#020000", 8},
      {"glow(strength=1000)", "currentColor", 255},
      {"glow(strength=-4)", "currentColor", 1},
      {"glow()", "currentColor", 5},
      {"color: red; glow(strength=2", nullptr, 0},
      {"FILTER: alpha(opacity=50)", nullptr, 0},
      {"", nullptr, 0},
  };
  for (const Case& c : cases) {
    const auto glow = glow::ReadGlowFilter(c.style);
    if (c.colour == nullptr) {
      EXPECT_FALSE(glow) << c.style;
      continue;
    }
    ASSERT_TRUE(glow) << c.style;
    EXPECT_EQ(glow->colour, c.colour) << c.style;
    EXPECT_EQ(glow->strength, c.strength) << c.style;
  }
  EXPECT_EQ(glow::FirstStyleAttribute("<TABLE STYLE=\"a b\" x=\"c\">").value_or("-"), "a b");
  EXPECT_FALSE(glow::FirstStyleAttribute("<TABLE style=\"open"));
  EXPECT_FALSE(glow::FirstStyleAttribute("<TABLE width=3>"));
}

}  // namespace
}  // namespace vorlanta
