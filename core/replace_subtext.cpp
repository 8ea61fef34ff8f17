// SPDX-License-Identifier: MIT
#include "replace_subtext.h"

#include <algorithm>
#include <cstring>

#include "byte_scan.h"
#include "growing_buffer.h"

namespace vorlanta {
namespace {

constexpr unsigned char Byte(char c) noexcept { return static_cast<unsigned char>(c); }

constexpr unsigned char FoldCase(unsigned char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

constexpr unsigned char OtherCase(unsigned char c) noexcept {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + ('a' - 'A'));
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - ('a' - 'A'));
  return c;
}

// Bytes looked at, and copied, in one move.
constexpr std::size_t kWord = 8;

// The search text and how it is compared.
class Search {
 public:
  Search(std::string_view bytes, bool case_sensitive) noexcept
      : bytes_(bytes),
        case_sensitive_(case_sensitive),
        first_(Byte(bytes.front())),
        first_other_(case_sensitive ? first_ : OtherCase(first_)),
        first_broadcast_(byte_scan::Broadcast(first_)),
        other_broadcast_(byte_scan::Broadcast(first_other_)) {}

  [[nodiscard]] std::size_t size() const noexcept { return bytes_.size(); }
  [[nodiscard]] bool FirstByteIsAscii() const noexcept { return first_ < 0x80; }

  [[nodiscard]] bool IsFirstByte(unsigned char c) const noexcept {
    return c == first_ || c == first_other_;
  }

  // The high bit of every byte of the word that could begin a match.
  [[nodiscard]] std::uint64_t FirstBytes(std::uint64_t word) const noexcept {
    std::uint64_t found = byte_scan::EqualBytes(word, first_broadcast_);
    if (first_other_ != first_) found |= byte_scan::EqualBytes(word, other_broadcast_);
    return found;
  }

  [[nodiscard]] bool MatchesAt(const char* at) const noexcept {
    if (case_sensitive_) {
      // A found first byte already matches a one-byte search.
      return bytes_.size() == 1 || std::memcmp(at, bytes_.data(), bytes_.size()) == 0;
    }
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
      if (FoldCase(Byte(at[i])) != FoldCase(Byte(bytes_[i]))) return false;
    }
    return true;
  }

  // How many bytes of the text could begin a match: a bound on the number of matches.
  [[nodiscard]] std::size_t CountFirstBytes(std::string_view text) const noexcept {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t count = byte_scan::CountByte(bytes, text.size(), first_);
    if (first_other_ != first_) count += byte_scan::CountByte(bytes, text.size(), first_other_);
    return count;
  }

 private:
  std::string_view bytes_;
  bool case_sensitive_;
  unsigned char first_;
  unsigned char first_other_;
  std::uint64_t first_broadcast_;
  std::uint64_t other_broadcast_;
};

// Bytes looked at, and stored, in one move.
constexpr std::size_t kShort = 16;

// The output may be this much larger than the source: a replacement at every byte that could
// begin a match, and room for one store of a word or a short replacement past the end. It is
// taken at once, so the scan never checks for space.
std::size_t OutputBound(std::string_view text, const Search& search,
                        std::string_view replacement) noexcept {
  std::size_t bound = text.size() + kShort;
  if (replacement.size() > search.size()) {
    bound += search.CountFirstBytes(text) * (replacement.size() - search.size());
  }
  return bound;
}

// Bytes from `pos` on in the words that are high throughout.
std::size_t WholeHighWords(const unsigned char* bytes, std::size_t pos, std::size_t size) noexcept {
  std::size_t run = 0;
  while (pos + run + kWord <= size &&
         byte_scan::HighBytes(byte_scan::Load(bytes + pos + run)) == byte_scan::kHighBits) {
    run += kWord;
  }
  return run;
}

// Flags of the bytes of a word below index `count`.
constexpr std::uint64_t BytesBelow(std::size_t count) noexcept {
  return count >= kWord ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1;
}

// For a one-byte search below 0x80: the word, stored at `out`, with the replacement in place of
// every such byte that starts a character; the bytes between come straight from the word. A run
// of high bytes is passed in one step, its bytes pairing up into characters. Returns how many
// source bytes were used: eight, or nine when the word's last byte begins a two-byte character
// whose second byte follows.
std::size_t ReplaceInWord(char*& out, std::uint64_t word, std::uint64_t high, std::uint64_t matches,
                          unsigned char next, bool has_next, const char* padded,
                          std::size_t replacement_size) noexcept {
  std::uint64_t pending = high | matches;
  std::size_t done = 0;      // bytes of the word already in the output
  std::size_t boundary = 0;  // where the next character starts
  while (pending != 0) {
    const auto at = static_cast<std::size_t>(byte_scan::FirstFlagged(pending));
    if ((high >> (8 * at) & 0x80) == 0) {  // the search byte, at a character boundary
      byte_scan::Store(out, word >> (8 * done));
      out += at - done;
      std::memcpy(out, padded, kShort);
      out += replacement_size;
      done = at + 1;
      pending &= pending - 1;
      continue;
    }
    const auto run = static_cast<std::size_t>(byte_scan::FlaggedRun(high >> (8 * at)));
    boundary = at + run + run % 2;
    pending &= ~BytesBelow(boundary);
  }
  if (done < kWord) {
    byte_scan::Store(out, word >> (8 * done));
    out += kWord - done;
  }
  if (boundary <= kWord || !has_next) return kWord;
  *out++ = static_cast<char>(next);
  return kWord + 1;
}

