// SPDX-License-Identifier: MIT
// A preview after the first is shown in place of the page shown, its changed text patched or the
// whole page written: what the view then has must be what a fresh load of the same page file
// gives, in the engine's document, and the page's own scripts still do not run.
#include <QImage>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "page_probe.h"
#include "preview/html_view.h"
#include "preview/page_scheme.h"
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
  images: [...document.images].map(image => image.src + ' ' + image.naturalWidth),
  colour: getComputedStyle(document.body || document.documentElement).color,
  location: location.href,
  shadows: [...document.querySelectorAll('*')].filter(e => e.shadowRoot).length,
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
      {"a declarative shadow root",
       "<div><template shadowroot=open><b>影子 shadow</b><input type=color></template></div>"},
      {"the page's own scripts and handlers",
       "<title>kept</title><script>document.title = 'ran';</script>"
       "<img src=missing.png onerror=\"document.title = 'ran'\">"
       "<body onload=\"document.title = 'ran'\">"},
      {"an empty page", ""},
  };
  for (const Case& c : cases) ExpectTheSameBothWays(Narrow(c.utf8), c.name);
}

// Until the page has settled: its load event has come, and its images have loaded or failed.
const QString kSettled = QStringLiteral(
    "String(document.readyState === 'complete' && [...document.images].every(i => i.complete))");

void WaitUntilSettled() {
  for (int tries = 0; tries < 400 && RunInPage(kSettled) != QStringLiteral("true"); ++tries) {
    QTest::qWait(25);
  }
}

// A page that leaves something of its own behind in the document that shows it (a refresh to
// come, a security policy, a colour scheme), and the page after it: shown after it, the page is
// what a load of its own file gives, and nothing of the one before lasts. A refresh is given the
// time that the same page loaded on its own, after the preview had it and before the page after
// it came, takes to follow its own.
TEST_F(InPlaceTest, NothingOfThePageBeforeOutlastsItInThePageShownAfter) {
  QImage image(10, 10, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString((folder_ / "pic.png").string())));
  std::ofstream(folder_ / "other.htm") << "<p id=other>another page</p>";
  struct Case {
    const char* name;
    std::string before;
    std::string after;
    bool refreshes;  // the page before refreshes itself after 2 s
  };
  const Case cases[] = {
      {"a refresh to another page",
       "<meta http-equiv=\"refresh\" content=\"2;url=other.htm\"><p>刷新 soon</p>",
       "<p>the next page 下一页</p>", true},
      {"a refresh to come, then a page with a later one",
       "<meta http-equiv=refresh content=\"2; url=other.htm\"><p>soon",
       "<meta http-equiv=refresh content=\"5; url=other.htm\"><p>later", true},
      {"a security policy that refuses images",
       "<meta http-equiv=\"Content-Security-Policy\" content=\"img-src 'none'\"><p>policy</p>",
       "<p>an image 图片</p><img src=\"pic.png\">", false},
      {"a dark colour scheme", "<meta name=color-scheme content=dark><p>dark 暗</p>",
       "<p>light 亮</p>", false},
      {"a dark colour scheme, then a page with text alone",
       "<meta name=color-scheme content=dark><p>dark 暗</p>", "light 亮", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ShowInPreview(Text("<p>the page before</p>")));
    ASSERT_TRUE(ShowInPreview(Narrow(c.before)));
    // The same page loaded on its own, after the preview had it, as a clock for its refresh.
    std::ofstream(folder_ / "before.htm", std::ios::binary) << Bytes(Narrow(c.before));
    QWebEnginePage clock(Page()->profile());
    if (c.refreshes) {
      QSignalSpy loaded(&clock, &QWebEnginePage::loadFinished);
      clock.load(PageUrl(QString::fromStdString((folder_ / "before.htm").string())));
      ASSERT_TRUE(loaded.wait(10000));
    }
    QSignalSpy navigated(Page(), &QWebEnginePage::urlChanged);
    ASSERT_TRUE(ShowInPreview(Narrow(c.after)));
    if (c.refreshes) {
      for (int tries = 0; tries < 400 && !clock.url().toString().endsWith("other.htm"); ++tries) {
        QTest::qWait(25);
      }
      ASSERT_TRUE(clock.url().toString().endsWith("other.htm")) << "the clock's refresh came";
      RunInPage(QStringLiteral("1"));
    }
    WaitUntilSettled();
    const QString shown = RunInPage(kDocumentProbe);
    EXPECT_EQ(navigated.count(), 0) << "the preview left the page file";
    HtmlView()->ShowNotice(QStringLiteral("<p>a notice</p>"));
    QSignalSpy notice(HtmlView(), &HtmlViewControl::shown);
    ASSERT_TRUE(notice.wait(10000));
    ASSERT_TRUE(ShowInPreview(Narrow(c.after)));
    WaitUntilSettled();
    EXPECT_EQ(shown.toStdString(), RunInPage(kDocumentProbe).toStdString());
  }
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

