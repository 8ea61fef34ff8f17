// SPDX-License-Identifier: MIT
#include "toolkit_text.h"

#include <string>
#include <utility>

#include "core/narrow_codec.h"

namespace vorlanta::platform {
namespace {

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
  QString text(static_cast<qsizetype>(narrow.size()), Qt::Uninitialized);
  const std::size_t units = narrow::ToUtf16(narrow, reinterpret_cast<char16_t*>(text.data()));
  text.truncate(static_cast<qsizetype>(units));
  return CompactLineBreaks(std::move(text), kLoneCr, kLoneLf, false);
}

// Line breaks become CR LF, the held lone CR and LF themselves again, and NULs go, before the
// whole goes into narrow bytes.
Text FromToolkitText(const QString& text) {
  const auto* chars = reinterpret_cast<const char16_t*>(text.constData());
  const auto size = static_cast<std::size_t>(text.size());
  std::u16string units(size + static_cast<std::size_t>(text.count(u'\n')), u'\0');
  std::size_t put = 0;
  for (std::size_t at = 0; at < size; ++at) {
    const char16_t c = chars[at];
    switch (c) {
      case u'\n':
        units[put++] = u'\r';
        units[put++] = u'\n';
        break;
      case kLoneCr: units[put++] = u'\r'; break;
      case kLoneLf: units[put++] = u'\n'; break;
      case 0: break;
      default: units[put++] = c; break;
    }
  }
  return Text(narrow::FromUtf16(std::u16string_view(units.data(), put)));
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
