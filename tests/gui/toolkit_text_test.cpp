// SPDX-License-Identifier: MIT
// The toolkit's text back into narrow bytes, against its definition: every LF becomes CR LF, the
// held lone CR and LF themselves again, NULs go, and what is left goes through the code page as a
// whole; in a document's raw text its paragraph and line separators and frame marks are LFs first.
#include <QString>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "core/narrow_codec.h"
#include "platform/toolkit_text.h"

namespace vorlanta::testing {
namespace {

std::string Defined(const QString& text, bool document) {
  std::u16string units;
  for (const QChar c : text) {
    char16_t unit = c.unicode();
    if (document && (unit == 0xFDD0 || unit == 0xFDD1 || unit == QChar::ParagraphSeparator ||
                     unit == QChar::LineSeparator))
      unit = u'\n';
    switch (unit) {
      case u'\n': units += u"\r\n"; break;
      case platform::kLoneCr: units += u'\r'; break;
      case platform::kLoneLf: units += u'\n'; break;
      case 0: break;
      default: units += unit; break;
    }
  }
  return narrow::FromUtf16(units);
}

// Units of every kind that matters, among them surrogates that pair or do not, around NULs and
// line breaks; now and then a long run of plain letters.
TEST(ToolkitText, TextReadBackFromTheToolkitAgreesWithItsDefinition) {
  const char16_t alphabet[] = {u'a',
                               u' ',
                               u'\n',
                               u'\r',
                               0,
                               platform::kLoneCr,
                               platform::kLoneLf,
                               0xFDD0,
                               0xFDD1,
                               0x2029,
                               0x2028,
                               u'中',
                               0x00A0,
                               0xD83D,
                               0xDE00,
                               0xFFFD,
                               u'€',
                               0xE000,
                               u'Z',
                               u'&'};
  std::mt19937 random(5);
  for (int round = 0; round < 5000; ++round) {
    QString text;
    const int length = static_cast<int>(random() % 300);
    for (int i = 0; i < length; ++i) text += QChar(alphabet[random() % std::size(alphabet)]);
    if (round % 50 == 0) text.insert(text.size() / 2, QString(5000 + round, u'x'));
    for (const bool document : {false, true}) {
      const Text read =
          document ? platform::FromToolkitDocumentText(text) : platform::FromToolkitText(text);
      ASSERT_EQ(std::string(read.view()), Defined(text, document))
          << "round " << round << (document ? ", a document's text" : "");
    }
  }
}

}  // namespace
}  // namespace vorlanta::testing
