#pragma once
// Where a byte run stops being well-formed UTF-8: no stray continuation bytes, no overlong forms,
// no surrogates, nothing beyond U+10FFFF, no character cut short at the end.

#include <cstddef>
#include <optional>
#include <string_view>

namespace vorlanta::cli {

// The offset of the first byte that belongs to no valid character; none for valid UTF-8.
std::optional<std::size_t> FirstInvalidUtf8Byte(std::string_view bytes);

}  // namespace vorlanta::cli
