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
// A ColourValue, 0x00BBGGRR: pure green.
inline constexpr std::int32_t kDefaultColour = 0x0000FF00;

}  // namespace vorlanta::glow
