// SPDX-License-Identifier: MIT
// The toolkit's text and the program's narrow bytes, both ways, against their definitions: an edit
// box gives back every character it was given, the ones its document takes for its own among
// them; every LF becomes CR LF, NULs go, and what is left goes through the code page as a whole.
#include <QString>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "core/narrow_codec.h"
#include "platform/toolkit_text.h"

namespace vorlanta::testing {
namespace {

bool IsHigh(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }

// The character a unit holds as a mark of an edit box, or 0: only where it follows no high half.
char16_t HeldBy(const QString& text, qsizetype at) {
  if (at > 0 && IsHigh(text[at - 1].unicode())) return 0;
  for (const platform::HeldCharacter& held : platform::kHeldCharacters) {
    if (held.mark == text[at].unicode()) return held.character;
  }
  return 0;
}

std::string Defined(const QString& text, bool editor) {
  std::u16string units;
  for (qsizetype at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at].unicode();
    const bool document_break = unit == 0xFDD0 || unit == 0xFDD1 ||
                                unit == QChar::ParagraphSeparator || unit == QChar::LineSeparator;
    if (unit == u'\n' || (editor && document_break)) {
      units += u"\r\n";
    } else if (const char16_t held = editor ? HeldBy(text, at) : 0) {
      units += held;
    } else if (unit != 0) {
      units += unit;
    }
  }
  return narrow::FromUtf16(units);
}

// Units of every kind that matters, among them surrogates that pair or do not, low halves that
// are the values of marks and follow a high half or none, around NULs and line breaks; now and
// then a long run of plain letters.
TEST(ToolkitText, TextReadBackFromTheToolkitAgreesWithItsDefinition) {
  std::u16string alphabet = {u'a',   u' ',   u'\n',  u'\r',  0,      0xFDD0, 0xFDD1,
                             0xFDD2, 0xFDD3, 0x2029, 0x2028, u'中',  0x00A0, 0xD83D,
                             0xDE00, 0xD800, 0xFFFD, u'€',   0xE000, u'Z',   u'&'};
  for (const platform::HeldCharacter& held : platform::kHeldCharacters) alphabet += held.mark;
  std::mt19937 random(5);
  for (int round = 0; round < 5000; ++round) {
    QString text;
    const int length = static_cast<int>(random() % 300);
    for (int i = 0; i < length; ++i) text += QChar(alphabet[random() % alphabet.size()]);
    if (round % 50 == 0) text.insert(text.size() / 2, QString(5000 + round, u'x'));
    for (const bool editor : {false, true}) {
      const Text read = editor ? platform::FromEditorText(text) : platform::FromToolkitText(text);
      ASSERT_EQ(std::string(read.view()), Defined(text, editor))
          << "round " << round << (editor ? ", an edit box's text" : "");
    }
  }
}

// Narrow texts made of characters the document keeps and of those it would take for its own
// (line breaks, lone CRs and LFs, U+2028, U+2029, U+FDD0, U+FDD1), of noncharacters it keeps, and
// of characters beyond the first plane whose second UTF-16 half has a mark's value.
std::string RandomNarrowText(std::mt19937& random) {
  static const std::string pieces[] = {
      "a",
      " ",
      "\r\n",
      "\r",
      "\n",
      narrow::FromUtf8("发光"),
      narrow::FromUtf8("\u2028"),
      narrow::FromUtf8("\u2029"),
      narrow::FromUtf8("\uFDD0"),
      narrow::FromUtf8("\uFDD1"),
      narrow::FromUtf8("\uFDD2"),
      narrow::FromUtf8("\uFDEF"),
      narrow::FromUtf8("\U0001000A"),  // its second half is the value of the lone LF's mark
      narrow::FromUtf8("\U0001000D"),
      narrow::FromUtf8("\U00010028"),
      narrow::FromUtf8("\U000100D0"),
      narrow::FromUtf8("𠀋"),
      narrow::FromUtf8("\u00A0"),
  };
  std::string text;
  const int count = static_cast<int>(random() % 40);
  for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
  return text;
}

// What an edit box is given holds no unit its document would take for a break of its own but the
// LF of each line break, and it reads back byte for byte.
TEST(ToolkitText, EveryCharacterGivenToAnEditBoxComesBackAsItWas) {
  std::mt19937 random(17);
  for (int round = 0; round < 5000; ++round) {
    const std::string text = RandomNarrowText(random);
    const QString held = platform::ToEditorText(text);
    qsizetype line_feeds = 0;
    for (const QChar unit : held) {
      ASSERT_TRUE(unit != u'\r' && unit != QChar::ParagraphSeparator &&
                  unit != QChar::LineSeparator && unit.unicode() != 0xFDD0 &&
                  unit.unicode() != 0xFDD1)
          << "round " << round << ": U+" << std::hex << static_cast<int>(unit.unicode());
      line_feeds += unit == u'\n' ? 1 : 0;
    }
    std::size_t line_breaks = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos;
         at = text.find("\r\n", at + 2))
      ++line_breaks;
    EXPECT_EQ(static_cast<std::size_t>(line_feeds), line_breaks) << "round " << round;
    ASSERT_EQ(std::string(platform::FromEditorText(held).view()), text) << "round " << round;
    EXPECT_EQ(held.size(), platform::ToToolkitText(text).size()) << "round " << round;
  }
}

// What another program hands over comes back out of a box as it was, its line breaks as LF; a
// surrogate that is no half of a pair is no mark once in the box.
TEST(ToolkitText, TextFromAnotherProgramGoesBackOutAsItCame) {
  std::mt19937 random(23);
  for (int round = 0; round < 2000; ++round) {
    const std::string text = RandomNarrowText(random);
    std::string utf8 = narrow::ToUtf8(text);
    QString foreign = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    while (foreign.contains(QStringLiteral("\r\n"))) {
      foreign.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));  // as another program has it
    }
    EXPECT_EQ(platform::ToForeignText(platform::FromForeignText(foreign)), foreign)
        << "round " << round;
  }
  const QString lone = QString(QChar(0xDC0A)) + QChar(u'x') + QChar(0xDC0D);
  EXPECT_EQ(std::string(platform::FromEditorText(platform::FromForeignText(lone)).view()),
            narrow::FromUtf8("\uFFFDx\uFFFD"));
}

}  // namespace
}  // namespace vorlanta::testing
