// SPDX-License-Identifier: MIT
#include "replace_subtext.h"

#include <cstring>

#include "growing_buffer.h"

namespace vorlanta {
namespace {

constexpr unsigned char Byte(char c) noexcept { return static_cast<unsigned char>(c); }

constexpr unsigned char FoldCase(unsigned char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Whether two bytes match: equal, or, when the case does not count, the same letter.
bool SameByte(char a, char b, bool case_sensitive) noexcept {
  return a == b || (!case_sensitive && FoldCase(Byte(a)) == FoldCase(Byte(b)));
}

// Whether the search text stands at `pos`, which has at least as many bytes after it.
bool MatchesAt(std::string_view text, std::size_t pos, std::string_view search,
               bool case_sensitive) noexcept {
  for (std::size_t i = 0; i < search.size(); ++i) {
    if (!SameByte(text[pos + i], search[i], case_sensitive)) return false;
  }
  return true;
}

void Append(GrowingBuffer& output, std::string_view bytes) {
  if (bytes.empty()) return;
  std::memcpy(output.Room(bytes.size()), bytes.data(), bytes.size());
  output.Keep(bytes.size());
}

std::size_t StartOffset(const std::optional<std::int32_t>& start) noexcept {
  return (start && *start > 1) ? static_cast<std::size_t>(*start - 1) : 0;
}

// Replacements allowed; negative means no limit.
std::int64_t ReplacementLimit(const std::optional<std::int32_t>& count) noexcept {
  return count ? *count : -1;
}

}  // namespace

// One pass from the start offset, a character or a match at a time: a byte below 0x80 is a
// character of its own, and one of 0x80 or above takes the byte after it along, so a match begins
// only at a character boundary. A last byte of 0x80 or above with none after it goes alone. The
// bytes passed over go to the output as they are, in one piece before each replacement.
Text ReplaceSubtext(const Text& source, const Text& search, const ReplaceOptions& options) {
  const std::string_view text = source.view();
  const std::string_view pattern = search.view();
  const std::size_t offset = StartOffset(options.start);
  std::int64_t remaining = ReplacementLimit(options.count);
  if (text.empty() || pattern.empty() || offset >= text.size() || remaining == 0) return Text(text);

  // Room for the source and one replacement more (the strength put into its template takes one);
  // a larger output makes the buffer grow.
  GrowingBuffer output(text.size() + options.replacement.size());
  std::size_t kept = 0;  // the bytes before it are in the output
  std::size_t pos = offset;
  while (text.size() - pos >= pattern.size()) {
    if (!MatchesAt(text, pos, pattern, options.case_sensitive)) {
      pos += Byte(text[pos]) >= 0x80 && pos + 1 < text.size() ? 2U : 1U;
      continue;
    }
    Append(output, text.substr(kept, pos - kept));
    Append(output, options.replacement);
    pos += pattern.size();
    kept = pos;
    if (remaining > 0 && --remaining == 0) break;
  }
  Append(output, text.substr(kept));
  return output.Finish();
}

Text ReplaceAll(const Text& source, const Text& search, const Text& replacement) {
  return ReplaceSubtext(source, search,
                        {.replacement = replacement.view(), .case_sensitive = true});
}

}  // namespace vorlanta
