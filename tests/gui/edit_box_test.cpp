// SPDX-License-Identifier: MIT
// The multi-line edit boxes as the user and the routines meet them: what a write gives back, what
// a paste through the clipboard puts in, what a copy takes out, and long lines laid out and edited.
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <functional>
#include <random>

#include "core/narrow_codec.h"
#include "platform/narrow_edit.h"
#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

QTextEdit* Box(ControlId id) { return qobject_cast<QTextEdit*>(WidgetOf(id)); }

void Paste(ControlId id, const QString& clipboard) {
  QGuiApplication::clipboard()->setText(clipboard);
  QWidget* box = WidgetOf(id);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

using EditBoxTest = WindowTest;

TEST_F(EditBoxTest, AWrittenTextReadsBackByteForByteBeforeAndAfterTheUserTypes) {
  const std::string cases[] = {
      "a\rb",                                      // a lone CR
      "a\nb",                                      // a lone LF
      "a\r\nb\r\n",                                // line breaks
      "\r",                                        // a lone CR alone
      "x\r\r\ny\n\r",                              // a CR before a line break, an LF before a CR
      Bytes(Narrow("发光\r文字 Glow")),            // a lone CR between Chinese and Latin
      Bytes(Narrow("表情😀与𠀀\r\n")),              // characters outside GBK
      Bytes(Narrow("a\u00a0b&\u00a0发\u00a0光")),  // no-break spaces stay what they are
      "",
  };
  for (const std::string& text : cases) {
    WriteText(ids::编辑框5, Text(text));  // the strength box: one line, written past its limit
    EXPECT_EQ(Bytes(ReadText(ids::编辑框5)), text);
  }
  for (const auto id : {ids::编辑框1, ids::编辑框6}) {
    for (const std::string& text : cases) {
      WriteText(id, Text(text));
      EXPECT_EQ(Bytes(ReadText(id)), text) << id;
      // A keystroke at the end: the box's content is converted afresh.
      QWidget* box = WidgetOf(id);
      box->setFocus();
      QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
      QTest::keyClick(box, Qt::Key_End);
      QTest::keyClicks(box, QStringLiteral("z"));
      EXPECT_EQ(Bytes(ReadText(id)), text + "z") << id;
    }
  }
}

// After a write the caret stands at the start, and what the user puts in there goes in in order,
// the caret moving along: typed, pasted or committed by an input method.
TEST_F(EditBoxTest, AfterAWriteWhatTheUserPutsInAtTheStartGoesInInOrder) {
  struct Way {
    const char* name;
    std::function<void(QWidget*)> put_in;  // puts in 发光 then a
  };
  const Way ways[] = {
      {"typed", [](QWidget* box) { TypeText(box, QString::fromUtf8("发光a")); }},
      {"pasted then typed",
       [](QWidget* box) {
         QGuiApplication::clipboard()->setText(QString::fromUtf8("发光"));
         QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
         QTest::keyClicks(box, QStringLiteral("a"));
       }},
      {"committed then typed",
       [](QWidget* box) {
         QInputMethodEvent commit;
         commit.setCommitString(QString::fromUtf8("发光"));
         QCoreApplication::sendEvent(box, &commit);
         QTest::keyClicks(box, QStringLiteral("a"));
       }},
  };
  for (const auto id : {ids::编辑框1, ids::编辑框6}) {
    for (const Way& way : ways) {
      WriteText(id, Narrow("文字 Glow\r\nend"));
      QWidget* box = WidgetOf(id);
      box->setFocus();
      way.put_in(box);
      EXPECT_EQ(Bytes(ReadText(id)), Bytes(Narrow("发光a文字 Glow\r\nend"))) << way.name << id;
      EXPECT_EQ(Box(id)->textCursor().position(), 3) << way.name << id;
    }
  }
}

TEST_F(EditBoxTest, ALoneCrStaysOutOfTheParagraphsOfTheMarkup) {
  WriteText(ids::编辑框1, Text("one\rtwo\r\nthree"));
  EXPECT_NE(CodeBoxText().find(">one\rtwo</P>three<TBODY>"), std::string::npos) << CodeBoxText();
  EXPECT_EQ(Box(ids::编辑框1)->document()->blockCount(), 2) << "one paragraph break only";
}

TEST_F(EditBoxTest, EachChangeByTheUserIsReadAsItIsNow) {
  WriteText(ids::编辑框1, Text("ab"));
  QWidget* input = WidgetOf(ids::编辑框1);
  input->setFocus();
  QTest::keyClick(input, Qt::Key_End);
  QTest::keyClicks(input, QStringLiteral("c"));
  EXPECT_NE(CodeBoxText().find(">abc<TBODY>"), std::string::npos);
  QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);  // undo
  EXPECT_NE(CodeBoxText().find(">ab<TBODY>"), std::string::npos);
  EXPECT_EQ(Bytes(ReadText(ids::编辑框1)), "ab");
}

