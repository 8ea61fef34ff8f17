// SPDX-License-Identifier: MIT
#pragma once
// The glow markup's frame as the window starts with it: the head, middle and tail templates, the
// strength and the colour. The window definition fills its hidden template boxes, its strength
// box and its colour picker from here, and the headless generator builds from the same texts.

#include <cstdint>
#include <string_view>

namespace vorlanta::glow {

inline constexpr std::string_view kHeadTemplate = "<TABLE style=\"FILTER: glow(color=";
// Every "1" stands for the strength; the digits of "287" hold none.
inline constexpr std::string_view kMiddleTemplate = ", strength=1)\" width=287>";
inline constexpr std::string_view kTailTemplate = "<TBODY></TBODY></TABLE>";

inline constexpr std::string_view kDefaultStrength = "1";
// The modern form's block around the markup: a DIV, because a block closes an open paragraph of
// the page in every mode, as the table itself does only in standards mode, so the text that the
// parser moves out of the table always lands inside it. Its style carries the text-shadow.
inline constexpr std::string_view kModernOpening = "<DIV style=\"text-shadow: ";
inline constexpr std::string_view kModernOpeningEnd = "\">";
inline constexpr std::string_view kModernPlainOpening = "<DIV>";
inline constexpr std::string_view kModernClosing = "</DIV>";

// A ColourValue, 0x00BBGGRR: pure green.
inline constexpr std::int32_t kDefaultColour = 0x0000FF00;

}  // namespace vorlanta::glow
