// SPDX-License-Identifier: MIT
// The captions fit their controls whatever the desktop's font and scale: the controls keep the
// places and sizes of the window definition, so their text must fit them. The scale is fixed once
// the application object exists, so each desktop runs this binary again as a child process.
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <cstdlib>

#include "forms/colour_palette.h"
#include "forms/palette_colours.h"
#include "platform/toolkit_text.h"
#include "tests/child_process.h"
#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

constexpr const char* kPointsVariable = "VORLANTA_TEST_DESKTOP_POINTS";

// Where a control draws its caption, by the style's own measures, in the widget's coordinates.
QRect CaptionArea(const QWidget* widget) {
  if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  }
  if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    option.state |= box->isChecked() ? QStyle::State_On : QStyle::State_Off;
    return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
  }
  const auto* label = qobject_cast<const QLabel*>(widget);
  const int margin = label->margin() + std::max(label->indent(), 0);
  return label->contentsRect().adjusted(margin, margin, -margin, -margin);
}

QString CaptionOf(const QWidget* widget) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  return qobject_cast<const QLabel*>(widget)->text();
}

// The rectangle of the dark pixels of a picture, right of the given column, in the coordinates of
// the picture's widget (the picture has the screen's scale).
QRectF InkOf(const QImage& image, qreal from_x = 0) {
  const qreal ratio = image.devicePixelRatio();
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = static_cast<int>(from_x * ratio); x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 96) ink |= QRect(x, y, 1, 1);
    }
  }
  return {ink.x() / ratio, ink.y() / ratio, ink.width() / ratio, ink.height() / ratio};
}

// The caption drawn alone, with room to spare, at the same scale and in the same font.
QImage FreeDrawing(const QString& caption, const QFont& font, qreal ratio) {
  const QSize room = QFontMetrics(font).size(0, caption) * 2 + QSize(20, 20);
  QImage image(room * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRect(QPoint(0, 0), room), Qt::AlignCenter, caption);
  return image;
}

class CaptionFitTest : public WindowTest {
 protected:
  void SetUp() override {
    desktop_font_ = QApplication::font();
    if (const char* points = std::getenv(kPointsVariable)) {
      QFont desktop = desktop_font_;
      desktop.setPointSize(std::atoi(points));
      QApplication::setFont(desktop);
    }
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    QApplication::setFont(desktop_font_);
  }

 private:
  QFont desktop_font_;
};

// A caption's text, in the font that its control draws with, fits the room that the style leaves
// for it, and its ink lies inside that room, as wide as the caption's ink drawn freely (a clipped
// caption loses its last glyphs).
void ExpectCaptionFits(QWidget* widget) {
  const QString caption = CaptionOf(widget);
  SCOPED_TRACE(caption.toStdString());
  const QRect area = CaptionArea(widget);
  const QFontMetrics metrics(widget->font());
  EXPECT_LE(metrics.horizontalAdvance(caption), area.width());
  EXPECT_LE(metrics.height(), area.height());
  EXPECT_TRUE(widget->rect().contains(area));
  if (caption.isEmpty()) return;

  const QImage drawn = widget->grab().toImage();
  const QRectF ink = InkOf(drawn, area.left());
  const QRectF free = InkOf(FreeDrawing(caption, widget->font(), drawn.devicePixelRatio()));
  EXPECT_GE(ink.left(), area.left());
  EXPECT_LE(ink.right(), area.left() + area.width());
  EXPECT_NEAR(ink.width(), free.width(), 1) << "every glyph is drawn whole";
}