TEST_F(EditBoxTest, APasteGoesInAsPlainTextInOneChange) {
  struct Case {
    QString clipboard;
    std::string read;
  };
  const Case cases[] = {
      {QString::fromUtf8("ab\0cd\0ef", 8), "abcdef"},  // NULs go, the rest stays
      {QStringLiteral("x\ry"), "x\ry"},                // a lone CR stays one
      {QStringLiteral("l1\nl2\r\nl3"), "l1\r\nl2\r\nl3"},
      {QStringLiteral("Hello 世界 😀!"), Bytes(Narrow("Hello 世界 😀!"))},
      {QStringLiteral("<b>bold</b> &amp;"), "<b>bold</b> &amp;"},
  };
  for (const Case& c : cases) {
    WriteText(ids::编辑框1, Text());
    const int before = Counts().regenerate;
    Paste(ids::编辑框1, c.clipboard);
    EXPECT_EQ(Bytes(ReadText(ids::编辑框1)), c.read);
    EXPECT_EQ(Counts().regenerate, before + 1) << "one TextChanged for the paste";
    QTest::keyClick(WidgetOf(ids::编辑框1), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Bytes(ReadText(ids::编辑框1)), "") << "the paste is undone in one step";
  }
  // Into the code box, whose changes run nothing.
  WriteText(ids::编辑框6, Text());
  const int before = Counts().regenerate;
  Paste(ids::编辑框6, QString::fromUtf8("1\0002", 3));
  EXPECT_EQ(CodeBoxText(), "12");
  EXPECT_EQ(Counts().regenerate, before);
}

TEST_F(EditBoxTest, ACopyTakesOutPlainTextWithItsLineBreaks) {
  WriteText(ids::编辑框6, Text(Bytes(Narrow("第一\r\nsecond\rthird"))));
  QTextEdit* code = Box(ids::编辑框6);
  code->setFocus();
  code->selectAll();
  QTest::keyClick(code, Qt::Key_C, Qt::ControlModifier);
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->text(), QStringLiteral("第一\nsecond\rthird"));
  EXPECT_FALSE(copied->hasHtml());
}

// Every line the box has laid out, as text.
QStringList LaidOutLines(QTextEdit* box) {
  QStringList lines;
  for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      lines << block.text().mid(layout->lineAt(i).textStart(), layout->lineAt(i).textLength());
    }
  }
  return lines;
}

TEST_F(EditBoxTest, LinesWrapAtWordsAndBreakWordsWiderThanTheBox) {
  QTextEdit* input = Box(ids::编辑框1);
  const QString words = QStringLiteral("glowing text draws the eye ").repeated(20);
  WriteText(ids::编辑框1, Text(words.toStdString()));
  input->viewport()->repaint();
  const QStringList lines = LaidOutLines(input);
  ASSERT_GT(lines.size(), 3);
  for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_TRUE(lines[i].endsWith(u' '))
        << "line " << i << " ends inside a word: " << lines[i].toStdString();
  }
  EXPECT_EQ(lines.join(QString()), words);

  const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz").repeated(20);
  WriteText(ids::编辑框1, Text(letters.toStdString()));
  input->viewport()->repaint();
  const QStringList broken = LaidOutLines(input);
  ASSERT_GT(broken.size(), 3);
  const int width = input->viewport()->width();
  for (qsizetype i = 0; i + 1 < broken.size(); ++i) {
    const int used = input->fontMetrics().horizontalAdvance(broken[i]);
    const int next = input->fontMetrics().horizontalAdvance(broken[i + 1].left(1));
    EXPECT_LE(used, width) << broken[i].toStdString();
    const int room = width - 2 * static_cast<int>(input->document()->documentMargin());
    EXPECT_GT(used + next + 2, room)  // two pixels for the rounding of whole-pixel advances
        << "line " << i << " could have taken one more letter";
  }
}

