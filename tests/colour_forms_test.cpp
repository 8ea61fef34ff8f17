// SPDX-License-Identifier: MIT
// The forms of a colour against the toolkit's own reading of them: the CSS colour names, the
// HTML notation #RGB and #RRGGBB, and the ColourValue (0x00BBGGRR) that the window holds.
#include <gtest/gtest.h>

#include <QColor>
#include <QString>
#include <random>
#include <string>

#include "cli/colour_argument.h"
#include "core/colour_value.h"
#include "core/css_colour_names.h"
#include "forms/colours.h"

namespace vorlanta {
namespace {

// Compares channel by channel, so a failure shows which of the three differs, and `what` names the
// input; alpha is not looked at.
void ExpectColour(std::uint32_t colour_value, const QColor& expected, const std::string& what) {
  const Rgb rgb = ChannelsOf(colour_value);
  EXPECT_EQ(rgb.red, expected.red()) << what;
  EXPECT_EQ(rgb.green, expected.green()) << what;
  EXPECT_EQ(rgb.blue, expected.blue()) << what;
}

// Checks both directions: the toolkit's names are looked up in our table, then our names are tried
// on the toolkit, so an entry missing or misspelt on either side shows up.
TEST(CssColourNames, AreTheToolkitsNamedColours) {
  int known = 0;
  for (const QString& name : QColor::colorNames()) {
    if (name == QStringLiteral("transparent")) continue;  // a keyword, no colour
    const std::string latin = name.toStdString();
    const std::optional<std::uint32_t> ours = CssNamedColour(latin);
    ASSERT_TRUE(ours) << latin;
    ExpectColour(*ours, QColor::fromString(name), latin);
    EXPECT_EQ(CssNamedColour(name.toUpper().toStdString()), ours) << latin << " in capitals";
    ++known;
  }
  // A floor on the count: with a short or empty list from the toolkit, the loop above would pass
  // having compared little or nothing.
  EXPECT_GE(known, 147);
  for (const CssColourName& entry : CssColourNames()) {
    if (entry.name == "rebeccapurple") continue;  // newer than the toolkit's list
    EXPECT_TRUE(QColor::isValidColorName(QString::fromLatin1(entry.name))) << entry.name;
  }
  // The name skipped above is checked by its channels instead: 0x66, 0x33, 0x99 is the value
  // 0x00993366.
  ExpectColour(*CssNamedColour("RebeccaPurple"), QColor(0x66, 0x33, 0x99), "rebeccapurple");
  EXPECT_FALSE(CssNamedColour("transparent"));
  EXPECT_FALSE(CssNamedColour(""));
  EXPECT_FALSE(CssNamedColour("zzz"));
}

TEST(ColourValue, ReadsTheHtmlNotationAsTheToolkitDoes) {
  // The fixed seed gives the same digits on every run, so a failure can be repeated.
  std::mt19937 random(5);
  const char digits[] = "0123456789abcdefABCDEF";
  for (int round = 0; round < 2000; ++round) {
    std::string hex;
    const std::size_t length = round % 2 ? 6 : 3;
    // `sizeof digits` counts the closing zero byte; less one, the index stays within 0 to 21.
    for (std::size_t i = 0; i < length; ++i) hex += digits[random() % (sizeof digits - 1)];
    const std::optional<std::uint32_t> ours = ColourValueOfHexDigits(hex);
    ASSERT_TRUE(ours) << hex;
    ExpectColour(*ours, QColor::fromString(QString::fromStdString("#" + hex)), hex);
    ExpectColour(static_cast<std::uint32_t>(*cli::ParseColour("#" + hex)),
                 QColor::fromString(QString::fromStdString("#" + hex)), "--colour #" + hex);
  }
  // Besides wrong lengths and a letter beyond F, these include six-character strings with a sign
  // or a space, which a lenient number parser would accept.
  for (const char* bad :
       {"", "F", "FFFF", "12345", "1234567", "GG0000", "-12345", "+12345", " 12345", "12 345"}) {
    EXPECT_FALSE(ColourValueOfHexDigits(bad)) << bad;
  }
}

TEST(ColourValue, PacksRedInTheLowByteForTheWindowAndTheMarkupAlike) {
  std::mt19937 random(9);
  for (int round = 0; round < 2000; ++round) {
    // All 32 bits are random, so the top byte is usually set: ToQColor must ignore it, and the way
    // back gives it as zero, hence the mask below.
    const auto value = static_cast<std::uint32_t>(random());
    const int red = static_cast<int>(value & 0xFF);
    const int green = static_cast<int>((value >> 8) & 0xFF);
    const int blue = static_cast<int>((value >> 16) & 0xFF);
    EXPECT_EQ(ToQColor(value), QColor(red, green, blue)) << value;
    EXPECT_EQ(FromQColor(QColor(red, green, blue)), value & 0xFFFFFFu) << value;
    EXPECT_EQ(QColor::fromString(QString::fromStdString(HtmlColour(value))),
              QColor(red, green, blue))
        << value;
  }
  EXPECT_EQ(HtmlColour(255), "#FF0000");
  EXPECT_EQ(HtmlColour(0x00FF0000), "#0000FF");
  EXPECT_EQ(HtmlColour(0xFF123456), "#563412") << "the top byte is no part of the colour";
  // The opposite order, 0xRRGGBB: red at the top moves to the low byte.
  EXPECT_EQ(ColourValueOfHtml(0xFF0000), 255u);
}

}  // namespace
}  // namespace vorlanta
