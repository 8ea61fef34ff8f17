// SPDX-License-Identifier: MIT
// What the glow script does to a page, read from the engine: the text the parser put in front of
// a glowing table goes back into it, nothing else moves, and the halo kind follows the background.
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

}  // namespace
}  // namespace vorlanta::testing
