// SPDX-License-Identifier: MIT
// The glow as the preview area paints it: a halo of the picked colour around the text, and none
// without glow markup. Needs a real X server (the tests run under Xvfb).
#include <QImage>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <utility>

#include "codegen/glow_markup.h"
#include "page_probe.h"
#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

void SetColour(std::int32_t colour) {
  WriteProperty(kMainWindow, ids::颜色选择器1, property::kCurrentColour, property::kWholeProperty,
                colour);
}

// True once the page has begun two frames since it was asked, so that the frame holding its
// layout and its glow has been drawn; false when that does not come within 10 s.
bool PageHasDrawn() {
  RunInPage(
      QStringLiteral("window.drawn = false; requestAnimationFrame(() => "
                     "requestAnimationFrame(() => { window.drawn = true; })); 1"));
  for (int tries = 0; tries < 400; ++tries) {
    if (RunInPage(QStringLiteral("String(window.drawn)")) == QStringLiteral("true")) return true;
    QTest::qWait(25);
  }
  return false;
}

// Shows the code box's text in the preview, waits for it to be painted and returns the pixels.
QImage PreviewPixels(const std::string& name) {
  QSignalSpy finished(HtmlView(), &HtmlViewControl::shown);
  QTest::mouseClick(WidgetOf(ids::按钮1), Qt::LeftButton);
  for (int tries = 0; finished.count() == 0 && tries < 120; ++tries) finished.wait(250);
  EXPECT_GT(finished.count(), 0) << "the page loaded";
  EXPECT_TRUE(PageHasDrawn()) << "the page drew its frames";
  // The view's picture follows the page's frames a little later: it is taken once three looks in
  // a row agree.
  QImage image = HtmlView()->view()->grab().toImage();
  for (int tries = 0, agreeing = 0; agreeing < 2 && tries < 100; ++tries) {
    QTest::qWait(100);
    QImage next = HtmlView()->view()->grab().toImage();
    agreeing = next == image ? agreeing + 1 : 0;
    image = std::move(next);
  }
  if (const char* folder = std::getenv("VORLANTA_GLOW_SNAPSHOTS")) {
    image.save(QString::fromUtf8(folder) + QStringLiteral("/") + QString::fromStdString(name) +
               QStringLiteral(".png"));
  }
  return image;
}

// Pixels that are clearly of the given hue: its channel high, the other two low.
int PixelsOfHue(const QImage& image, int channel) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      const int values[3] = {c.red(), c.green(), c.blue()};
      const int other = std::max(values[(channel + 1) % 3], values[(channel + 2) % 3]);
      if (values[channel] > 120 && values[channel] - other > 80) ++count;
    }
  }
  return count;
}

class GlowPixelsTest : public XServerWindowTest {
 protected:
  void SetUp() override {
    XServerWindowTest::SetUp();
    if (IsSkipped()) return;
    QTest::mouseClick(WidgetOf(ids::选择框1), Qt::LeftButton);  // preview by the button only
  }
};

TEST_F(GlowPixelsTest, TextInsideTheGlowTableGetsAHaloOfThePickedColour) {
  SetColour(255);  // red
  WriteText(ids::编辑框5, Text("5"));
  WriteText(ids::编辑框1, Text("Glow text"));
  const int red = PixelsOfHue(PreviewPixels("red-5-latin"), 0);
  EXPECT_GT(red, 150) << "red halo pixels";

  SetColour(0x00FF0000);  // blue, in the high byte
  WriteText(ids::编辑框1, Narrow("发光文字"));
  const QImage blue = PreviewPixels("blue-5-cjk");
  EXPECT_GT(PixelsOfHue(blue, 2), 150) << "blue halo pixels";
  EXPECT_LT(PixelsOfHue(blue, 0), 20) << "the colour's low byte is red, not blue";
}

TEST_F(GlowPixelsTest, HaloGrowsWithTheStrength) {
  SetColour(65280);
  WriteText(ids::编辑框1, Text("Glow"));
  WriteText(ids::编辑框5, Text("1"));
  const int thin = PixelsOfHue(PreviewPixels("green-1-latin"), 1);
  WriteText(ids::编辑框5, Text("30"));
  const int wide = PixelsOfHue(PreviewPixels("green-30-latin"), 1);
  EXPECT_GT(thin, 10);
  EXPECT_GT(wide, thin * 2);
}

// The halo's pixels of one hue: how many, and the rectangle they lie in.
struct Halo {
  int pixels = 0;
  QRect bounds;
};

Halo HaloOfHue(const QImage& image, int channel) {
  Halo halo;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      const int values[3] = {c.red(), c.green(), c.blue()};
      const int other = std::max(values[(channel + 1) % 3], values[(channel + 2) % 3]);
      if (values[channel] <= 120 || values[channel] - other <= 80) continue;
      ++halo.pixels;
      halo.bounds |= QRect(x, y, 1, 1);
    }
  }
  return halo;
}

