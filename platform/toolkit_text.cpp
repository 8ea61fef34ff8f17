// SPDX-License-Identifier: MIT
#include "toolkit_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "core/growing_buffer.h"
#include "core/narrow_codec.h"

namespace vorlanta::platform {
namespace {

bool IsHigh(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLow(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// The mark that holds `character` in a box; 0 for a character that is held as itself.
char16_t MarkOf(char16_t character) {
  for (const HeldCharacter& held : kHeldCharacters) {
    if (held.character == character) return held.mark;
  }
  return 0;
}

// The character that the unit at `at` holds where it is a mark (a mark's value that follows no
// high surrogate: after one, it is the second half of a pair); 0 elsewhere.
char16_t HeldBy(const char16_t* at, const char16_t* begin) {
  if (!IsLow(*at) || (at > begin && IsHigh(at[-1]))) return 0;
  for (const HeldCharacter& held : kHeldCharacters) {
    if (held.mark == *at) return held.character;
  }
  return 0;
}

// The document's own line breaks, besides LF: its paragraph and line separators and the beginning
// and the end of a frame, which a plain box has no use for.
bool IsDocumentBreak(char16_t unit) {
  switch (unit) {
    case 0xFDD0:
    case 0xFDD1:
    case QChar::ParagraphSeparator:
    case QChar::LineSeparator: return true;
    default: return false;
  }
}

// The narrow bytes of each held character.
std::string_view NarrowOfHeld(char16_t character) {
  static const auto narrow = [] {
    std::array<std::string, std::size(kHeldCharacters)> bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      bytes[i] = narrow::FromUtf16(std::u16string_view(&kHeldCharacters[i].character, 1));
    }
    return bytes;
  }();
  for (std::size_t i = 0; i < narrow.size(); ++i) {
    if (kHeldCharacters[i].character == character) return narrow[i];
  }
  return {};
}

QString FromNarrow(std::string_view narrow) {
  QString text(static_cast<qsizetype>(narrow.size()), Qt::Uninitialized);
  const std::size_t units = narrow::ToUtf16(narrow, reinterpret_cast<char16_t*>(text.data()));
  text.truncate(static_cast<qsizetype>(units));
  return text;
}

// Rewrites `text` unit by unit, in place: `one` gives what becomes of each unit, or 0 where it
// goes; a CR LF is one LF. The text only ever shrinks.
template <typename Rewrite>
QString Rewritten(QString text, Rewrite one) {
  const qsizetype size = text.size();
  char16_t* const units = reinterpret_cast<char16_t*>(text.data());
  qsizetype kept = 0;
  for (qsizetype at = 0; at < size; ++at) {
    char16_t unit = units[at];
    if (unit == u'\r' && at + 1 < size && units[at + 1] == u'\n') {
      ++at;
      unit = u'\n';
    } else {
      unit = one(units, at, size);
    }
    if (unit != 0) units[kept++] = unit;
  }
  text.truncate(kept);
  return text;
}

}  // namespace

QString ToToolkitText(std::string_view narrow) {
  QString text = FromNarrow(narrow);
  if (std::memchr(narrow.data(), '\r', narrow.size()) == nullptr) return text;
  return Rewritten(std::move(text),
                   [](const char16_t* units, qsizetype at, qsizetype) { return units[at]; });
}

QString ToEditorText(std::string_view narrow) {
  return Rewritten(FromNarrow(narrow), [](const char16_t* units, qsizetype at, qsizetype) {
    const char16_t mark = MarkOf(units[at]);
    return mark != 0 ? mark : units[at];
  });
}

namespace {

// The bytes that the unit at `at` stands for on its own: a line break, or the character a mark
// holds; none for a unit that goes through the code page.
// Most units stand for nothing on their own: all but a line feed, U+2028 and U+2029, U+FDD0 and
// U+FDD1, and a low half (which may be a mark).
inline bool MayStandApart(char16_t unit) {
  return unit == u'\n' || (unit & 0xFFFE) == 0x2028 || (unit & 0xFFFE) == 0xFDD0 ||
         (unit & 0xFC00) == 0xDC00;
}

std::string_view OwnBytes(const char16_t* at, const char16_t* begin, bool editor) {
  const char16_t unit = *at;
  if (!MayStandApart(unit)) return {};
  if (unit == u'\n' || (editor && IsDocumentBreak(unit))) return "\r\n";
  if (!editor) return {};
  if (const char16_t held = HeldBy(at, begin)) return NarrowOfHeld(held);
  return {};
}

void Put(std::string_view bytes, GrowingBuffer& out) {
  if (bytes.empty()) return;
  std::memcpy(out.Room(bytes.size()), bytes.data(), bytes.size());
  out.Keep(bytes.size());
}

// An ASCII unit that goes over as the byte it is: all but LF and NUL.
bool IsPlain(char16_t unit) { return unit < 0x80 && unit != u'\n' && unit != 0; }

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

// Puts the units from `at` up to the next one of its own (or a piece's end) through the code page,
// a piece at a time; the NULs among them go first, so that the halves of a pair around one still
// pair. Returns where they end.
const char16_t* PutThroughCodePage(const char16_t* at, const char16_t* begin, const char16_t* end,
                                   bool editor, std::string& scratch, GrowingBuffer& out) {
  constexpr std::ptrdiff_t kPiece = std::ptrdiff_t{64} * 1024;
  const char16_t* const most = at + std::min(end - at, kPiece);
  const char16_t* stop = at;
  for (;;) {
    while (stop < most && !MayStandApart(*stop)) ++stop;
    if (stop == most || !OwnBytes(stop, begin, editor).empty()) break;
    ++stop;
  }
  const bool nul = std::find(at, stop, u'\0') != stop;
  // A piece that ends between the halves of a pair takes the second one too.
  if (stop == most && stop < end && (stop[-1] & 0xFC00) == 0xD800 && (*stop & 0xFC00) == 0xDC00) {
    ++stop;
  }
  std::u16string_view units(at, static_cast<std::size_t>(stop - at));
  std::u16string kept;
  if (nul) {
    kept = units;
    std::erase(kept, u'\0');
    units = kept;
  }
  scratch.clear();
  narrow::AppendFromUtf16(units, scratch);
  Put(scratch, out);
  return stop;
}

// Line breaks become CR LF, NULs go, and in an editor's text the marks become what they hold; the
// rest goes into narrow bytes.
Text Narrowed(const QString& text, bool editor) {
  const auto* const begin = reinterpret_cast<const char16_t*>(text.constData());
  const char16_t* const end = begin + text.size();
  const auto units = static_cast<std::size_t>(text.size());
  GrowingBuffer out(units + units / 8 + 16);
  std::string scratch;
  const char16_t* at = begin;
  while (at < end) {
    at = PutPlain(at, end, out);  // ASCII prose, line by line, straight in
    if (at == end) break;
    if (const std::string_view own = OwnBytes(at, begin, editor); !own.empty()) {
      Put(own, out);
      ++at;
    } else {
      at = PutThroughCodePage(at, begin, end, editor, scratch, out);
    }
  }
  return out.Release();
}

}  // namespace

Text FromToolkitText(const QString& text) { return Narrowed(text, false); }

Text FromEditorText(const QString& text) { return Narrowed(text, true); }

QString FromForeignText(const QString& text) {
  return Rewritten(text, [](const char16_t* units, qsizetype at, qsizetype size) -> char16_t {
    const char16_t unit = units[at];
    if (unit == 0) return 0;
    if (unit == u'\n') return unit;  // a line break
    if (IsHigh(unit)) return at + 1 < size && IsLow(units[at + 1]) ? unit : u'\xFFFD';
    if (IsLow(unit)) return at > 0 && IsHigh(units[at - 1]) ? unit : u'\xFFFD';
    const char16_t mark = MarkOf(unit);
    return mark != 0 ? mark : unit;
  });
}

QString ToForeignText(const QString& text) {
  QString out = text;
  const auto* const begin = reinterpret_cast<const char16_t*>(text.constData());
  char16_t* const units = reinterpret_cast<char16_t*>(out.data());
  for (qsizetype at = 0; at < text.size(); ++at) {
    if (IsDocumentBreak(begin[at])) {
      units[at] = u'\n';
    } else if (const char16_t held = HeldBy(begin + at, begin)) {
      units[at] = held;
    }
  }
  return out;
}

}  // namespace vorlanta::platform
