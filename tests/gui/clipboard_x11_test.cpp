// SPDX-License-Identifier: MIT
// The copied code as another program reads it from the X server's clipboard: exactly the code
// box's text, line breaks included (as LF), as plain text alone, also once our window has lost the
// focus. Needs a real X server (the tests run under Xvfb) and xclip.
#include <QProcess>
#include <QStandardPaths>

#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

// Runs xclip as a separate process while our event loop keeps serving the clipboard.
QByteArray ReadClipboardFromAnotherProgram(const QStringList& extra = {}) {
  QProcess xclip;
  xclip.start(
      QStringLiteral("xclip"),
      QStringList{QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")} +
          extra);
  for (int i = 0; i < 2000 && xclip.state() != QProcess::NotRunning; ++i) QTest::qWait(5);
  EXPECT_EQ(xclip.exitCode(), 0) << xclip.readAllStandardError().toStdString();
  return xclip.readAllStandardOutput();
}

// The text as other programs get it: UTF-8, each CR LF line break as one LF.
std::string Utf8WithLf(const Text& narrow_text) {
  std::string text = narrow::ToUtf8(narrow_text.view());
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.erase(at, 1);
  }
  return text;
}

class ClipboardTest : public WindowTest {
 protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty()) {
      GTEST_SKIP() << "xclip is not installed";
    }
    WindowTest::SetUp();
  }
};

TEST_F(ClipboardTest, AnotherProgramReadsExactlyTheCodeBoxText) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"the blurb right after start", [] {}},
      {"markup of mixed text",
       [] { WriteText(ids::编辑框1, Narrow("Glow 世界, café & <b>bold</b> 😀\r\nnext line")); }},
      {"an empty code box", [] { WriteText(ids::编辑框6, Text()); }},
  };
  for (const Case& c : cases) {
    c.prepare();
    QTest::mouseClick(WidgetOf(ids::按钮3), Qt::LeftButton);
    const QByteArray read = ReadClipboardFromAnotherProgram();
    EXPECT_EQ(read.toStdString(), Utf8WithLf(ReadText(ids::编辑框6))) << c.name;
    const QByteArray targets =
        ReadClipboardFromAnotherProgram({QStringLiteral("-t"), QStringLiteral("TARGETS")});
    EXPECT_TRUE(targets.contains("UTF8_STRING")) << c.name << ": " << targets.toStdString();
    EXPECT_FALSE(targets.contains("text/html")) << c.name << ": " << targets.toStdString();
    EXPECT_FALSE(targets.contains("image/")) << c.name << ": " << targets.toStdString();
  }
}

TEST_F(ClipboardTest, TheTextStaysAfterOurWindowHasLostTheFocus) {
  QTest::mouseClick(WidgetOf(ids::按钮3), Qt::LeftButton);
  QWidget other;
  other.setWindowTitle(QStringLiteral("another window"));
  other.resize(200, 100);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_FALSE(WidgetOf(ids::按钮3)->window()->isActiveWindow());
  const QByteArray read = ReadClipboardFromAnotherProgram();
  EXPECT_EQ(read.toStdString(), Utf8WithLf(ReadText(ids::编辑框6)));
  EXPECT_TRUE(read.startsWith("\n Vorlanta")) << "line breaks as LF";
}

// A box's own copy (Ctrl+A, Ctrl+C) gives another program the characters as the box holds them:
// a no-break space stays one (C2 A0), as it does through 复制代码.
TEST_F(ClipboardTest, ABoxsOwnCopyKeepsANoBreakSpace) {
  for (const auto id : {ids::编辑框1, ids::编辑框6}) {
    WriteText(id, Text());
    QWidget* box = WidgetOf(id);
    box->setFocus();
    TypeText(box, QString::fromUtf8("x\u00A0y 发\u00A0光"));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ReadClipboardFromAnotherProgram().toStdString(), "x\xC2\xA0y 发\xC2\xA0光")
        << ShownControl(id);
  }
}

}  // namespace
}  // namespace vorlanta::testing
