// SPDX-License-Identifier: MIT
// What the glow script does to a page, read from the engine: the text the parser put in front of
// a glowing table goes back into it, nothing else moves, and the halo kind follows the background.
#include "codegen/glow_halo.h"
#include "codegen/glow_reading.h"
#include "page_probe.h"
#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

struct GlowCase {
  const char* name;
  const char* page;
  const char* seen;  // per table: its text, "/", its halo kind; then "|" and the body's own text
};

void PrintTo(const GlowCase& glow, std::ostream* out) { *out << glow.name; }

#define GLOW_TABLE(strength) \
  "<TABLE style=\"FILTER: glow(color=255, strength=" strength ")\" width=287>"

const GlowCase kGlowCases[] = {
    {"markup_as_built", GLOW_TABLE("5") "one</P>two&nbsp;three<TBODY></TBODY></TABLE>",
     "onetwo\u00a0three/text|"},
    {"what_stands_before_and_after_stays",
     "<b>before</b>" GLOW_TABLE("3") "inside<TBODY></TBODY></TABLE>after",
     "inside/text|beforeafter"},
    {"two_tables",
     "<i>a</i>" GLOW_TABLE("2") "first</P>x<TBODY></TBODY></TABLE><i>b</i>" GLOW_TABLE(
         "9") "second<TBODY></TBODY></TABLE>c",
     "firstx/text second/text|abc"},
    {"a_table_with_cells_only", "lead" GLOW_TABLE("4") "<tr><td>cell</td></tr></TABLE>",
     "cell/text|lead"},
    {"a_background_from_a_style_sheet",
     "<style>table { background: rgb(9, 9, 9); }</style>" GLOW_TABLE("4") "boxed</TABLE>",
     "boxed/box|"},
    {"a_plain_table_is_left_alone", "x<table width=50>loose</table>", "|xloose"},
};

class GlowScriptTest : public WindowTest, public ::testing::WithParamInterface<GlowCase> {};

TEST_P(GlowScriptTest, TheTextGoesBackIntoItsTableAndGlows) {
  ASSERT_TRUE(ShowInPreview(Text(GetParam().page)));
  const QString seen = RunInPage(QStringLiteral(
      "Array.from(document.querySelectorAll('table[style]')).map(table =>"
      "  table.textContent + '/' + (table.style.textShadow ? 'text' : table.style.boxShadow ?"
      "  'box' : 'none')).join(' ') + '|' +"
      "Array.from(document.body.childNodes).filter(node => node.localName !== 'table' &&"
      "  node.localName !== 'style').map(node => node.textContent).join('')"));
  EXPECT_EQ(seen.toStdString(), GetParam().seen);
  EXPECT_EQ(RunInPage(QStringLiteral("String(document.body.getClientRects().length)")),
            QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Pages, GlowScriptTest, ::testing::ValuesIn(kGlowCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Filters as an author may type them, among them forms that one reading of a colour or a strength
// could take and another not: colour names and #RGB, CSS colours that are no name or number,
// numbers past 32 bits, spaces that are not ASCII, letters that only look like ASCII ones.
const char* const kFilters[] = {
    "FILTER: glow(color=255, strength=3)",
    "glow(color=red)",
    "glow(color=RED, strength=9)",
    "glow(Color = Navy )",
    "glow(color=rebeccapurple, strength=2)",
    "glow(color='LightGoldenRodYellow')",
    "glow(color=\"teal\")",
    "glow(color=#F00)",
    "glow(color=#0f8, strength=4)",
    "glow(color=F00)",
    "glow(color=#FF8000)",
    "glow(color=80ff00)",
    "glow(color=#80123456)",
    "glow(color=#1234)",
    "glow(color=transparent)",
    "glow(color=currentColor)",
    "glow(color=Canvas)",
    "glow(color=ButtonFace)",
    "glow(color=hsl(0 100% 50%))",
    "glow(color=rgb(1 2 3))",
    "glow(color=-1)",
    "glow(color=+65280)",
    "glow(color=4294967551)",
    "glow(color=18446744073709551871)",
    "glow(color=red, color=12345)",
    "glow(color=12345, color=blue)",
    "glow(color=blue, color=nonsense)",
    "glow(color=\u3000red)",
    "glow(color=\u00A0lime)",
    "glow(color=\u212Ahaki)",
    "glow(color=红色)",
    "glow(strength=\u30007, color=red)",
    "glow(strength= 8 , color=lime)",
    "glow(strength='12')",
    "glow(strength=1000)",
    "glow(strength=-3)",
    "glow(strength=99999999999999999999999)",
    "glow(strength=4.7)",
    "glow(strength=x)",
    "\tglow\t(\tcolor\t=\tred\t,\tstrength\t=\t6\t)",
    "glow\u3000(color=red)",
    "GLOW(COLOR=YELLOW)",
    "发glow(color=red)",
    "乬low(color=255)",  // the second byte of 乬 is a "g"
    "filter: alpha(opacity=50)",
    "glow(color=red",
    "no glow here",
};

std::string AttributeValue(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '"': escaped += "&quot;"; break;
      case '<': escaped += "&lt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// The glow script reads each filter as the program's own reading does: the halo it paints on the
// table is the one the program gives for the filter (which the modern form writes), and a filter
// the program reads no glow from gets none.
TEST_F(GlowScriptTest, TheScriptReadsEveryFilterAsTheProgramReadsIt) {
  std::string page;
  for (std::size_t i = 0; i < std::size(kFilters); ++i) {
    const std::string style = Bytes(Narrow(kFilters[i]));
    const auto glow = glow::ReadGlowFilter(style);
    const std::string halo = glow ? glow::TextShadowValue(glow->strength, glow->colour) : "none";
    page += "<table id=t" + std::to_string(i) + " style=\"" + AttributeValue(style) +
            "\">glow</table><span id=p" + std::to_string(i) + " style=\"text-shadow: " + halo +
            "\">probe</span>";
  }
  ASSERT_TRUE(ShowInPreview(Text(page)));
  const QStringList seen =
      RunInPage(QStringLiteral("Array.from(document.querySelectorAll('table')).map((table, i) =>"
                               "  getComputedStyle(table).textShadow + ' | ' +"
                               "  getComputedStyle(document.getElementById('p' + i)).textShadow)"
                               "  .join('\\n')"))
          .split(QLatin1Char('\n'));
  ASSERT_EQ(seen.size(), static_cast<qsizetype>(std::size(kFilters)));
  for (std::size_t i = 0; i < std::size(kFilters); ++i) {
    const QStringList halos = seen[static_cast<qsizetype>(i)].split(QStringLiteral(" | "));
    ASSERT_EQ(halos.size(), 2);
    EXPECT_EQ(halos[0].toStdString(), halos[1].toStdString()) << kFilters[i];
  }
}

}  // namespace
}  // namespace vorlanta::testing
