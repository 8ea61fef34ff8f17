// SPDX-License-Identifier: MIT
#pragma once
// Where a box's new narrow text differs from the one it shows, so that only that part is
// converted and put in. Both texts are cut where the conversion to the toolkit's text
// (toolkit_text.h) starts afresh: after a byte below 0x80 that is no CR and follows another byte
// below 0x80, no character of two or four bytes and no CR LF runs across the cut. The ends
// outside the change then convert exactly as they did.

#include <cstddef>
#include <string_view>

namespace vorlanta::platform {

// old_text[0, start) == new_text[0, start), and old_text from old_end on == new_text from
// new_end on; each of the three places is a fresh start in its text.
struct NarrowChange {
  std::size_t start = 0;
  std::size_t old_end = 0;
  std::size_t new_end = 0;
};

[[nodiscard]] NarrowChange FindNarrowChange(std::string_view old_text, std::string_view new_text);

// How many UTF-16 units ToEditorText gives for `narrow`, which begins and ends at fresh starts
// (see above), without keeping them.
[[nodiscard]] std::size_t ToolkitLength(std::string_view narrow);

}  // namespace vorlanta::platform
