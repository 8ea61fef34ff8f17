// SPDX-License-Identifier: MIT
#include "page_runs.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace vorlanta {
namespace {

// The marks, in the narrow code page: U+FDD0 and U+FDD1 around a run's number before it, U+FDD2
// after it. They are noncharacters, which no text the program builds holds.
constexpr std::string_view kOpenMark = "\x84\x30\xFA\x32";   // U+FDD0
constexpr std::string_view kNumberEnd = "\x84\x30\xFA\x33";  // U+FDD1
constexpr std::string_view kCloseMark = "\x84\x30\xFA\x34";  // U+FDD2

// A run longer than this may be cut into several text nodes by a load, which reads the page in
// pieces; the page parsed at once cuts text at 65,536 characters.
constexpr std::size_t kLongestPatchableRun = 32 << 10;

// Elements whose content the tokenizer reads as text up to their own end tag.
constexpr std::array<std::string_view, 7> kTextElements = {"title",  "textarea", "style",   "xmp",
                                                           "iframe", "noembed",  "noframes"};
// Elements whose content these rules do not follow: scripts have escapes of their own, SVG and
// MathML other rules for text and comments, a list and a frame set other rules for tags and text,
// a template content of its own, and plain text no end.
constexpr std::array<std::string_view, 7> kUnfollowed = {
    "script", "svg", "math", "select", "frameset", "template", "plaintext"};

bool IsSpace(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }
bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Is(std::string_view name, const auto& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (Lower(text[i]) != start[i]) return false;
  }
  return true;
}

constexpr std::size_t kNone = std::string_view::npos;

// Where the tag that begins at `at` (a '<', then a letter or "/" and a letter) ends: after its
// '>', or kNone when the page ends inside it, which drops the tag. Its name, in lower case, goes
// to `name`. The states are the tokenizer's, after the tag's name.
std::size_t TagEnd(std::string_view page, std::size_t at, std::string& name) {
  std::size_t i = at + 1;
  if (page[i] == '/') ++i;
  name.clear();
  while (i < page.size() && !IsSpace(page[i]) && page[i] != '/' && page[i] != '>') {
    name += Lower(page[i++]);
  }
  enum class State {
    kBeforeName,
    kName,
    kAfterName,
    kBeforeValue,
    kUnquoted,
    kAfterQuoted,
    kSlash
  };
  State state = State::kBeforeName;
  while (i < page.size()) {
    const char c = page[i];
    switch (state) {
      case State::kBeforeName:
      case State::kAfterName:
        if (IsSpace(c)) {
          ++i;
        } else if (c == '/') {
          state = State::kSlash;
          ++i;
        } else if (c == '>') {
          return i + 1;
        } else if (c == '=' && state == State::kAfterName) {
          state = State::kBeforeValue;
          ++i;
        } else {
          state = State::kName;  // the first character of a name, '=' as well
          ++i;
        }
        break;
      case State::kName:
        if (IsSpace(c)) {
          state = State::kAfterName;
          ++i;
        } else if (c == '/') {
          state = State::kSlash;
          ++i;
        } else if (c == '>') {
          return i + 1;
        } else if (c == '=') {
          state = State::kBeforeValue;
          ++i;
        } else {
          ++i;
        }
        break;
      case State::kBeforeValue:
        if (IsSpace(c)) {
          ++i;
        } else if (c == '"' || c == '\'') {
          const std::size_t closing = page.find(c, i + 1);
          if (closing == kNone) return kNone;
          i = closing + 1;
          state = State::kAfterQuoted;
        } else if (c == '>') {
          return i + 1;
        } else {
          state = State::kUnquoted;
        }
        break;
      case State::kUnquoted:
        if (IsSpace(c)) {
          state = State::kBeforeName;
          ++i;
        } else if (c == '>') {
          return i + 1;
        } else {
          ++i;
        }
        break;
      case State::kAfterQuoted:
        if (IsSpace(c)) {
          state = State::kBeforeName;
          ++i;
        } else if (c == '/') {
          state = State::kSlash;
          ++i;
        } else if (c == '>') {
          return i + 1;
        } else {
          state = State::kBeforeName;
        }
        break;
      case State::kSlash:
        if (c == '>') return i + 1;
        state = State::kBeforeName;
        break;
    }
  }
  return kNone;
}