namespace vorlanta::testing {
namespace {

// Counts, in the page's own world, the runs that the page took as their new text alone. A page
// loaded anew starts counting afresh.
const QString kCountRunsPatched = QStringLiteral(R"js((() => {
  if (!self.vorlantaPatchRun || self.vorlantaPatchRun.counted) return 0;
  const patch = self.vorlantaPatchRun;
  self.runsPatched = 0;
  self.vorlantaPatchRun = (...asked) => {
    const done = patch(...asked);
    if (done) ++self.runsPatched;
    return done;
  };
  self.vorlantaPatchRun.counted = true;
  return 0;
})())js");
// The count so far, which starts again from nothing.
const QString kRunsPatched = QStringLiteral(
    "(() => { const patched = self.runsPatched || 0; self.runsPatched = 0; return patched; })()");

// The places of a page outside its tags ('<' to '>'), where typing lands.
std::vector<std::size_t> PlacesInText(const std::string& page) {
  std::vector<std::size_t> places;
  bool in_tag = false;
  for (std::size_t at = 0; at <= page.size(); ++at) {
    if (!in_tag) places.push_back(at);
    if (at < page.size() && page[at] == '<') in_tag = true;
    if (at < page.size() && page[at] == '>') in_tag = false;
  }
  return places;
}

// Random edits at random places of a page, one after another, each shown in place of the page
// before as it comes: typed text, pieces of markup, references, line breaks, deletions and
// replacements, which may cut a tag, a reference or a character of two or four bytes in two.
// Most land in the text, as typing does, the others anywhere; every sixteenth step starts again
// from the first page, which those elsewhere soon leave without text. After each, the page is what
// a load of its file gives in a view of its own; and many of them, inside a run of text, went to
// the page as that run's new text alone.
TEST_F(InPlaceTest, RandomEditsShownInPlaceAreWhatALoadOfTheFileGives) {
  std::mt19937 random(20261230);
  const auto pick = [&](std::size_t below) {
    return std::uniform_int_distribution<std::size_t>(0, below - 1)(random);
  };
  const std::string pieces[] = {"x", "发",   "𠀋",  "&nbsp;", "&amp", "&", ";",      "<",
                                ">", "</P>", "<b>", "\r\n",   " ",    "é", "&#x41;", "光光"};
  const std::string start = Bytes(Narrow(GlowMarkup(
      "发光&nbsp;Glow 𠀋!</P>第二行 &amp; more</P><b>粗体</b>&lt;3 and text</P>第四行"
      "</P>the fifth line, a little longer than the others</P>第六行，中文和 English 混在一起"
      "</P>seventh&nbsp;&nbsp;line</P>八</P>and the last line of the page")));
  std::string page = start;
  const std::unique_ptr<QWidget> host(new QWidget);
  HtmlViewControl loading(kMainWindow, HtmlView()->record(), host.get());
  ASSERT_TRUE(ShowInPreview(Text(page)));
  int patched = 0;
  constexpr int kEdits = 80;
  for (int step = 0; step < kEdits; ++step) {
    if (step % 16 == 15) page = start;
    const std::vector<std::size_t> places = PlacesInText(page);
    const std::size_t at = pick(6) == 0 ? pick(page.size() + 1) : places[pick(places.size())];
    const std::size_t kind = pick(3);  // an insertion, a deletion or a replacement
    const std::size_t cut = kind == 0 ? 0 : std::min(page.size() - at, 1 + pick(6));
    const std::string piece =
        kind == 1 ? std::string() : Bytes(Narrow(pieces[pick(std::size(pieces))]));
    page.replace(at, cut, piece);
    const std::string name = "step " + std::to_string(step) + ": at " + std::to_string(at) + ", " +
                             std::to_string(cut) + " bytes for \"" + piece + "\"";
    RunInPage(kCountRunsPatched);
    ASSERT_TRUE(ShowInPreview(Text(page))) << name;
    const QString in_place = RunInPage(kDocumentProbe);
    patched += RunInPage(kRunsPatched).toInt();
    QSignalSpy loaded(&loading, &HtmlViewControl::shown);
    loading.Navigate(Narrow(PagePath().string()));
    ASSERT_TRUE(loaded.wait(10000)) << name;
    EXPECT_EQ(in_place.toStdString(), RunInPage(loading.page(), kDocumentProbe).toStdString())
        << name;
  }
  EXPECT_GE(patched, kEdits / 4) << "of " << kEdits << " edits, as a run's new text alone";
}

}  // namespace
}  // namespace vorlanta::testing