// The modern form shows the same halo as the filter that the preview draws: as many pixels, over
// a rectangle of the same size (the text stands a cell's spacing apart in the two forms).
TEST_F(GlowPixelsTest, TheModernFormShowsTheSameHaloAsTheFilter) {
  SetColour(255);
  for (const char* strength : {"2", "6", "15"}) {
    WriteText(ids::编辑框5, Text(strength));
    WriteText(ids::编辑框1, Narrow("Glow 发光 text"));
    const std::string classic_code = CodeBoxText();
    const Halo classic = HaloOfHue(PreviewPixels(std::string("classic-") + strength), 0);
    WriteText(ids::编辑框6,
              Text(Bytes(BuildGlowMarkup({Narrow("Glow 发光 text"), ReadText(ids::编辑框3),
                                          Text(strength), 255, ReadText(ids::编辑框2),
                                          ReadText(ids::编辑框4), MarkupForm::kModern}))));
    ASSERT_NE(CodeBoxText(), classic_code);
    const Halo modern = HaloOfHue(PreviewPixels(std::string("modern-") + strength), 0);
    EXPECT_GT(classic.pixels, 100) << strength;
    EXPECT_NEAR(modern.pixels, classic.pixels, classic.pixels / 20) << strength;
    EXPECT_NEAR(modern.bounds.width(), classic.bounds.width(), 2) << strength;
    EXPECT_NEAR(modern.bounds.height(), classic.bounds.height(), 2) << strength;
  }
}

TEST_F(GlowPixelsTest, TextWithoutGlowMarkupRendersUntouched) {
  WriteText(ids::编辑框6, Text("<p style=\"color:black\">Glow text</p>"));
  const QImage plain = PreviewPixels("plain");
  EXPECT_EQ(PixelsOfHue(plain, 0) + PixelsOfHue(plain, 1) + PixelsOfHue(plain, 2), 0);
}

// A page written in place of the one shown paints, pixel for pixel, what a load of its file
// paints: the glow, the mode's layout and the body's own colours.
TEST_F(GlowPixelsTest, APageWrittenInPlacePaintsWhatALoadPaints) {
  const char* const pages[] = {
      "<TABLE style=\"FILTER: glow(color=255, strength=5)\" width=287>发光&nbsp;Glow "
      "𠀋!</P>第二行<TBODY></TBODY></TABLE>",
      "<!DOCTYPE html><body bgcolor=#ffeecc style=\"margin: 30px\"><p "
      "style=\"filter: glow(color=16711680, strength=8)\">standards 标准</p></body>",
      "<p>quirks<table border=1><tr><td style=\"filter:glow(color=65280)\">cell 格</table>",
  };
  int page = 0;
  for (const char* utf8 : pages) {
    WriteText(ids::编辑框6, Text("<p>the page before</p>"));
    PreviewPixels("before");
    WriteText(ids::编辑框6, Narrow(utf8));
    const QImage in_place = PreviewPixels("in-place-" + std::to_string(page));
    HtmlView()->ShowNotice(QStringLiteral("<p>a notice</p>"));
    QSignalSpy notice(HtmlView(), &HtmlViewControl::shown);
    ASSERT_TRUE(notice.wait(10000));
    const QImage loaded = PreviewPixels("loaded-" + std::to_string(page));
    EXPECT_TRUE(in_place == loaded) << "page " << page;
    EXPECT_GT(PixelsOfHue(loaded, 0) + PixelsOfHue(loaded, 1) + PixelsOfHue(loaded, 2), 50)
        << "page " << page << " glows";
    ++page;
  }
}

// A keystroke that changes only one text of the page patches that text into the page shown, which
// then paints, pixel for pixel, what a load of the page file paints: a letter typed into text
// that glows, and a character deleted where the halo is the box's, at a high strength.
TEST_F(GlowPixelsTest, APagePatchedInPlacePaintsWhatALoadPaints) {
  const std::string glow_table = "<TABLE style=\"FILTER: glow(color=255, strength=5)\" width=287>";
  const std::string boxed =
      "<div style=\"background: #ffffcc; margin: 20px; "
      "filter: glow(color=16711680, strength=40)\">";
  const std::pair<std::string, std::string> pages[] = {
      {glow_table + "发光&nbsp;Glow 𠀋!</P>第二行<TBODY></TBODY></TABLE>",
       glow_table + "发光&nbsp;Glow 𠀋!</P>第二行 typed<TBODY></TBODY></TABLE>"},
      {boxed + "盒子 box 发光</div>", boxed + "盒子 bx 发光</div>"},
  };
  int page = 0;
  for (const auto& [before, after] : pages) {
    WriteText(ids::编辑框6, Text("<p>the page before</p>"));
    PreviewPixels("before");
    WriteText(ids::编辑框6, Narrow(before));
    PreviewPixels("unpatched-" + std::to_string(page));
    RunInPage(QStringLiteral("document.body.vorlantaTestMark = true; 1"));
    WriteText(ids::编辑框6, Narrow(after));
    const QImage patched = PreviewPixels("patched-" + std::to_string(page));
    EXPECT_EQ(RunInPage(QStringLiteral("String(document.body.vorlantaTestMark)")),
              QStringLiteral("true"))
        << "page " << page << " patched, not written anew";
    HtmlView()->ShowNotice(QStringLiteral("<p>a notice</p>"));
    QSignalSpy notice(HtmlView(), &HtmlViewControl::shown);
    ASSERT_TRUE(notice.wait(10000));
    const QImage loaded = PreviewPixels("patched-loaded-" + std::to_string(page));
    EXPECT_TRUE(patched == loaded) << "page " << page;
    EXPECT_GT(PixelsOfHue(loaded, 0) + PixelsOfHue(loaded, 2), 50) << "page " << page << " glows";
    ++page;
  }
}

}  // namespace
}  // namespace vorlanta::testing
