/*
 * Replaces occurrences of one byte string in a text with another, leaving the rest as it was.
 * ReplaceSubtext handles the trivial cases first, then has a Matcher step through the characters,
 * so that a match never begins at the second byte of a two-byte character reached on the way. Each
 * match flushes the untouched bytes before it and then the replacement into a GrowingBuffer; the
 * tail follows after the loop. ReplaceAll is the same search, case-sensitive, without start or
 * limit.
 */
#include "replace_subtext.h"

#include <cstring>

#include "growing_buffer.h"

namespace vorlanta {
namespace {

constexpr std::size_t kNoCandidate = static_cast<std::size_t>(-1);

constexpr unsigned char Byte(char c) noexcept { return static_cast<unsigned char>(c); }

constexpr unsigned char FoldCase(unsigned char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

constexpr unsigned char OtherCase(unsigned char c) noexcept {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + ('a' - 'A'));
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - ('a' - 'A'));
  return c;
}

// Width of the character that starts at `pos`: a byte of 0x80 or above takes the byte after it
// along, when there is one.
std::size_t CharacterWidth(std::string_view text, std::size_t pos) noexcept {
  return (Byte(text[pos]) >= 0x80 && pos + 1 < text.size()) ? 2 : 1;
}

// Keeps a view of the search text, which must outlive it and must not be empty, since the
// constructor reads its first byte.
class Matcher {
 public:
  Matcher(std::string_view search, bool case_sensitive) noexcept
      : search_(search),
        case_sensitive_(case_sensitive),
        first_(Byte(search.front())),
        first_other_(case_sensitive ? first_ : OtherCase(first_)) {}

  // The next character boundary at or after `pos` (itself a boundary), up to `last`, whose byte
  // can begin a match. Only the boundaries are visited; the bytes in between are not touched.
  [[nodiscard]] std::size_t NextCandidate(std::string_view text, std::size_t pos,
                                          std::size_t last) const noexcept {
    // Stepping by two may carry `pos` past `last`, but the loop tests it before reading.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    while (pos <= last) {
      const unsigned char c = bytes[pos];
      if (c == first_ || c == first_other_) return pos;
      pos += c >= 0x80 ? 2 : 1;
    }
    return kNoCandidate;
  }

  // The caller must ensure that the whole search text fits at `pos`; only the text's bytes up to
  // there are compared.
  [[nodiscard]] bool MatchesAt(std::string_view text, std::size_t pos) const noexcept {
    const char* at = text.data() + pos;
    if (case_sensitive_) return std::memcmp(at, search_.data(), search_.size()) == 0;
    for (std::size_t i = 0; i < search_.size(); ++i) {
      if (FoldCase(Byte(at[i])) != FoldCase(Byte(search_[i]))) return false;
    }
    return true;
  }

 private:
  std::string_view search_;
  bool case_sensitive_;
  unsigned char first_;
  unsigned char first_other_;
};

// Turns a 1-based start into an offset: 5 gives 4, while an absent start, or one of 1 or less,
// gives 0.
std::size_t StartOffset(const std::optional<std::int32_t>& start) noexcept {
  return (start && *start > 1) ? static_cast<std::size_t>(*start - 1) : 0;
}

// Replacements still allowed; negative means no limit.
std::int64_t ReplacementLimit(const std::optional<std::int32_t>& count) noexcept {
  return count ? *count : -1;
}

// A first estimate, not a bound: 100 bytes give 125 if the replacement is longer than the search
// text, else 100.
std::size_t ExpectedOutput(std::string_view source, std::string_view search,
                           std::string_view replacement) noexcept {
  if (replacement.size() <= search.size()) return source.size();
  return source.size() + source.size() / 4;
}

}  // namespace

Text ReplaceSubtext(const Text& source, const Text& search, const ReplaceOptions& options) {
  const std::string_view text = source.view();
  const std::string_view pattern = search.view();
  const std::string_view replacement = options.replacement;
  const std::size_t offset = StartOffset(options.start);
  std::int64_t remaining = ReplacementLimit(options.count);

  if (text.empty() || pattern.empty() || offset >= text.size() || remaining == 0) {
    return Text(text);
  }

  GrowingBuffer output(ExpectedOutput(text, pattern, replacement));
  std::size_t copied = 0;  // bytes of the source already in the output
  // Without this test the unsigned subtraction below would wrap around for a pattern longer than
  // the text.
  if (pattern.size() <= text.size()) {
    const Matcher matcher(pattern, options.case_sensitive);
    const std::size_t last = text.size() - pattern.size();
    // `copied` stays at 0, so the bytes before the start offset still reach the output.
    std::size_t pos = offset;
    while ((pos = matcher.NextCandidate(text, pos, last)) != kNoCandidate) {
      if (!matcher.MatchesAt(text, pos)) {
        pos += CharacterWidth(text, pos);
        continue;
      }
      output.Append(text.substr(copied, pos - copied));
      output.Append(replacement);
      // The search resumes behind the match, so matches never overlap: "aa" in "aaa" is replaced
      // once.
      pos += pattern.size();
      copied = pos;
      // A negative limit is never counted down and so never stops the loop.
      if (remaining > 0 && --remaining == 0) break;
    }
  }
  output.Append(text.substr(copied));
  return output.Finish();
}

Text ReplaceAll(const Text& source, const Text& search, const Text& replacement) {
  return ReplaceSubtext(source, search, {.replacement = replacement.view(), .case_sensitive = true});
}

}  // namespace vorlanta
