// SPDX-License-Identifier: MIT
// A preview after the first is written in place of the page shown: what the view then has must be
// what a fresh load of the same page file gives, in the engine's document, and the page's own
// scripts still do not run.
#include <QImage>
#include <QSignalSpy>

#include <fstream>

#include "page_probe.h"
#include "preview/html_view.h"
#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

// What a page shows as the engine has it: its mode, encoding, title, base, every attribute and
// node (the glow's styles among them), and which pickers are inert.
const QString kDocumentProbe = QStringLiteral(R"js(JSON.stringify({
  mode: document.compatMode,
  encoding: document.characterSet,
  title: document.title,
  base: document.baseURI,
  markup: document.documentElement.outerHTML,
  inert: [...document.querySelectorAll('input,select')].map(e => e.inert),
  images: [...document.images].map(image => image.src),
}))js");

struct Shown {
  QString document;
  int loads = 0;  // loads the view began to show it
};

Shown ShowAndProbe(const Text& code) {
  QSignalSpy started(Page(), &QWebEnginePage::loadStarted);
  EXPECT_TRUE(ShowInPreview(code));
  return {RunInPage(kDocumentProbe), static_cast<int>(started.count())};
}

// The same page shown after another page file (written in place) and after a page of the
// program's own (loaded afresh).
void ExpectTheSameBothWays(const Text& code, const char* name) {
  ASSERT_TRUE(ShowInPreview(Text("<p>the page before</p>"))) << name;
  const Shown in_place = ShowAndProbe(code);
  HtmlView()->ShowNotice(QStringLiteral("<p>a notice</p>"));
  QSignalSpy notice(HtmlView(), &HtmlViewControl::shown);
  ASSERT_TRUE(notice.wait(10000)) << name;
  const Shown loaded = ShowAndProbe(code);
  EXPECT_EQ(in_place.loads, 0) << name << ": written in place";
  EXPECT_EQ(loaded.loads, 1) << name << ": loaded";
  EXPECT_FALSE(loaded.document.isEmpty()) << name;
  EXPECT_EQ(in_place.document.toStdString(), loaded.document.toStdString()) << name;
}

using InPlaceTest = WindowTest;

TEST_F(InPlaceTest, APageWrittenInPlaceIsWhatALoadOfItsFileGives) {
  struct Case {
    const char* name;
    std::string utf8;
  };
  const Case cases[] = {
      {"the glow markup, text in the table outside its cells, Chinese and a character outside GBK",
       "<TABLE style=\"FILTER: glow(color=255, strength=3)\" width=287>发光&nbsp;Glow "
       "𠀋!</P>第二行<TBODY></TBODY></TABLE>"},
      {"a whole document in standards mode",
       "<!DOCTYPE html><html lang=zh><head><title>标题 title</title><style>p { color: red }"
       "</style></head><body bgcolor=#ffeecc class=page><p>standards</p></body></html>"},
      {"quirks mode, a paragraph that a table does not close",
       "<p style=\"filter:glow(color=65280)\">quirks<table><tr><td>cell</table>after"},
      {"relative references and a base", "<img src=\"pic.png\"><img src=\"sub/pic%20two.png\">"},
      {"pickers", "<input type=color><select><option>a</select><input type=text>"},
      {"the page's own scripts and handlers",
       "<title>kept</title><script>document.title = 'ran';</script>"
       "<img src=missing.png onerror=\"document.title = 'ran'\">"
       "<body onload=\"document.title = 'ran'\">"},
      {"an empty page", ""},
  };
  for (const Case& c : cases) ExpectTheSameBothWays(Narrow(c.utf8), c.name);
}

TEST_F(InPlaceTest, NoScriptOfThePageRunsWhenItIsWrittenInPlace) {
  ASSERT_TRUE(ShowInPreview(Text("<p>first</p>")));
  const Shown shown =
      ShowAndProbe(Narrow("<title>kept</title><script>document.title = 'ran';</script>"
                          "<img src=missing.png onerror=\"document.title = 'ran'\"><p "
                          "onclick=\"document.title='ran'\">"));
  EXPECT_EQ(shown.loads, 0);
  QTest::qWait(300);  // the missing image's error comes later
  EXPECT_EQ(RunInPage(QStringLiteral("document.title")), QStringLiteral("kept"));
}

// The first page, and a page after the user followed a link in the preview, are loaded.
TEST_F(InPlaceTest, APageTheUserWentToByALinkIsLeftByALoad) {
  std::ofstream(folder_ / "other.htm") << "<p id=other>another page</p>";
  ASSERT_TRUE(ShowInPreview(Text("<a id=link href=\"other.htm\">to the other page</a>")));
  QSignalSpy shown(HtmlView(), &HtmlViewControl::shown);
  RunInPage(QStringLiteral("document.getElementById('link').click(); 1"));
  ASSERT_TRUE(shown.wait(10000));
  ASSERT_EQ(RunInPage(QStringLiteral("document.getElementById('other') ? 'there' : 'not'")),
            QStringLiteral("there"));
  const Shown back = ShowAndProbe(Text("<p id=back>back on the page file</p>"));
  EXPECT_EQ(back.loads, 1);
  EXPECT_EQ(RunInPage(QStringLiteral("document.getElementById('back').textContent")),
            QStringLiteral("back on the page file"));
}

// After a large page, a far smaller one gets a page of its own, whose process holds none of the
// large page's memory; it shows as any page does.
TEST_F(InPlaceTest, AfterALargePageTheNextSmallOneGetsANewPage) {
  std::string large = "<p id=large>";
  while (large.size() < (9 << 20)) large += "glow&nbsp;text&nbsp;";
  ASSERT_TRUE(ShowInPreview(Text(large)));
  const GuardedPage* page_of_large = Page();
  ASSERT_TRUE(ShowInPreview(Narrow("<p id=small>小页面</p>")));
  EXPECT_NE(Page(), page_of_large);
  EXPECT_EQ(RunInPage(QStringLiteral("document.getElementById('small').textContent")),
            QStringLiteral("小页面"));
  const Shown next = ShowAndProbe(Text("<p>and the next is written in place</p>"));
  EXPECT_EQ(next.loads, 0);
}

// A document that names files beside it is left by a load, not written over: it keeps what it
// fetched and would not fetch a changed file again.
TEST_F(InPlaceTest, APageThatNamesFilesBesideItIsLoadedAgain) {
  QImage image(10, 10, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString((folder_ / "pic.png").string())));
  const char* const pages[] = {
      "<img src=\"pic.png\">",
      "<link rel=stylesheet href=\"look.css\"><p>styled</p>",
      "<p style=\"background: url(pic.png)\">background</p>",
      "<style>p { color: red }</style><p>a style sheet of its own</p>",
  };
  for (const char* page : pages) {
    ASSERT_TRUE(ShowInPreview(Text(page))) << page;
    const Shown again = ShowAndProbe(Text("<p>the next page</p>"));
    EXPECT_EQ(again.loads, 1) << "after " << page;
  }
}

}  // namespace
}  // namespace vorlanta::testing
