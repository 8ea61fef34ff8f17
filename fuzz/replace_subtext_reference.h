// SPDX-License-Identifier: MIT
#pragma once
// ReplaceSubtext written a second time, on standard strings, one byte or one replacement at a
// time, to check the product's own against.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlanta::reference {

// Only ASCII letters fold, so 'A' (65) becomes 97; bytes from 0x80 up keep their value.
inline unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// The caller makes sure that search.size() bytes remain from pos; nothing here checks it.
inline bool MatchesAt(std::string_view text, std::size_t pos, std::string_view search,
                      bool case_sensitive) {
  for (std::size_t i = 0; i < search.size(); ++i) {
    const auto a = static_cast<unsigned char>(text[pos + i]);
    const auto b = static_cast<unsigned char>(search[i]);
    if (case_sensitive ? a != b : Fold(a) != Fold(b)) return false;
  }
  return true;
}

inline std::string ReplaceSubtext(std::string_view source, std::string_view search,
                                  std::string_view replacement, std::optional<std::int32_t> start,
                                  std::optional<std::int32_t> count, bool case_sensitive) {
  // start counts from 1, so 3 skips two bytes; none, 1, zero or a negative number skips nothing.
  const std::size_t offset = (start && *start > 1) ? static_cast<std::size_t>(*start - 1) : 0;
  // A negative count is never counted down below, so it sets no limit, just as none does.
  std::int64_t left = count ? *count : -1;
  if (source.empty() || search.empty() || offset >= source.size() || left == 0) {
    return std::string(source);
  }
  std::string out(source.substr(0, offset));
  std::size_t pos = offset;
  // pos never passes the end of source, so the subtraction cannot wrap.
  while (source.size() - pos >= search.size()) {
    if (MatchesAt(source, pos, search, case_sensitive)) {
      out.append(replacement);
      pos += search.size();
      if (left > 0 && --left == 0) break;
    } else if (static_cast<unsigned char>(source[pos]) < 0x80 || pos + 1 >= source.size()) {
      out.push_back(source[pos++]);
    } else {
      // A byte from 0x80 up takes the next one along, so the scan does not try a match there:
      // searching 81 5C for 5C finds nothing.
      out.push_back(source[pos++]);
      out.push_back(source[pos++]);
    }
  }
  out.append(source.substr(pos));
  return out;
}

}  // namespace vorlanta::reference