// At whatever desktop font and scale this process has, every caption fits, in the window's own
// font.
TEST_F(CaptionFitTest, EveryCaptionFitsItsControl) {
  const ShownControl captioned[] = {ids::按钮1, ids::按钮2,   ids::按钮3,
                                    ids::按钮4, ids::选择框1, ids::标签1};
  for (const ShownControl control : captioned) {
    SCOPED_TRACE(::testing::Message() << control << " at " << QApplication::font().pointSize()
                                      << " pt, scale " << qgetenv("QT_SCALE_FACTOR").constData());
    ExpectCaptionFits(WidgetOf(control));
    EXPECT_EQ(WidgetOf(control)->font(), WidgetOf(control)->window()->font());
  }

  // The palette's own window draws its entries in the main window's font too.
  QWidget* picker = WidgetOf(ids::颜色选择器1);
  QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, picker->rect().center());
  auto* palette = qobject_cast<ColourPalette*>(QApplication::activePopupWidget());
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(QFontInfo(palette->font()).pixelSize(),
            QFontInfo(picker->window()->font()).pixelSize());
  EXPECT_LE(
      QFontMetrics(palette->font()).horizontalAdvance(platform::ToToolkitText(kOtherColoursEntry)),
      palette->EntryRect(ColourPalette::kOtherColours).width() - 4);
  palette->close();
}

// A caption too long for the window's font is drawn smaller, whole; a short one again in the
// window's font.
TEST_F(CaptionFitTest, OnlyACaptionThatWouldNotFitIsDrawnSmaller) {
  struct Case {
    const char* utf8;
    bool smaller;
  };
  const Case cases[] = {
      {"自动预览全部内容", true}, {"Auto preview", true}, {"自动预览", false}, {"", false}};
  QWidget* box = WidgetOf(ids::选择框1);
  for (const Case& caption : cases) {
    SCOPED_TRACE(caption.utf8);
    WriteProperty(kMainWindow, ids::选择框1, property::kCaption, property::kWholeProperty,
                  PropertyValue(Narrow(caption.utf8)));
    ExpectCaptionFits(box);
    EXPECT_EQ(QFontInfo(box->font()).pixelSize() < QFontInfo(box->window()->font()).pixelSize(),
              caption.smaller);
  }
}

// The desktop's font changed while the window is open leaves the window's fonts as they are.
TEST_F(CaptionFitTest, ADesktopFontChangedLaterLeavesTheWindowsFonts) {
  const QFont before = WidgetOf(ids::标签1)->font();
  QFont larger = QApplication::font();
  larger.setPointSize(14);
  QApplication::setFont(larger);
  QCoreApplication::processEvents();
  EXPECT_EQ(QFontInfo(WidgetOf(ids::标签1)->font()).pixelSize(), QFontInfo(before).pixelSize());
  ExpectCaptionFits(WidgetOf(ids::标签1));
  ExpectCaptionFits(WidgetOf(ids::选择框1));
}

struct Desktop {
  int points;
  const char* scale;
};

// The table of desktops: each runs the test above in a process of its own.
TEST(CaptionFitAtDesktopsTest, EveryCaptionFitsAtEachDesktopFontAndScale) {
  const Desktop desktops[] = {{9, "1"},    {11, "1"}, {12, "1"}, {9, "1.5"}, {11, "1.5"},
                              {12, "1.5"}, {9, "2"},  {11, "2"}, {12, "2"}};
  const std::string self = QCoreApplication::applicationFilePath().toStdString();
  for (const Desktop& desktop : desktops) {
    const ChildResult child =
        RunChild("/usr/bin/env",
                 {std::string(kPointsVariable) + "=" + std::to_string(desktop.points),
                  std::string("QT_SCALE_FACTOR=") + desktop.scale, "QT_QPA_PLATFORM=offscreen",
                  self, "--gtest_filter=CaptionFitTest.EveryCaptionFitsItsControl"});
    EXPECT_EQ(child.status, 0) << desktop.points << " pt, scale " << desktop.scale << ":\n"
                               << child.out;
    EXPECT_NE(child.out.find("[  PASSED  ] 1 test."), std::string::npos) << "the test ran";
  }
}

}  // namespace
}  // namespace vorlanta::testing
