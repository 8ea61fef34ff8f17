// SPDX-License-Identifier: MIT
#pragma once
// The names by which the window definition binds its routines.

#include <string_view>

namespace vorlanta::routine {
inline constexpr std::string_view kShowPreviewOnCreated = "ShowPreviewOnCreated";
inline constexpr std::string_view kShowPreview = "ShowPreview";
inline constexpr std::string_view kRegenerateCode = "RegenerateCode";
inline constexpr std::string_view kRegenerateOnStrength = "RegenerateOnStrengthChanged";
inline constexpr std::string_view kRegenerateOnColour = "RegenerateOnColourChanged";
inline constexpr std::string_view kClearInput = "ClearInput";
inline constexpr std::string_view kCopyCode = "CopyCode";
inline constexpr std::string_view kOpenHomePage = "OpenHomePage";
}  // namespace vorlanta::routine
