// SPDX-License-Identifier: MIT
#include "toolkit_text.h"

#include <QByteArray>
#include <string>

#include "core/narrow_codec.h"

namespace vorlanta::platform {
namespace {

// The UTF-8 form of the two held noncharacters: EF B7 92 and EF B7 93.
constexpr unsigned char kHeldLead = 0xEF;
constexpr unsigned char kHeldMiddle = 0xB7;
constexpr unsigned char kHeldCrLast = 0x92;
constexpr unsigned char kHeldLfLast = 0x93;

// CR LF becomes LF and a lone CR `lone_cr`; a lone LF becomes `lone_lf`; NULs go when asked.
QString CompactLineBreaks(QString text, char16_t lone_cr, char16_t lone_lf, bool drop_nul) {
  const qsizetype size = text.size();
  QChar* chars = text.data();
  qsizetype kept = 0;
  for (qsizetype at = 0; at < size; ++at) {
    const char16_t c = chars[at].unicode();
    if (c == u'\r') {
      if (at + 1 < size && chars[at + 1].unicode() == u'\n') {
        ++at;
        chars[kept++] = u'\n';
      } else {
        chars[kept++] = lone_cr;
      }
    } else if (c == u'\n') {
      chars[kept++] = lone_lf;
    } else if (c != 0 || !drop_nul) {
      chars[kept++] = c;
    }
  }
  text.truncate(kept);
  return text;
}

}  // namespace

QString ToToolkitText(std::string_view narrow) {
  const std::string utf8 = narrow::ToUtf8(narrow);
  return CompactLineBreaks(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())),
                           kLoneCr, kLoneLf, false);
}

Text FromToolkitText(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.constData());
  const auto size = static_cast<std::size_t>(utf8.size());
  std::string out;
  out.reserve(size + static_cast<std::size_t>(text.count(u'\n')));
  for (std::size_t at = 0; at < size; ++at) {
    const unsigned char byte = bytes[at];
    if (byte == '\n') {
      out += "\r\n";
    } else if (byte == kHeldLead && at + 2 < size && bytes[at + 1] == kHeldMiddle &&
               (bytes[at + 2] == kHeldCrLast || bytes[at + 2] == kHeldLfLast)) {
      out += bytes[at + 2] == kHeldCrLast ? '\r' : '\n';
      at += 2;
    } else if (byte != 0) {
      out += static_cast<char>(byte);
    }
  }
  return Text(narrow::FromUtf8(out));
}

QString FromForeignText(const QString& text) {
  return CompactLineBreaks(text, kLoneCr, u'\n', true);
}

QString ToForeignText(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    switch (c.unicode()) {
      case QChar::ParagraphSeparator:
      case QChar::LineSeparator: c = u'\n'; break;
      case QChar::Nbsp: c = u' '; break;
      case kLoneCr: c = u'\r'; break;
      case kLoneLf: c = u'\n'; break;
      default: break;
    }
  }
  return out;
}

}  // namespace vorlanta::platform
