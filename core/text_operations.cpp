// SPDX-License-Identifier: MIT
#include "text_operations.h"

#include <charconv>
#include <cstring>

namespace vorlanta {

// Makes texts from numbers and pieces, and gives out a text's length or bytes. Joining adds up the
// sizes, fills one block and hands it to Text::Adopt, so the bytes are copied only once.
Text ToText(std::int32_t value) {
  char digits[12];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  (void)error;  // 12 bytes always hold a 32-bit value
  return Text(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

Text JoinTexts(std::initializer_list<std::string_view> pieces) {
  std::size_t total = 0;
  for (const std::string_view piece : pieces) total += piece.size();
  Block block = AllocateBlock(total + 1);
  char* out = block.get();
  for (const std::string_view piece : pieces) {
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (piece.empty()) continue;
    std::memcpy(out, piece.data(), piece.size());
    out += piece.size();
  }
  *out = '\0';
  return Text::Adopt(std::move(block), total);
}

std::size_t TextLength(const Text& text) noexcept { return text.size(); }

ByteSet ToBytes(const Text& text) {
  if (text.empty()) return {};
  return ByteSet(text.view());
}

}  // namespace vorlanta