TEST_F(EditBoxTest, AParagraphOfManyLinesCanBeWalkedEditedSelectedAndCopied) {
  std::string letters(300000, 'q');
  for (std::size_t i = 0; i < letters.size(); i += 1000) letters[i] = ' ';
  WriteText(ids::编辑框1, Text(letters));
  QTextEdit* input = Box(ids::编辑框1);
  input->setFocus();
  QTest::keyClick(input, Qt::Key_Down);
  QTest::keyClick(input, Qt::Key_Down);
  EXPECT_GT(input->textCursor().position(), 0) << "the caret moved down a line";
  QTest::keyClicks(input, QStringLiteral("1"));
  QTest::keyClick(input, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(input, QStringLiteral("2"));
  QTest::keyClick(input, Qt::Key_Up);
  QTest::keyClick(input, Qt::Key_Home);
  QTest::keyClicks(input, QStringLiteral("3"));
  const std::string read = Bytes(ReadText(ids::编辑框1));
  ASSERT_EQ(read.size(), letters.size() + 3);
  EXPECT_EQ(read.back(), '2');
  EXPECT_NE(read.find('1'), std::string::npos);
  EXPECT_LT(read.find('1'), read.find('3'));
  input->selectAll();
  QTest::keyClick(input, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), read);
  // A click on the box's last visible line puts the caret on that line.
  const QRect view = input->viewport()->rect();
  const QPoint low(view.width() / 2, view.bottom() - 6);
  QTest::mouseClick(input->viewport(), Qt::LeftButton, {}, low);
  EXPECT_TRUE(input->cursorRect().contains(input->cursorRect().center().x(), low.y()))
      << "caret at y " << input->cursorRect().top() << " to " << input->cursorRect().bottom();
}

TEST_F(EditBoxTest, AClickInALongParagraphPutsTheCaretWhereItWasShown) {
  std::string words;
  while (words.size() < 400000) words += "glow&nbsp;text&nbsp;drawn</P>";
  WriteText(ids::编辑框6, Text(words));
  QTextEdit* code = Box(ids::编辑框6);
  code->viewport()->repaint();  // drawn before anything asks where the caret goes
  const QRect view = code->viewport()->rect();
  for (const int y : {view.bottom() - 6, view.top() + 20}) {
    const QPoint point(view.width() / 3, y);
    QTest::mouseClick(code->viewport(), Qt::LeftButton, {}, point);
    EXPECT_GT(code->textCursor().position(), 0);
    EXPECT_TRUE(code->cursorRect().top() <= y && y <= code->cursorRect().bottom())
        << "clicked at " << y << ", caret from " << code->cursorRect().top() << " to "
        << code->cursorRect().bottom();
  }
  QTest::keyClicks(code, QStringLiteral("#"));
  const std::string read = CodeBoxText();
  EXPECT_EQ(read.size(), words.size() + 1);
  EXPECT_NE(read.find('#'), std::string::npos);
}

