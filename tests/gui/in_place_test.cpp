// SPDX-License-Identifier: MIT
// A preview after the first is shown in place of the page shown, its changed text patched or the
// whole page written: what the view then has must be what a fresh load of the same page file
// gives, in the engine's document, and the page's own scripts still do not run.
#include <QImage>
#include <QSignalSpy>

#include <fstream>
#include <functional>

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
  scrolled: [scrollX, scrollY],
  selected: getSelection().rangeCount,
  texts: (() => {
    const walker = document.createTreeWalker(document, NodeFilter.SHOW_TEXT);
    const lengths = [];
    while (walker.nextNode()) lengths.push(walker.currentNode.length);
    return lengths;
  })(),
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

// Marks the page's body: a patch keeps the body, a write or a load makes a new one.
void MarkThePage() { RunInPage(QStringLiteral("document.body.vorlantaTestMark = true; 1")); }
bool StillMarked() {
  return RunInPage(QStringLiteral("String(document.body.vorlantaTestMark === true)")) ==
         QStringLiteral("true");
}

// How the page before the one to be shown in place came: written in place, or loaded.
enum class Before { kWritten, kLoaded };

// The page `after` shown after `before`: patched or not, as expected, and the same as a fresh
// load of `after`. `touch` runs between the two.
void ExpectShownAfter(const Text& before, const Text& after, bool patched, const std::string& name,
                      const std::function<void()>& touch = {}, Before came = Before::kWritten) {
  if (came == Before::kLoaded) {
    HtmlView()->ShowNotice(QStringLiteral("<p>a notice</p>"));
    QSignalSpy notice(HtmlView(), &HtmlViewControl::shown);
    ASSERT_TRUE(notice.wait(10000)) << name;
  } else {
    ASSERT_TRUE(ShowInPreview(Text("<p>the page before</p>"))) << name;
  }
  const Shown shown_before = ShowAndProbe(before);
  ASSERT_EQ(shown_before.loads, came == Before::kLoaded ? 1 : 0) << name;
  MarkThePage();
  if (touch) touch();
  const Shown in_place = ShowAndProbe(after);
  EXPECT_EQ(in_place.loads, 0) << name << ": shown in place";
  EXPECT_EQ(StillMarked(), patched) << name << (patched ? ": patched" : ": written anew");
  HtmlView()->ShowNotice(QStringLiteral("<p>a notice</p>"));
  QSignalSpy notice(HtmlView(), &HtmlViewControl::shown);
  ASSERT_TRUE(notice.wait(10000)) << name;
  const Shown loaded = ShowAndProbe(after);
  EXPECT_EQ(loaded.loads, 1) << name << ": loaded";
  EXPECT_EQ(in_place.document.toStdString(), loaded.document.toStdString()) << name;
}

// A line of the glow markup that the user goes on typing in: its text stands in the table
// outside the cells, where the parser moves it out, and the glow script back in.
std::string GlowMarkup(const std::string& lines) {
  return "<TABLE style=\"FILTER: glow(color=255, strength=3)\" width=287>" + lines +
         "<TBODY></TBODY></TABLE>";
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
  // The missing image's error comes once the engine has given the image up, as broken.
  EXPECT_TRUE(QTest::qWaitFor(
      [] {
        return RunInPage(QStringLiteral("String(document.images[0].complete)")) ==
               QStringLiteral("true");
      },
      10000))
      << "the missing image is given up";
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
      "<svg width=20 height=20><image href=\"pic.png\" width=10 height=10></image></svg>",
      "<svg width=20 height=20><rect width=9 height=9 fill=\"url(pic.svg#paint)\"/></svg>",
  };
  for (const char* page : pages) {
    ASSERT_TRUE(ShowInPreview(Text(page))) << page;
    const Shown again = ShowAndProbe(Text("<p>the next page</p>"));
    EXPECT_EQ(again.loads, 1) << "after " << page;
  }
}

}  // namespace
}  // namespace vorlanta::testing