namespace vorlanta::testing {
namespace {

// Counts, in the page's own world, the updates sent to the page: whole pages and runs alike.
const QString kCountUpdates = QStringLiteral(R"js((() => {
  self.updatesSent = 0;
  for (const name of ['vorlantaShowInPlace', 'vorlantaPatchRun']) {
    const update = self[name];
    if (!update) continue;
    self[name] = (...asked) => {
      ++self.updatesSent;
      return update(...asked);
    };
  }
  return 0;
})())js");

// Keys typed faster than the page can answer each: the page file is written on every one, the
// page is sent far fewer updates than there were keys (while one is under way, the newest
// waits in place of any before it), and the preview ends on the last key's page.
TEST_F(InPlaceTest, ABurstOfKeysEndsOnTheLastKeysPageWithFewUpdatesSent) {
  QSignalSpy settled(HtmlView(), &HtmlViewControl::shown);
  std::string input;
  while (input.size() < (10 << 10))
    input += "发光的文字 glowing text, 第 " + std::to_string(input.size()) + " 段\r\n";
  WriteText(ids::编辑框1, Narrow(input));
  ASSERT_TRUE(settled.wait(10000));
  RunInPage(kCountUpdates);
  QWidget* box = WidgetOf(ids::编辑框1);
  box->setFocus();
  QTextCursor end = qobject_cast<QTextEdit*>(box)->textCursor();
  end.movePosition(QTextCursor::End);
  qobject_cast<QTextEdit*>(box)->setTextCursor(end);
  const QString typed = QStringLiteral("the last words typed 最后");
  const int rebuilds = Counts().regenerate;
  QSignalSpy shown(HtmlView(), &HtmlViewControl::shown);
  // Sent one after another with no event between: no answer of the page's can come meanwhile.
  TypeText(box, typed);
  EXPECT_EQ(Counts().regenerate - rebuilds, typed.size());
  EXPECT_EQ(ReadFile(PagePath()), CodeBoxText()) << "the last key's page file";
  for (int tries = 0; shown.count() == 0 && tries < 120; ++tries) shown.wait(250);
  ASSERT_EQ(shown.count(), 1) << "the page asked for last is shown, once";
  // The glow puts the lines back into the table, after the text the parser left in front of it.
  // Its spaces are the no-break spaces of the markup.
  const QString text = RunInPage(QStringLiteral("document.querySelector('table').textContent"))
                           .replace(QChar(0xA0), QLatin1Char(' '));
  EXPECT_TRUE(text.endsWith(typed)) << text.right(80).toStdString();
  EXPECT_LE(RunInPage(QStringLiteral("String(self.updatesSent)")).toInt(), 3)
      << "updates sent for " << typed.size() << " keys";
}

}  // namespace
}  // namespace vorlanta::testing