// Several million characters in one paragraph: the caret is drawn, moved and scrolled to from
// pieces of the paragraph, as the toolkit's own moves would lay out and shape all of it.
TEST_F(EditBoxTest, AParagraphOfMillionsOfCharactersIsWalkedFromItsPieces) {
  QString words;
  while (words.size() < 5 * 1024 * 1024) words += QStringLiteral("glow 发光 text, ");
  QTextEdit* input = Box(ids::编辑框1);
  Paste(ids::编辑框1, words);
  const auto position = [&] { return input->textCursor().position(); };
  const auto length = static_cast<int>(words.size());
  ASSERT_EQ(position(), length);
  // Where the caret is drawn, as the input method is told: inside the box once it is in view.
  const auto caret_in_view = [&] {
    return input->rect().intersects(input->inputMethodQuery(Qt::ImCursorRectangle).toRect());
  };
  EXPECT_EQ(input->verticalScrollBar()->value(), input->verticalScrollBar()->maximum())
      << "the pasted end is in view";
  EXPECT_TRUE(caret_in_view());

  QTest::keyClick(input, Qt::Key_Home);
  const int line_start = position();
  EXPECT_LT(line_start, length);
  EXPECT_GT(line_start, length - 200) << "to the start of the last line";
  QTest::keyClick(input, Qt::Key_End);
  EXPECT_EQ(position(), length);
  QTest::keyClick(input, Qt::Key_Up);
  EXPECT_TRUE(caret_in_view());
  const int above = position();
  EXPECT_LT(above, line_start);
  EXPECT_GT(above, line_start - 200) << "one line up";
  QTest::keyClick(input, Qt::Key_Up);
  QTest::keyClick(input, Qt::Key_Down);
  EXPECT_EQ(position(), above) << "down again to where the caret came from";
  QTest::keyClick(input, Qt::Key_PageUp);
  EXPECT_LT(position(), above - 200) << "a page up";
  EXPECT_TRUE(caret_in_view());
  QTest::keyClick(input, Qt::Key_PageDown);
  EXPECT_EQ(position(), above) << "and down again";
  QTest::keyClick(input, Qt::Key_Left);
  EXPECT_EQ(position(), above - 1);
  QTest::keyClick(input, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(input, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(input->textCursor().selectedText(), words.mid(above - 1, 2));
  QTest::keyClick(input, Qt::Key_Left, Qt::ControlModifier);
  EXPECT_TRUE(words.mid(position(), 5) == u"glow " || words.mid(position(), 3) == u"发光 " ||
              words.mid(position(), 6) == u"text, ")
      << "a word's start: " << words.mid(position(), 8).toStdString();

  // Back at the top, the first lines are drawn again and a click lands on the second of them.
  QTest::keyClick(input, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(input->verticalScrollBar()->value(), 0);
  QTest::keyClick(input, Qt::Key_Down);
  const int second_line = position();
  EXPECT_GT(second_line, 0);
  EXPECT_LT(second_line, 200);
  input->viewport()->repaint();
  const int line_height = input->fontMetrics().height();
  const int margin = static_cast<int>(input->document()->documentMargin());
  QTest::mouseClick(input->viewport(), Qt::LeftButton, {},
                    QPoint(margin + 1, margin + line_height + line_height / 2));
  EXPECT_EQ(position(), second_line) << "the click and the move agree on the line";
  QTest::keyClicks(input, QStringLiteral("Z"));
  const std::string read = Bytes(ReadText(ids::编辑框1));
  const std::string before = narrow::FromUtf8(words.left(second_line).toStdString());
  EXPECT_EQ(read.substr(0, before.size() + 1), before + "Z");

  // What an input method commits at the end stays in view, and its candidates go by the caret.
  QTest::keyClick(input, Qt::Key_End, Qt::ControlModifier);
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("发光"));
  QCoreApplication::sendEvent(input, &commit);
  EXPECT_TRUE(Bytes(ReadText(ids::编辑框1)).ends_with(narrow::FromUtf8("发光")));
  EXPECT_EQ(input->verticalScrollBar()->value(), input->verticalScrollBar()->maximum());
  EXPECT_TRUE(caret_in_view());
  // A drag across the lines in view selects them and leaves the view where it is.
  ASSERT_GT(input->verticalScrollBar()->value(), 100000);
  const int scrolled = input->verticalScrollBar()->value();
  QTest::mousePress(input->viewport(), Qt::LeftButton, {}, QPoint(margin + 1, line_height));
  QMouseEvent drag(QEvent::MouseMove, QPointF(margin + 40, 4 * line_height),
                   input->viewport()->mapToGlobal(QPointF(margin + 40, 4 * line_height)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(input->viewport(), &drag);
  QTest::mouseRelease(input->viewport(), Qt::LeftButton, {}, QPoint(margin + 40, 4 * line_height));
  EXPECT_EQ(input->verticalScrollBar()->value(), scrolled);
  EXPECT_GT(input->textCursor().selectedText().size(), 2 * 10);
  EXPECT_TRUE(caret_in_view());

  // What was laid out before that change is still where it was.
  QTest::keyClick(input, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(input, Qt::Key_Down);
  EXPECT_EQ(position(), second_line);
}

// Typing, Backspace and Delete at the end of a pasted paragraph of millions of characters: each
// key changes the text once and rebuilds the code once, the typed run is one step to undo, and
// so is each erasure, as in any paragraph.
TEST_F(EditBoxTest, KeysAtTheEndOfAParagraphOfMillionsOfCharactersEditItAsAnywhere) {
  QString words;
  while (words.size() < 3 * 1024 * 1024) words += QStringLiteral("abc 发光 ");
  const std::string pasted = narrow::FromUtf8(words.toStdString());
  QTextEdit* input = Box(ids::编辑框1);
  Paste(ids::编辑框1, words);
  const auto ends_with = [&](const std::string& end) {
    const std::string read = Bytes(ReadText(ids::编辑框1));
    return read.size() == pasted.size() + end.size() && read.ends_with(end) &&
           read.compare(0, pasted.size(), pasted) == 0;
  };
  const auto code_ends_with = [](const std::string& end) {
    return CodeBoxText().ends_with(end + "<TBODY></TBODY></TABLE>");
  };
  const int rebuilt = Counts().regenerate;
  TypeText(input, QStringLiteral("xyz"));
  EXPECT_TRUE(ends_with("xyz"));
  EXPECT_TRUE(code_ends_with("xyz"));
  EXPECT_EQ(Counts().regenerate, rebuilt + 3) << "one rebuild a key";
  QTest::keyClick(input, Qt::Key_Backspace);
  EXPECT_TRUE(ends_with("xy"));
  QTest::keyClick(input, Qt::Key_Left);
  QTest::keyClick(input, Qt::Key_Delete);
  EXPECT_TRUE(ends_with("x"));
  EXPECT_TRUE(code_ends_with("x"));
  EXPECT_EQ(input->textCursor().position(), words.size() + 1);
  EXPECT_EQ(input->verticalScrollBar()->value(), input->verticalScrollBar()->maximum())
      << "the caret at the end stays in view";
  // The caret is drawn there, lit, while the box has the focus: whatever the blink of the
  // toolkit's own caret (half a second on, half off) would show now.
  for (int look = 0; look < 4; ++look) {
    QTest::qWait(300);
    const QRect caret = input->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QImage drawn = input->grab(caret.adjusted(-1, 0, 1, 0)).toImage();
    bool dark = false;
    for (int y = 0; y < drawn.height() && !dark; ++y) {
      for (int x = 0; x < drawn.width() && !dark; ++x) dark = qGray(drawn.pixel(x, y)) < 96;
    }
    EXPECT_TRUE(dark) << "look " << look << ": no caret at " << caret.x() << ", " << caret.y();
  }

  QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(ends_with("xy")) << "the delete undone";
  QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(ends_with("xyz")) << "the erasure undone";
  QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(ends_with("")) << "the typed run undone in one step";
  QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Bytes(ReadText(ids::编辑框1)), "") << "and the paste";
}

// A large text written over the one the box shows goes in where the two differ only, and the box
// then holds what a whole write of it holds, wherever the change falls: among characters of one,
// two and four bytes (the second and fourth of these are digits), pairs of UTF-16 halves, line
// breaks, lone CRs and LFs, characters the document takes for paragraph breaks, and bytes that are
// no character.
TEST_F(EditBoxTest, ALargeTextWrittenOverAnotherHoldsWhatAWholeWriteHolds) {
  const std::string pieces[] = {
      "a",
      "glow ",
      "&nbsp;",
      "\r\n",
      "\r",
      "\n",
      Bytes(Narrow("发光")),
      Bytes(Narrow("😀𠀀")),
      "\x81",
      "\x81\x30",
      "12",
      "\xA1",
      "</P>",
      "\xD7\xD6",
      "x",
      "\x81\x30\x81\x30",  // a four-byte character
      "\x90\x30\x81\x30",  // one beyond the first plane
      "\x94\x39\xFC\x36",  // another
      "\x84\x31\xA5\x30",  // a four-byte code past the end of the code page
      "\x81\x36\xA6\x36",  // U+2029, a paragraph break to the document
      "\x84\x30\xFA\x32",  // U+FDD0, a frame mark to the document
  };
  std::mt19937 random(11);
  const auto random_text = [&](std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += pieces[random() % std::size(pieces)];
    return text;
  };
  // What a box that has never shown a text holds once it is written.
  const auto written_whole = [](const std::string& text) {
    platform::NarrowMultiLineEdit whole;
    whole.setNarrowText(Text(text));
    return whole.document()->toRawText();
  };
  QTextEdit* box = Box(ids::编辑框6);
  int added = -1;
  QObject::connect(box->document(), &QTextDocument::contentsChange,
                   [&](int, int, int chars_added) { added = chars_added; });
  std::string text;
  for (int round = 0; round < 40; ++round) {
    text = random_text(70 * 1024);
    WriteText(ids::编辑框6, Text(text));
    for (int change = 0; change < 8; ++change) {
      const std::size_t at = random() % (text.size() + 1);
      const std::size_t taken = std::min<std::size_t>(random() % 12, text.size() - at);
      text.replace(at, taken, random_text(random() % 12));
      // What the user may have done in the box meanwhile: the first three have the text written
      // whole, the view scrolled away is put back at the top either way.
      box->setFocus();
      const int done = change;
      if (done == 1) QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);  // the caret moved
      if (done == 2) {  // a selection that ends at the start
        QTextCursor selection(box->document());
        selection.setPosition(50);
        selection.setPosition(0, QTextCursor::KeepAnchor);
        box->setTextCursor(selection);
      }
      if (done == 3) {  // a letter typed at the end, the box read (as a preview reads it)
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("x"));
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        static_cast<void>(ReadText(ids::编辑框6));
      }
      if (done == 4) box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
      WriteText(ids::编辑框6, Text(text));
      ASSERT_TRUE(box->document()->toRawText() == written_whole(text))
          << "round " << round << ", change " << change << " at " << at;
      if (done == 0 || done > 3) {
        EXPECT_LT(added, 200) << "only the change goes in";
      } else {
        EXPECT_GT(added, 1000) << "written whole after " << done;
      }
      EXPECT_EQ(box->textCursor().position(), 0);
      EXPECT_FALSE(box->textCursor().hasSelection());
      EXPECT_FALSE(box->document()->isUndoAvailable());
      EXPECT_EQ(box->verticalScrollBar()->value(), 0);
    }
  }
  // What the user then types goes in at the caret, before the rest.
  QTest::keyClicks(box, QStringLiteral("Z"));
  EXPECT_TRUE(box->document()->toRawText() == QStringLiteral("Z") + written_whole(text));

  // A box the user has changed is written whole, even where it reads back as the text to come: half
  // of a UTF-16 pair put in alone reads as a question mark, but it is not the one a write puts in.
  text = std::string(70 * 1024, 'a');
  WriteText(ids::编辑框6, Text(text));
  QTextCursor(box->document()).insertText(QString(QChar(0xD83D)));
  box->moveCursor(QTextCursor::Start);
  text = CodeBoxText() + "z";
  ASSERT_EQ(text.substr(0, 2), "?a");
  WriteText(ids::编辑框6, Text(text));
  EXPECT_TRUE(box->document()->toRawText() == written_whole(text));
}

}  // namespace
}  // namespace vorlanta::testing
