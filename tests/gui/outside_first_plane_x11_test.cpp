// SPDX-License-Identifier: MIT
// CJK ideographs beyond the first plane are drawn as glyphs, not as the box of a missing
// character, in the input box, the code box and the preview, as the X server shows them.
// Needs a real X server (the tests run under Xvfb).
#include <QKeyEvent>
#include <QScreen>
#include <QSignalSpy>
#include <filesystem>

#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

// The text that the user types, with the character under test between Latin and Chinese.
QString Typed(const QString& character) { return QStringLiteral("Ab ") + character + u'中'; }

// The window as the X server holds it, once two pictures in a row agree.
QImage WindowOnServer() {
  QWidget* window = WidgetOf(ids::编辑框1)->window();
  QScreen* screen = window->screen();
  QImage image = screen->grabWindow(window->winId()).toImage();
  for (int tries = 0; tries < 60; ++tries) {
    QTest::qWait(150);
    const QImage next = screen->grabWindow(window->winId()).toImage();
    const bool settled = next == image;
    image = next;
    if (settled && tries >= 2) break;
  }
  return image;
}

// What the window shows once the user has typed the text into the input box and the preview has
// shown what the code box then holds. The focus then leaves the box, so no caret blinks in it.
QImage AfterTyping(const QString& text) {
  WriteText(ids::编辑框1, Text(""));
  QSignalSpy shown(HtmlView(), &HtmlViewControl::shown);
  QWidget* input = WidgetOf(ids::编辑框1);
  input->setFocus();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
  QApplication::sendEvent(input, &press);
  for (int tries = 0; shown.count() == 0 && tries < 120; ++tries) shown.wait(250);
  EXPECT_GT(shown.count(), 0) << "the preview showed the typed text";
  WidgetOf(ids::按钮1)->setFocus();
  return WindowOnServer();
}

// The part of the window's picture that a control covers.
QImage PartOf(const QImage& window, ShownControl control) {
  const QWidget* widget = WidgetOf(control);
  const qreal ratio = window.devicePixelRatio();
  const QRect place(widget->mapTo(widget->window(), QPoint(0, 0)) * ratio, widget->size() * ratio);
  return window.copy(place);
}

int DifferingPixels(const QImage& one, const QImage& other) {
  if (one.size() != other.size()) return one.width() * one.height();
  int count = 0;
  for (int y = 0; y < one.height(); ++y) {
    for (int x = 0; x < one.width(); ++x) count += one.pixel(x, y) != other.pixel(x, y) ? 1 : 0;
  }
  return count;
}

using OutsideFirstPlaneTest = XServerWindowTest;

// Two ideographs that no installed font has (of Extension G) are drawn as the same box; each
// ideograph of Extension B is drawn otherwise, and unlike the other, as is one of the first plane.
TEST_F(OutsideFirstPlaneTest, ExtensionBIdeographsAreDrawnAsGlyphsInTheBoxesAndThePreview) {
  const QString missing = QString::fromUcs4(U"\U00030000");
  const QString other_missing = QString::fromUcs4(U"\U0003000B");
  const QString first_plane = QStringLiteral("字");
  const QString ideograph = QString::fromUcs4(U"\U0002000B");        // 𠀋
  const QString other_ideograph = QString::fromUcs4(U"\U00020000");  // 𠀀

  const QImage box = AfterTyping(Typed(missing));
  const QImage other_box = AfterTyping(Typed(other_missing));
  const QImage plain = AfterTyping(Typed(first_plane));
  const QImage other_glyph = AfterTyping(Typed(other_ideograph));
  const QImage glyph = AfterTyping(Typed(ideograph));
  const std::string held = Bytes(ReadText(ids::编辑框1));
  EXPECT_NE(held.find("\x95\x32\x83\x37"), std::string::npos)  // 𠀋
      << "the typed ideograph is held as its four GB18030 bytes";
  std::filesystem::create_directories(VORLANTA_X11_ARTEFACTS);
  EXPECT_TRUE(glyph.save(QStringLiteral(VORLANTA_X11_ARTEFACTS "/outside-first-plane.png")));

  const ShownControl places[] = {ids::编辑框1, ids::编辑框6, ids::超文本浏览框1};
  for (const ShownControl place : places) {
    SCOPED_TRACE(::testing::Message() << place);
    const QImage box_part = PartOf(box, place);
    EXPECT_EQ(DifferingPixels(box_part, PartOf(other_box, place)), 0)
        << "characters that no font has are drawn alike";
    EXPECT_GT(DifferingPixels(PartOf(plain, place), box_part), 20) << "a real glyph is told apart";
    EXPECT_GT(DifferingPixels(PartOf(glyph, place), box_part), 20) << "𠀋 is not a box";
    EXPECT_GT(DifferingPixels(PartOf(other_glyph, place), box_part), 20) << "𠀀 is not a box";
    EXPECT_GT(DifferingPixels(PartOf(glyph, place), PartOf(other_glyph, place)), 20)
        << "𠀋 and 𠀀 are drawn each as itself";
  }
}

}  // namespace
}  // namespace vorlanta::testing
