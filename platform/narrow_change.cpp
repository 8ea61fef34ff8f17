// SPDX-License-Identifier: MIT
#include "narrow_change.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/narrow_codec.h"

namespace vorlanta::platform {
namespace {

constexpr std::size_t kCompared = 4096;    // compared a block at a time, then byte by byte
constexpr std::size_t kDecoded = 1 << 20;  // decoded to be counted a piece at a time

// Where char is signed, bytes from 0x80 up are negative and would pass the comparison without the
// cast.
bool IsPlain(char byte) { return static_cast<unsigned char>(byte) < 0x80; }

// One plain byte before the cut is not enough: after the bytes 0x81 0x40 the 0x40 may be the
// second half of a character, so the cut has to wait for another plain byte. A CR is refused
// because an LF may follow it.
bool IsFreshStart(std::string_view text, std::size_t at) {
  if (at == 0 || at == text.size()) return true;
  return IsPlain(text[at - 1]) && text[at - 1] != '\r' && (at == 1 || IsPlain(text[at - 2]));
}

std::size_t CommonPrefix(std::string_view a, std::string_view b) {
  const std::size_t most = std::min(a.size(), b.size());
  std::size_t same = 0;
  while (same + kCompared <= most && std::memcmp(a.data() + same, b.data() + same, kCompared) == 0)
    same += kCompared;
  while (same < most && a[same] == b[same]) ++same;
  return same;
}

std::size_t CommonSuffix(std::string_view a, std::string_view b) {
  const std::size_t most = std::min(a.size(), b.size());
  std::size_t same = 0;
  while (same + kCompared <= most &&
         std::memcmp(a.data() + a.size() - same - kCompared, b.data() + b.size() - same - kCompared,
                     kCompared) == 0)
    same += kCompared;
  while (same < most && a[a.size() - same - 1] == b[b.size() - same - 1]) ++same;
  return same;
}

// A CR or an LF that stands alone is not counted.
std::size_t LineBreaks(std::string_view narrow) {
  std::size_t breaks = 0;
  for (std::size_t at = narrow.find('\r'); at != std::string_view::npos;
       at = narrow.find('\r', at + 1)) {
    if (at + 1 < narrow.size() && narrow[at + 1] == '\n') ++breaks;
  }
  return breaks;
}

}  // namespace

NarrowChange FindNarrowChange(std::string_view old_text, std::string_view new_text) {
  // Stepping back from here ends at 0 at the latest, a fresh start in both texts.
  std::size_t start = CommonPrefix(old_text, new_text);
  while (!(IsFreshStart(old_text, start) && IsFreshStart(new_text, start))) --start;
  // The suffix is sought only after start, so the two kept parts cannot overlap: from "aa" to
  // "aaa", start is 2, no suffix is left, and the result is {2, 2, 3}.
  std::size_t same_end = CommonSuffix(old_text.substr(start), new_text.substr(start));
  // Shortening the suffix moves both ends right together, at the latest to the ends of the texts,
  // which are fresh starts.
  while (same_end > 0 && !(IsFreshStart(old_text, old_text.size() - same_end) &&
                           IsFreshStart(new_text, new_text.size() - same_end)))
    --same_end;
  return {start, old_text.size() - same_end, new_text.size() - same_end};
}

// A CR LF is one unit, and every other unit comes from the narrow decoding; where every byte is
// below 0x80, each of them is one.
std::size_t ToolkitLength(std::string_view narrow) {
  const std::size_t breaks = LineBreaks(narrow);
  // No decoding is needed here: "ab", CR LF, "c" is 5 bytes with one break, so 4 units.
  if (std::all_of(narrow.begin(), narrow.end(), IsPlain)) return narrow.size() - breaks;
  std::vector<char16_t> units(std::min(narrow.size(), kDecoded));
  std::size_t counted = 0;
  std::size_t at = 0;
  while (at < narrow.size()) {
    std::size_t cut = std::min(narrow.size(), at + kDecoded);
    while (!IsFreshStart(narrow, cut)) ++cut;
    // The cut moves forward to a fresh start, so a piece can be longer than kDecoded; the buffer
    // keeps one unit for each byte.
    if (cut - at > units.size()) units.resize(cut - at);
    counted += narrow::ToUtf16(narrow.substr(at, cut - at), units.data());
    at = cut;
  }
  // The decoding counted CR and LF as two units, so each pair gives one back.
  return counted - breaks;
}

}  // namespace vorlanta::platform
