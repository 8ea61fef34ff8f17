// SPDX-License-Identifier: MIT
// What the preview area shows while a large page loads: the page before, until the new one is
// ready, never a blank area in between. Needs a real X server (the tests run under Xvfb).
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QWebEnginePage>

#include <map>
#include <string>

#include "page_probe.h"
#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

// What most of the picture is: "green", "red", "white" or "other".
std::string MostlyOf(const QImage& image) {
  std::map<std::string, int> counts;
  for (int y = 0; y < image.height(); y += 4) {
    for (int x = 0; x < image.width(); x += 4) {
      const QColor c = image.pixelColor(x, y);
      const char* kind = "other";
      if (c.red() > 230 && c.green() > 230 && c.blue() > 230) {
        kind = "white";
      } else if (c.green() > 200 && c.red() < 60 && c.blue() < 60) {
        kind = "green";
      } else if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
        kind = "red";
      }
      ++counts[kind];
    }
  }
  std::string most = "other";
  int highest = 0;
  for (const auto& [kind, count] : counts) {
    if (count > highest) {
      most = kind;
      highest = count;
    }
  }
  return most;
}

// The preview area as the X server shows it.
QImage PreviewPicture() {
  QWidget* area = HtmlView()->widget();
  QWidget* window = area->window();
  const QRect place(area->mapTo(window, QPoint(0, 0)), area->size());
  return QGuiApplication::primaryScreen()
      ->grabWindow(window->winId(), place.x(), place.y(), place.width(), place.height())
      .toImage();
}

// Waits until the preview shows mostly the colour; false when it does not within 30 s.
bool PreviewBecomes(const std::string& colour) {
  for (int tries = 0; tries < 300; ++tries) {
    if (MostlyOf(PreviewPicture()) == colour) return true;
    QTest::qWait(100);
  }
  return false;
}

using LoadHoldTest = XServerWindowTest;

// A page of several megabytes takes the engine seconds to parse: meanwhile the preview goes on
// showing the page before, and then the new page, and nothing else.
TEST_F(LoadHoldTest, ThePreviewStaysOnThePageBeforeUntilALargePageIsReady) {
  ASSERT_TRUE(ShowInPreview(Text("<body style=\"background:#00ff00\"><p>the page before")));
  ASSERT_TRUE(PreviewBecomes("green"));
  std::string large = "<body style=\"background:#ff0000\">";
  while (large.size() < (3 << 20)) large += "<p>大页面 a large page, line after line</p>";
  WriteText(ids::编辑框6, Narrow(large));
  QSignalSpy shown(HtmlView(), &HtmlViewControl::shown);
  QTest::mouseClick(WidgetOf(ids::按钮1), Qt::LeftButton);
  std::map<std::string, int> seen;
  std::string last;
  for (int tries = 0; tries < 600 && last != "red"; ++tries) {
    last = MostlyOf(PreviewPicture());
    ++seen[last];
    QTest::qWait(50);
  }
  EXPECT_EQ(last, "red") << "the large page came";
  EXPECT_EQ(seen["white"], 0) << "looks at a blank preview, of "
                              << seen["green"] + seen["red"] + seen["white"] + seen["other"];
  EXPECT_EQ(seen["other"], 0);
  EXPECT_GT(seen["green"], 0) << "the page before stayed while the large one loaded";
}

}  // namespace
}  // namespace vorlanta::testing