namespace vorlanta::testing {
namespace {

// A keystroke changes the text of one text node: only that text changes in the page shown, and
// the page is then what a load gives.
TEST_F(InPlaceTest, APageWhoseOneTextChangedIsPatchedIntoWhatALoadGives) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const std::string lines = "发光&nbsp;Glow 𠀋!</P>第二行";
  const Case cases[] = {
      {"a letter typed at the end", GlowMarkup(lines), GlowMarkup(lines + "x")},
      {"a letter typed at the start of a line", GlowMarkup(lines),
       GlowMarkup("发光&nbsp;Glow 𠀋!</P>x第二行")},
      {"a letter typed at the end of a line", GlowMarkup(lines),
       GlowMarkup("发光&nbsp;Glow 𠀋!。</P>第二行")},
      {"a character deleted", GlowMarkup(lines), GlowMarkup("发光&nbsp;Glow !</P>第二行")},
      {"a letter typed between two the same", GlowMarkup("aa</P>b"), GlowMarkup("aaa</P>b")},
      {"a whole document in standards mode",
       "<!DOCTYPE html><title>标题</title><body bgcolor=#ffeecc><p>standards</p><p>second",
       "<!DOCTYPE html><title>标题</title><body bgcolor=#ffeecc><p>standard</p><p>second"},
      {"a table cell in quirks mode",
       "<p style=\"filter:glow(color=65280)\">quirks<table><tr><td>cell</table>after",
       "<p style=\"filter:glow(color=65280)\">quirks<table><tr><td>cell 格</table>after"},
  };
  for (const Case& c : cases) {
    ExpectShownAfter(Narrow(c.before), Narrow(c.after), true, std::string(c.name) + ", written", {},
                     Before::kWritten);
    ExpectShownAfter(Narrow(c.before), Narrow(c.after), true, std::string(c.name) + ", loaded", {},
                     Before::kLoaded);
  }
}

// Keystroke after keystroke, in one line and then in another, each is patched, and the page stays
// what a load gives.
TEST_F(InPlaceTest, KeystrokesInARowArePatchedOneAfterAnother) {
  const std::string steps[] = {
      "第一行</P>second line</P>третья",     "第一行x</P>second line</P>третья",
      "第一行x</P>second lines</P>третья",   "第一行xy</P>second lines</P>третья",
      "第一行xy</P>second lines</P>третья!", "第一行y</P>second lines</P>третья!",
  };
  ASSERT_TRUE(ShowInPreview(Narrow(GlowMarkup(steps[0]))));
  MarkThePage();
  Shown last;
  for (const std::string& step : steps) {
    last = ShowAndProbe(Narrow(GlowMarkup(step)));
    EXPECT_EQ(last.loads, 0) << step;
    EXPECT_TRUE(StillMarked()) << step << ": patched";
  }
  HtmlView()->ShowNotice(QStringLiteral("<p>a notice</p>"));
  QSignalSpy notice(HtmlView(), &HtmlViewControl::shown);
  ASSERT_TRUE(notice.wait(10000));
  const Shown loaded = ShowAndProbe(Narrow(GlowMarkup(steps[5])));
  EXPECT_EQ(last.document.toStdString(), loaded.document.toStdString());
}

// Where a patch could leave something that a load would not, the page is written anew.
TEST_F(InPlaceTest, APageIsWrittenAnewWhereAPatchCouldDifferFromALoad) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
    std::function<void()> touch;
  };
  const std::string lines = "发光&nbsp;Glow</P>第二行";
  std::string long_page = "<p>top</p>";
  for (int i = 0; i < 200; ++i) long_page += "<p>line " + std::to_string(i) + "</p>";
  long_page += "<p>last";
  // A click in the page, once the page has had it.
  const auto click = [] {
    RunInPage(
        QStringLiteral("window.vorlantaTestClicked = false; addEventListener('click', () => { "
                       "window.vorlantaTestClicked = true; }, {once: true}); 1"));
    QWidget* page = HtmlView()->view()->focusProxy();
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
          return RunInPage(QStringLiteral("String(window.vorlantaTestClicked)")) ==
                 QStringLiteral("true");
        },
        10000))
        << "the page had the click";
  };
  const Case cases[] = {
      {"a new line", GlowMarkup(lines), GlowMarkup(lines + "</P>"), {}},
      {"attributes in another order", "<b class=a id=b>x</b>", "<b id=b class=a>xy</b>", {}},
      {"a space only, which stays in the table", GlowMarkup("a</P>b"), GlowMarkup("a</P> "), {}},
      {"the title", "<title>one</title><p>text", "<title>two</title><p>text", {}},
      {"a marquee", "<marquee>moving</marquee>", "<marquee>moving on</marquee>", {}},
      {"a form field", "<p>name<input value=x>", "<p>name:<input value=x>", {}},
      {"a progress bar that moves",
       "<progress></progress><p>wait",
       "<progress></progress><p>waits",
       {}},
      {"a refresh to come",
       "<meta http-equiv=refresh content=\"600; url=other.htm\"><p>soon",
       "<meta http-equiv=refresh content=\"600; url=other.htm\"><p>sooner",
       {}},
      {"a page the user scrolled", long_page, long_page + "x",
       [] { RunInPage(QStringLiteral("scrollTo(0, 300); 1")); }},
      {"a page the user clicked in", GlowMarkup(lines), GlowMarkup(lines + "x"), click},
      {"a page with text selected", GlowMarkup(lines), GlowMarkup(lines + "x"),
       [] { RunInPage(QStringLiteral("getSelection().selectAllChildren(document.body); 1")); }},
      {"a script of the page, which still does not run",
       "<title>kept</title><script>document.title = 'ran'</script>",
       "<title>kept</title><script>document.title = 'ran!'</script>",
       {}},
  };
  for (const Case& c : cases) {
    ExpectShownAfter(Narrow(c.before), Narrow(c.after), false, c.name, c.touch);
  }
  EXPECT_EQ(RunInPage(QStringLiteral("document.title")), QStringLiteral("kept"));
}

// A large page is loaded rather than written, but a keystroke in it is patched; a paste that
// makes it far larger is loaded.
TEST_F(InPlaceTest, AKeystrokeInALargePageIsPatchedAndALargePasteLoaded) {
  std::string large = "<p id=large>";
  while (large.size() < (300 << 10)) large += "glow&nbsp;text<br>";
  large += "end";
  ASSERT_TRUE(ShowInPreview(Text(large)));
  MarkThePage();
  const Shown typed = ShowAndProbe(Text(large + "x"));
  EXPECT_EQ(typed.loads, 0);
  EXPECT_TRUE(StillMarked());
  EXPECT_EQ(RunInPage(QStringLiteral("document.getElementById('large').lastChild.data")),
            QStringLiteral("endx"));
  const Shown pasted = ShowAndProbe(Text(large + "x" + std::string(200 << 10, 'y')));
  EXPECT_EQ(pasted.loads, 1);
}

}  // namespace
}  // namespace vorlanta::testing