// After "<!--" at `at`: the end of the comment, after its "-->" or "--!>" (or at once "<!-->"
// and "<!--->"); the end of the page when it has none.
std::size_t CommentEnd(std::string_view page, std::size_t at) {
  const std::size_t body = at + 4;
  if (page.substr(body, 1) == ">") return body + 1;
  if (page.substr(body, 2) == "->") return body + 2;
  const std::size_t plain = page.find("-->", body);
  const std::size_t bang = page.find("--!>", body);
  if (plain == kNone && bang == kNone) return page.size();
  return plain <= bang ? plain + 3 : bang + 4;
}

// The end of a declaration, a processing instruction or a bogus comment: after its first '>'.
std::size_t UpToGreaterThan(std::string_view page, std::size_t at) {
  const std::size_t end = page.find('>', at);
  return end == kNone ? page.size() : end + 1;
}

// After the start tag of a text element: where its text ends, at its own end tag (not a run),
// or the end of the page.
std::size_t TextElementEnd(std::string_view page, std::size_t from, std::string_view name) {
  for (std::size_t at = page.find("</", from); at != kNone; at = page.find("</", at + 2)) {
    const std::size_t after = at + 2 + name.size();
    if (StartsWithNoCase(page.substr(at + 2), name) &&
        (after == page.size() || IsSpace(page[after]) || page[after] == '/' ||
         page[after] == '>')) {
      return at;
    }
  }
  return page.size();
}

// Whether a character reference at the start of `run` stands for white space: &Tab;, &NewLine;
// or a number of one of the white-space characters.
bool BeginsWithSpaceReference(std::string_view run) {
  if (run.starts_with("&Tab;") || run.starts_with("&NewLine;")) return true;
  if (!run.starts_with("&#")) return false;
  std::size_t at = 2;
  int base = 10;
  if (at < run.size() && (run[at] == 'x' || run[at] == 'X')) {
    base = 16;
    ++at;
  }
  unsigned long long value = 0;
  const char* first = run.data() + at;
  const char* last = run.data() + run.size();
  const auto [end, error] = std::from_chars(first, last, value, base);
  if (end == first) return false;
  if (error != std::errc()) return false;  // too large: the replacement character
  return value == 0x09 || value == 0x0A || value == 0x0C || value == 0x0D || value == 0x20;
}

// Whether the bytes are whole characters of the code page: a byte below 0x80, or a first byte
// from 0x81 to 0xFE followed by a second from 0x40 to 0xFE (not 0x7F), or by a digit, a byte
// from 0x81 to 0xFE and a digit. A character cut short would take in the bytes after it, a
// mark's among them.
// The length of the character of the code page that starts at `i`: 1, 2 or 4; 0 where none does.
std::size_t CharacterLength(std::string_view bytes, std::size_t i) {
  const auto at = [&](std::size_t j) { return static_cast<unsigned char>(bytes[j]); };
  const auto in = [](unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
  };
  if (at(i) < 0x80) return 1;
  if (!in(at(i), 0x81, 0xFE) || i + 1 >= bytes.size()) return 0;
  if (in(at(i + 1), 0x40, 0xFE) && at(i + 1) != 0x7F) return 2;
  const bool four = in(at(i + 1), 0x30, 0x39) && i + 3 < bytes.size() &&
                    in(at(i + 2), 0x81, 0xFE) && in(at(i + 3), 0x30, 0x39);
  return four ? 4 : 0;
}

bool IsWholeCharacters(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = CharacterLength(bytes, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// How many bytes the two have the same at their start, and then at their end, not counting
// those of the start again.
std::size_t SameStart(std::string_view a, std::string_view b) {
  const std::size_t most = std::min(a.size(), b.size());
  const auto differ =
      std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(most), b.begin());
  return static_cast<std::size_t>(differ.first - a.begin());
}

std::size_t SameEnd(std::string_view a, std::string_view b, std::size_t start) {
  const std::size_t most = std::min(a.size(), b.size()) - start;
  const auto differ =
      std::mismatch(a.rbegin(), a.rbegin() + static_cast<std::ptrdiff_t>(most), b.rbegin());
  return static_cast<std::size_t>(differ.first - a.rbegin());
}

}  // namespace

bool IsPatchableRun(std::string_view bytes) {
  return !bytes.empty() && bytes.size() <= kLongestPatchableRun && !IsSpace(bytes.front()) &&
         !BeginsWithSpaceReference(bytes) && bytes.find('<') == kNone &&
         bytes.find('\0') == kNone && IsWholeCharacters(bytes);
}

