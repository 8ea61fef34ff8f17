// SPDX-License-Identifier: MIT
#include "toolkit_text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "core/growing_buffer.h"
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
  // A CR or an LF comes from its own byte only: markup on one line has none to compact.
  const bool breaks = std::memchr(narrow.data(), '\r', narrow.size()) != nullptr ||
                      std::memchr(narrow.data(), '\n', narrow.size()) != nullptr;
  if (!breaks) return text;
  return CompactLineBreaks(std::move(text), kLoneCr, kLoneLf, false);
}

namespace {

// An ASCII unit that goes over as the byte it is: all but LF and NUL.
bool IsPlain(char16_t unit) { return unit < 0x80 && unit != u'\n' && unit != 0; }

bool IsDocumentBreak(char16_t unit) {
  switch (unit) {
    case 0xFDD0:  // the beginning and the end of a frame, which a plain box has no use for
    case 0xFDD1:
    case QChar::ParagraphSeparator:
    case QChar::LineSeparator: return true;
    default: return false;
  }
}

// The bytes of a held line break, or none for another unit.
std::string_view HeldBreak(char16_t unit, bool document) {
  if (unit == u'\n' || (document && IsDocumentBreak(unit))) return "\r\n";
  if (unit == kLoneCr) return "\r";
  if (unit == kLoneLf) return "\n";
  return {};
}

void Put(std::string_view bytes, GrowingBuffer& out) {
  if (bytes.empty()) return;
  std::memcpy(out.Room(bytes.size()), bytes.data(), bytes.size());
  out.Keep(bytes.size());
}

// Puts the plain units from `at` on, as bytes, at the end of `out`; returns where they end.
const char16_t* PutPlain(const char16_t* at, const char16_t* end, GrowingBuffer& out) {
  constexpr std::ptrdiff_t kStep = 4096;
  while (at < end && IsPlain(*at)) {
    const std::ptrdiff_t most = std::min(end - at, kStep);
    char* const put = out.Room(static_cast<std::size_t>(most));
    std::ptrdiff_t count = 0;
    while (count < most && IsPlain(at[count])) {
      put[count] = static_cast<char>(at[count]);
      ++count;
    }
    out.Keep(static_cast<std::size_t>(count));
    at += count;
  }
  return at;
}

// Puts the characters from `at` up to the next plain unit or line break through the code page;
// the NULs among them go first, so that the halves of a pair around one still pair.
const char16_t* PutOthers(const char16_t* at, const char16_t* end, bool document,
                          std::string& scratch, GrowingBuffer& out) {
  const char16_t* const start = at;
  bool nul = false;
  while (at < end && !IsPlain(*at) && HeldBreak(*at, document).empty()) nul |= *at++ == 0;
  std::u16string_view others(start, static_cast<std::size_t>(at - start));
  std::u16string kept;
  if (nul) {
    kept = others;
    std::erase(kept, u'\0');
    others = kept;
  }
  scratch.clear();
  narrow::AppendFromUtf16(others, scratch);
  Put(scratch, out);
  return at;
}

// Line breaks become CR LF, the held lone CR and LF themselves again, and NULs go; the rest goes
// into narrow bytes.
Text Narrowed(const QString& text, bool document) {
  const auto* at = reinterpret_cast<const char16_t*>(text.constData());
  const char16_t* const end = at + text.size();
  const auto units = static_cast<std::size_t>(text.size());
  GrowingBuffer out(units + units / 8 + 16);
  std::string scratch;
  while (at < end) {
    at = PutPlain(at, end, out);
    if (at == end) break;
    if (const std::string_view held = HeldBreak(*at, document); !held.empty()) {
      Put(held, out);
      ++at;
    } else {
      at = PutOthers(at, end, document, scratch, out);
    }
  }
  return out.Release();
}

}  // namespace

Text FromToolkitText(const QString& text) { return Narrowed(text, false); }

Text FromToolkitDocumentText(const QString& raw) { return Narrowed(raw, true); }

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
