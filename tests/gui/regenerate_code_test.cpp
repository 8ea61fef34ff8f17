// SPDX-License-Identifier: MIT
// The glow markup as the loaded window builds it from its own controls.
#include <QLineEdit>
#include <QTextEdit>

#include "codegen/glow_templates.h"
#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

// Expected code is spelled as head, colour, middle with the strength in it, converted input, then
// tail. The tests spell out what lies between these two constants.
const std::string kHead(glow::kHeadTemplate);
const std::string kTail(glow::kTailTemplate);

void SetColour(std::int32_t colour) {
  WriteProperty(kMainWindow, ids::颜色选择器1, property::kCurrentColour, property::kWholeProperty,
                colour);
}

using RegenerateCodeTest = WindowTest;

TEST_F(RegenerateCodeTest, WorkedExampleTypedIntoTheInputBox) {
  SetColour(255);  // setting the colour raises nothing
  EXPECT_EQ(Counts().regenerate, 0);
  // Colour and strength are set before the typing, so the rebuild after the last key sees both.
  WriteText(ids::编辑框5, Text("3"));
  QWidget* input = WidgetOf(ids::编辑框1);
  input->setFocus();
  QTest::keyClicks(input, QStringLiteral("Glow text"));
  QTest::keyClick(input, Qt::Key_Return);
  QTest::keyClicks(input, QStringLiteral("second line"));
  EXPECT_EQ(CodeBoxText(),
            kHead + "255, strength=3)\" width=287>Glow&nbsp;text</P>second&nbsp;line" + kTail);
}

// The colour reaches the code box through the text writes after it, since setting it starts no
// rebuild.
TEST_F(RegenerateCodeTest, EmptyInputGivesTheFrameAlone) {
  SetColour(255);
  WriteText(ids::编辑框5, Text("3"));
  WriteText(ids::编辑框1, Text());
  EXPECT_EQ(CodeBoxText(), kHead + "255, strength=3)\" width=287>" + kTail);
}

// Colour and strength are left at the window's starting values, 65280 and 1. The CR LF pair gives
// a single </P>, and the trailing space is kept as &nbsp;.
TEST_F(RegenerateCodeTest, ChineseInputBesideSpacesAndLineBreaks) {
  WriteText(ids::编辑框1, Narrow("发光 文字\r\n第二行 "));
  EXPECT_EQ(CodeBoxText(), kHead + "65280, strength=1)\" width=287>" +
                               Bytes(Narrow("发光&nbsp;文字</P>第二行&nbsp;")) + kTail);
}

TEST_F(RegenerateCodeTest, StrengthGoesInAsTypedAtEveryOneOfTheMiddle) {
  // The strength is not parsed as a number: a leading space survives, and an empty box leaves
  // nothing after the equals sign.
  const std::pair<const char*, const char*> cases[] = {
      {"10", "strength=10)"}, {" 3", "strength= 3)"}, {"", "strength=)"}};
  for (const auto& [strength, expected] : cases) {
    auto* box = qobject_cast<QLineEdit*>(WidgetOf(ids::编辑框5));
    box->setFocus();
    box->selectAll();
    // For the empty strength no key follows, so this deletion alone has to bring about the
    // rebuild.
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, QString::fromLatin1(strength));
    EXPECT_NE(CodeBoxText().find(expected), std::string::npos)
        << strength << " in " << CodeBoxText();
  }
  // Both 1s of "[1|1]" become 10, and the 1 inside an inserted 10 is not replaced again.
  WriteText(ids::编辑框3, Text("[1|1]"));  // the templates are read afresh on every run
  WriteText(ids::编辑框5, Text("10"));
  EXPECT_EQ(CodeBoxText(), kHead + "65280[10|10]" + kTail);
}

TEST_F(RegenerateCodeTest, CodeBoxEditedByHandIsReplacedWholeByTheNextRun) {
  auto* code = qobject_cast<QTextEdit*>(WidgetOf(ids::编辑框6));
  code->setFocus();
  QTest::keyClicks(code, QStringLiteral("hand"));
  EXPECT_EQ(Counts().regenerate, 0);
  // Comparing the whole text shows that nothing of "hand" is left.
  WriteText(ids::编辑框1, Text("a"));
  EXPECT_EQ(CodeBoxText(), kHead + "65280, strength=1)\" width=287>a" + kTail);
}

}  // namespace
}  // namespace vorlanta::testing