std::optional<PageRuns> PageRuns::Of(std::string_view page) {
  for (const std::string_view mark : {kOpenMark, kNumberEnd, kCloseMark}) {
    if (page.find(mark) != kNone) return std::nullopt;
  }
  PageRuns found;
  std::string name;
  std::size_t text = 0;  // where the run under way began
  std::size_t at = page.find('<');
  const auto end_run = [&](std::size_t run_end) {
    found.runs_.push_back({text, run_end, IsPatchableRun(page.substr(text, run_end - text))});
  };
  while (at != kNone && at + 1 < page.size()) {
    const char next = page[at + 1];
    std::size_t markup_end = kNone;
    if (IsAsciiAlpha(next) || (next == '/' && at + 2 < page.size() && IsAsciiAlpha(page[at + 2]))) {
      markup_end = TagEnd(page, at, name);
      if (markup_end == kNone) {
        markup_end = page.size();  // dropped, with the rest of the page
      } else if (next != '/' && Is(name, kUnfollowed)) {
        return std::nullopt;
      } else if (next != '/' && Is(name, kTextElements)) {
        // The element's text is not a run: the next run begins after its end tag.
        const std::size_t closing = TextElementEnd(page, markup_end, name);
        markup_end = closing == page.size() ? closing : TagEnd(page, closing, name);
        if (markup_end == kNone) markup_end = page.size();
      }
    } else if (page.substr(at, 4) == "<!--") {
      markup_end = CommentEnd(page, at);
    } else if (next == '!' || next == '?' || next == '/') {
      // A doctype, a bogus comment, or "</>", which stands for nothing.
      markup_end = UpToGreaterThan(page, at + 2);
    }
    if (markup_end == kNone) {
      at = page.find('<', at + 1);  // a '<' that is text: the run goes on, with it
      continue;
    }
    end_run(at);
    text = markup_end;
    at = markup_end < page.size() ? page.find('<', markup_end) : kNone;
  }
  end_run(page.size());
  found.patchable_ = static_cast<std::size_t>(std::count_if(
      found.runs_.begin(), found.runs_.end(), [](const TextRun& run) { return run.patchable; }));
  return found;
}

std::string PageRuns::Marked(std::string_view page) const {
  std::string marked;
  marked.reserve(page.size() + patchable_ * 20);
  std::size_t copied = 0;
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    const TextRun& run = runs_[i];
    if (!run.patchable) continue;
    marked.append(page.substr(copied, run.start - copied));
    marked.append(kOpenMark);
    marked.append(std::to_string(i));
    marked.append(kNumberEnd);
    marked.append(page.substr(run.start, run.end - run.start));
    marked.append(kCloseMark);
    copied = run.end;
  }
  marked.append(page.substr(copied));
  return marked;
}

// Every difference lies between the same start and the same end. Where that is inside one run,
// the bytes before the run and after it are the same in both pages: the run's new bytes begin
// and end where it did, after a '>' and before a '<', where no character of the code page is cut.
std::optional<RunChange> PageRuns::ChangeTo(std::string_view page, std::string_view next) const {
  const std::size_t start = SameStart(page, next);
  const std::size_t old_end = page.size() - SameEnd(page, next, start);
  // The last run that begins at or before the change.
  const auto after =
      std::upper_bound(runs_.begin(), runs_.end(), start,
                       [](std::size_t at, const TextRun& run) { return at < run.start; });
  if (after == runs_.begin()) return std::nullopt;
  const TextRun& run = *(after - 1);
  if (!run.patchable || old_end > run.end) return std::nullopt;
  const std::size_t new_end = run.end + next.size() - page.size();
  const std::string_view bytes = next.substr(run.start, new_end - run.start);
  if (!IsPatchableRun(bytes)) return std::nullopt;
  return RunChange{static_cast<std::size_t>(after - 1 - runs_.begin()), bytes};
}

void PageRuns::Apply(std::size_t changed, std::size_t size) {
  TextRun& run = runs_[changed];
  const std::size_t new_end = run.start + size;
  const std::size_t old_end = run.end;
  run.end = new_end;
  for (std::size_t i = changed + 1; i < runs_.size(); ++i) {
    runs_[i].start = runs_[i].start + new_end - old_end;
    runs_[i].end = runs_[i].end + new_end - old_end;
  }
}

}  // namespace vorlanta
