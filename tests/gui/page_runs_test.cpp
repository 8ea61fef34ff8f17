// SPDX-License-Identifier: MIT
// The runs of text of a page, as a keystroke's change is sent to the preview: found where the
// HTML parser reads text, marked so the page learns where each went, and the change between
// two pages put into the one run that holds it.
#include "preview/page_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/narrow_codec.h"

namespace vorlanta {
namespace {

// The texts of the runs of a page given in UTF-8, in UTF-8, with "*" in front of each that may
// be patched.
std::vector<std::string> RunsOf(const std::string& utf8) {
  const std::string page = narrow::FromUtf8(utf8);
  const std::optional<PageRuns> runs = PageRuns::Of(page);
  if (!runs) return {"none"};
  std::vector<std::string> texts;
  for (const TextRun& run : runs->runs()) {
    texts.push_back((run.patchable ? "*" : "") +
                    narrow::ToUtf8(page.substr(run.start, run.end - run.start)));
  }
  return texts;
}

using Runs = std::vector<std::string>;

TEST(PageRuns, RunsAreTheTextsBetweenMarkupAsTheParserReadsThem) {
  struct Case {
    const char* name;
    std::string page;
    Runs runs;
  };
  const Case cases[] = {
      {"the glow markup",
       "<TABLE style=\"FILTER: glow(color=255, strength=3)\" width=287>a&nbsp;b"
       "</P>第二行<TBODY></TBODY></TABLE>",
       {"", "*a&nbsp;b", "*第二行", "", "", ""}},
      {"a '>' inside quotes ends no tag",
       "<p title=\"a>b\" class='c>d'>text</p><b data=x>y>z</b>",
       {"", "*text", "", "*y>z", ""}},
      {"an unquoted value, a slash, a value after a quote",
       "<a href=x/y>one</a><br/>two<i a=\"1\"b=2 / >three",
       {"", "*one", "", "*two", "*three"}},
      {"comments, doctypes and bogus comments",
       "<!DOCTYPE html>a<!-- x > y -->b<!-->c<!--->d<!---->e<?pi >f<!x>g</ x>h</>i",
       {"", "*a", "*b", "*c", "*d", "*e", "*f", "*g", "*h", "*i"}},
      {"a comment ended by --!>", "<!-- a --!>b", {"", "*b"}},
      {"text elements hold no runs",
       "<title>标题 <b>no</b></title>after<textarea></TEXTAREA >x</textarea >y"
       "<style>p>b{}</style>z",
       {"", "*after", "*x", "*y", "*z"}},
      {"a '<' that is text", "a < b <3 c", {"a < b <3 c"}},
      {"white space first, or a reference to it",
       "<p> lead</p><p>&#32;x</p><p>&Tab;y</p><p>&#x20;z</p><p>&nbsp;w</p><p>&amp;v",
       {"", " lead", "", "&#32;x", "", "&Tab;y", "", "&#x20;z", "", "*&nbsp;w", "", "*&amp;v"}},
      {"a zero byte", std::string("<p>a\0b</p>c", 11), {"", std::string("a\0b", 3), "*c"}},
      {"a tag the page ends inside", "<p>text<b class=\"open", {"", "*text", ""}},
      {"a text element the page ends inside", "x<title>never closed", {"*x", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(RunsOf(c.page), c.runs) << c.name;
}

TEST(PageRuns, APageWhoseTextTheseRulesDoNotFollowHasNone) {
  for (const char* page :
       {"<p>a<script>x</script>b", "<svg><text>t</text></svg>", "<math><mi>x</mi></math>",
        "<select><option>a</select>", "<frameset></frameset>", "<template>t</template>",
        "<plaintext>x", "<SCRIPT>x</SCRIPT>"}) {
    EXPECT_EQ(RunsOf(page), Runs{"none"}) << page;
  }
  // The marks themselves: a page that holds them cannot be marked.
  EXPECT_FALSE(PageRuns::Of(narrow::FromUtf8("<p>a\uFDD2</p>")));
  EXPECT_EQ(RunsOf("<p>\uFDD0</p>"), Runs{"none"});
}

// A run cut inside a character of two or four bytes would take in the mark after it.
TEST(PageRuns, ARunThatCutsACharacterShortIsNotPatched) {
  const std::string page = "<p>a\xB7</p><p>\x81\x30x</p><p>\xB7\xA2\x81\x30\x81\x30</p><p>\x80</p>";
  const std::optional<PageRuns> runs = PageRuns::Of(page);
  ASSERT_TRUE(runs);
  std::vector<bool> patchable;
  for (const TextRun& run : runs->runs()) patchable.push_back(run.patchable);
  EXPECT_EQ(patchable,
            (std::vector<bool>{false, false, false, false, false, true, false, false, false}));
  EXPECT_FALSE(IsPatchableRun("\xB7"));
  EXPECT_TRUE(IsPatchableRun(narrow::FromUtf8("发光𠀋")));
}

TEST(PageRuns, TheMarkedPageHasEachPatchableRunBetweenItsMarks) {
  const std::string page = narrow::FromUtf8("<p>发光</p> <b>&nbsp;x</b>");
  const std::optional<PageRuns> runs = PageRuns::Of(page);
  ASSERT_TRUE(runs);
  EXPECT_EQ(runs->patchable(), 2U);
  EXPECT_EQ(narrow::ToUtf8(runs->Marked(page)),
            "<p>\uFDD01\uFDD1发光\uFDD2</p> <b>\uFDD03\uFDD1&nbsp;x\uFDD2</b>");
}

TEST(PageRuns, AChangeInsideOneRunIsThatRunsNewBytes) {
  const std::string before = narrow::FromUtf8("<p>发光 Glow</p><p>第二</p>");
  const std::optional<PageRuns> runs = PageRuns::Of(before);
  ASSERT_TRUE(runs);
  struct Case {
    const char* name;
    std::string after;
    bool patched;
    std::size_t run;
    std::string bytes;
  };
  const Case cases[] = {
      {"a letter at the end of a run", "<p>发光 Glowx</p><p>第二</p>", true, 1, "发光 Glowx"},
      {"a character at the start of a run", "<p>发光 Glow</p><p>新第二</p>", true, 3, "新第二"},
      {"a character inside a run of Chinese", "<p>发光 Glow</p><p>第新二</p>", true, 3, "第新二"},
      {"a character in place of another", "<p>发光 Glow</p><p>第三</p>", true, 3, "第三"},
      {"a letter deleted", "<p>发光 Glw</p><p>第二</p>", true, 1,
       "发光 Gl"
       "w"},
      {"an entity typed", "<p>发光&amp; Glow</p><p>第二</p>", true, 1, "发光&amp; Glow"},
      {"a tag typed", "<p>发<b>光 Glow</p><p>第二</p>", false, 0, ""},
      {"across a tag", "<p>发光 Glo第二</p>", false, 0, ""},
      {"into the markup", "<p class=a>发光 Glow</p><p>第二</p>", false, 0, ""},
      {"white space first", "<p> 发光 Glow</p><p>第二</p>", false, 0, ""},
      {"a run emptied", "<p></p><p>第二</p>", false, 0, ""},
      {"text between two tags that had none", "<p>发光 Glow</p>x<p>第二</p>", false, 0, ""},
  };
  for (const Case& c : cases) {
    const std::string after = narrow::FromUtf8(c.after);
    const std::optional<RunChange> change = runs->ChangeTo(before, after);
    ASSERT_EQ(change.has_value(), c.patched) << c.name;
    if (!change) continue;
    EXPECT_EQ(change->run, c.run) << c.name;
    EXPECT_EQ(narrow::ToUtf8(change->bytes), c.bytes) << c.name;
    // The runs of the new page, as found afresh, are the old ones with the change made.
    PageRuns moved = *runs;
    moved.Apply(change->run, change->bytes.size());
    const std::optional<PageRuns> found = PageRuns::Of(after);
    ASSERT_TRUE(found) << c.name;
    ASSERT_EQ(moved.runs().size(), found->runs().size()) << c.name;
    for (std::size_t i = 0; i < found->runs().size(); ++i) {
      EXPECT_EQ(moved.runs()[i].start, found->runs()[i].start) << c.name << ", run " << i;
      EXPECT_EQ(moved.runs()[i].end, found->runs()[i].end) << c.name << ", run " << i;
    }
  }
}

}  // namespace
}  // namespace vorlanta
