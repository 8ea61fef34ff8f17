// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "text.h"

namespace vorlanta {

struct ReplaceOptions {
  std::string_view replacement;       // omitted: every occurrence is deleted
  std::optional<std::int32_t> start;  // 1-based byte position; omitted or below 1: the beginning
  std::optional<std::int32_t> count;  // most replacements; omitted or negative: no limit; 0: none
  bool case_sensitive = false;        // false: A-Z and a-z match regardless of case
};

// One left-to-right pass over `source` that puts the replacement in place of each occurrence of
// `search`. Occurrences do not overlap, inserted text is not scanned again, and a match begins only
// at a character boundary: a byte of 0x80 or above starts a two-byte character. The result is a new
// text, empty when the output is.
Text ReplaceSubtext(const Text& source, const Text& search, const ReplaceOptions& options = {});

// The form every routine of this program uses: case-sensitive, from the start, no limit.
Text ReplaceAll(const Text& source, const Text& search, const Text& replacement);

}  // namespace vorlanta
