// SPDX-License-Identifier: MIT
// The window and the headless generator give the same bytes for the same typed text.
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>

#include "codegen/glow_templates.h"
#include "tests/child_process.h"
#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

const std::string kTool = VORLANTA_MARKUP_TOOL;

void ReplaceStrength(const QString& strength) {
  auto* box = qobject_cast<QLineEdit*>(WidgetOf(ids::编辑框5));
  box->setFocus();
  // Selecting all and deleting first matters for an empty strength: keyClicks then types nothing,
  // and the box must not keep the previous sample's value.
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, strength);
}

struct Sample {
  const char* name;
  std::string text;  // UTF-8, LF line breaks
  std::int32_t colour;
  // Text as typed, not a number, so it can be empty.
  const char* strength;
};

const Sample kSamples[] = {
    {"Chinese beside Latin and symbols", "发光 Glow ©€ <b>&</b>\n第二行：「好」 ", 255, "3"},
    {"two lines with spaces", "Glow text\nsecond  line", glow::kDefaultColour, "1"},
    {"outside GBK", "😀 and 𠀀", 16711680, "10"},
    {"empty lines and a break at the end", "a\n\nb\n", 0, ""},
};

using MarkupToolAgreementTest = WindowTest;

TEST_F(MarkupToolAgreementTest, CodeBoxAndPageFileHoldTheGeneratorsNarrowOutput) {
  for (const Sample& sample : kSamples) {
    SCOPED_TRACE(sample.name);
    WriteText(ids::编辑框1, Text());
    WriteProperty(kMainWindow, ids::颜色选择器1, property::kCurrentColour, property::kWholeProperty,
                  sample.colour);
    ReplaceStrength(QString::fromLatin1(sample.strength));
    QWidget* input = WidgetOf(ids::编辑框1);
    input->setFocus();
    TypeText(input, QString::fromStdString(sample.text));

    const ChildResult tool = RunChild(
        kTool,
        {"--narrow", "--colour", std::to_string(sample.colour), "--strength", sample.strength},
        sample.text);
    ASSERT_EQ(tool.status, 0) << tool.err;
    EXPECT_EQ(CodeBoxText(), tool.out);
    EXPECT_EQ(ReadFile(PagePath()), tool.out) << "the page file the preview shows";
  }
}

// Pasted text keeps every character, also those that the box's document takes for breaks of its
// own (its frame marks U+FDD0 and U+FDD1, the separators U+2028 and U+2029) and the noncharacters
// beside them: the code box and the page hold what the generator gives for the same text, and the
// input box's own copy gives back what was pasted.
TEST_F(MarkupToolAgreementTest, APastedTextKeepsEveryCharacterItHolds) {
  const std::string pasted[] = {
      "a\uFDD0b\uFDD1c\uFDD2d\uFDD3e", "发光\u2028文字\u2029Glow\uFFFE \uFDEF\nnext\rline",
      "\U0001000A\U0001000D 𠀋\u00A0end",  // second halves with the values of the box's marks
  };
  for (const std::string& text : pasted) {
    SCOPED_TRACE(text);
    WriteText(ids::编辑框1, Text());
    const QString clipboard = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QGuiApplication::clipboard()->setText(clipboard);
    QWidget* input = WidgetOf(ids::编辑框1);
    input->setFocus();
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);

    const ChildResult tool = RunChild(kTool, {"--narrow"}, text);
    ASSERT_EQ(tool.status, 0) << tool.err;
    EXPECT_EQ(CodeBoxText(), tool.out);
    EXPECT_EQ(ReadFile(PagePath()), tool.out) << "the page file the preview shows";

    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(input, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdU16String(), clipboard.toStdU16String());
  }
}

}  // namespace
}  // namespace vorlanta::testing