// One left-to-right pass, a word of eight bytes at a time. Each word is stored to the output
// whole, and the scan moves on to the first byte in it that matters: a possible first byte of
// the search text, or a byte of 0x80 and above, which starts a two-byte character. The bytes
// before it are kept as stored, so a run of plain bytes is copied as it is passed, never byte by
// byte. A run of high bytes is whole characters two by two; an odd run ends with a first byte
// whose second byte is the byte after the run.
//
// The cursor and the count are locals on purpose: stores through a byte pointer would otherwise
// make the compiler read them back from memory after every store.
Text ReplaceFrom(std::string_view text, const Search& shared_search, std::string_view replacement,
                 std::size_t offset, std::int64_t remaining) {
  const Search search = shared_search;
  const auto* const source = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  const bool short_replacement = replacement.size() <= kShort;
  char padded[kShort] = {};  // a short replacement, stored in one move
  if (short_replacement && !replacement.empty()) {
    std::memcpy(padded, replacement.data(), replacement.size());
  }

  // With a one-byte search below 0x80, a short replacement and no limit, a word is done in one go.
  const bool whole_word_matches =
      search.size() == 1 && search.FirstByteIsAscii() && short_replacement && remaining < 0;

  const std::size_t bound = OutputBound(text, search, replacement);
  GrowingBuffer output(bound);
  char* const start = output.Room(bound);
  char* out = start;
  std::memcpy(out, source, offset);
  out += offset;

  // Every step below ends at or before the end of the source.
  std::size_t pos = offset;
  const bool can_match = search.size() <= size;
  const std::size_t last = can_match ? size - search.size() : 0;  // the last place a match begins
  while (can_match && pos <= last && remaining != 0) {
    std::size_t stored = 0;  // bytes from `pos` on already stored at `out`
    std::uint64_t high = 0;
    if (pos + kWord <= size) {
      const std::uint64_t word = byte_scan::Load(source + pos);
      high = byte_scan::HighBytes(word);
      const std::uint64_t flags = high | search.FirstBytes(word);
      if (whole_word_matches) {
        const bool has_next = pos + kWord < size;
        pos += ReplaceInWord(out, word, high, flags & ~high, has_next ? source[pos + kWord] : 0,
                             has_next, padded, replacement.size());
        continue;
      }
      std::memcpy(out, source + pos, kWord);
      if (flags == 0) {
        out += kWord;
        pos += kWord;
        continue;
      }
      // No possible match, only characters: the word goes whole, with the second byte of a
      // character that its last byte begins. A byte below 0x80 always ends a character, so the
      // high bytes after the last such byte pair up among themselves.
      if (flags == high && search.FirstByteIsAscii()) {
        const auto tail = static_cast<std::size_t>(byte_scan::FlaggedTail(high));
        const std::size_t width = std::min(kWord + tail % 2, size - pos);
        if (width > kWord) out[kWord] = static_cast<char>(source[pos + kWord]);
        out += width;
        pos += width;
        continue;
      }
      const auto plain = static_cast<std::size_t>(byte_scan::FirstFlagged(flags));
      out += plain;
      pos += plain;
      if (pos > last) break;
      stored = kWord - plain;
      high >>= 8 * plain;
    }

    const unsigned char c = source[pos];
    if (search.IsFirstByte(c) && search.MatchesAt(text.data() + pos)) {
      if (short_replacement) {
        std::memcpy(out, padded, kShort);  // one fixed-size move; only its start is kept
      } else {
        std::memcpy(out, replacement.data(), replacement.size());
      }
      out += replacement.size();
      pos += search.size();
      if (remaining > 0) --remaining;
      continue;
    }

    std::size_t width = 1;
    if (c >= 0x80) {
      width = 2;
      if (search.FirstByteIsAscii() && stored > 0) {
        std::size_t run = static_cast<std::size_t>(byte_scan::FlaggedRun(high));
        if (run == stored) run += WholeHighWords(source, pos + run, size);
        width = run + run % 2;
      }
      width = std::min(width, size - pos);
    }
    if (width > stored) std::memcpy(out, source + pos, width);
    out += width;
    pos += width;
  }
  std::memcpy(out, source + pos, size - pos);
  out += size - pos;
  output.Keep(static_cast<std::size_t>(out - start));
  return output.Finish();
}

std::size_t StartOffset(const std::optional<std::int32_t>& start) noexcept {
  return (start && *start > 1) ? static_cast<std::size_t>(*start - 1) : 0;
}

// Replacements allowed; negative means no limit.
std::int64_t ReplacementLimit(const std::optional<std::int32_t>& count) noexcept {
  return count ? *count : -1;
}

}  // namespace

Text ReplaceSubtext(const Text& source, const Text& search, const ReplaceOptions& options) {
  const std::string_view text = source.view();
  const std::size_t offset = StartOffset(options.start);
  const std::int64_t limit = ReplacementLimit(options.count);
  if (text.empty() || search.empty() || offset >= text.size() || limit == 0) return Text(text);

  const Search pattern(search.view(), options.case_sensitive);
  return ReplaceFrom(text, pattern, options.replacement, offset, limit);
}

Text ReplaceAll(const Text& source, const Text& search, const Text& replacement) {
  return ReplaceSubtext(source, search,
                        {.replacement = replacement.view(), .case_sensitive = true});
}

}  // namespace vorlanta
