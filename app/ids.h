#pragma once
// Ids of the window and its controls, and the numbers of the properties and events the routines
// use.

#include <cstdint>

namespace vorlanta {

using WindowId = std::uint32_t;
using ControlId = std::uint32_t;

inline constexpr WindowId kMainWindow = 0x52010001;

namespace ids {
inline constexpr ControlId 按钮4 = 0x1601001E;
inline constexpr ControlId 按钮3 = 0x1601001D;
inline constexpr ControlId 按钮2 = 0x1601001C;
inline constexpr ControlId 标签1 = 0x1601001A;
inline constexpr ControlId 选择框1 = 0x16010019;
inline constexpr ControlId 编辑框6 = 0x16010016;
inline constexpr ControlId 编辑框5 = 0x16010015;
inline constexpr ControlId 按钮1 = 0x16010013;
inline constexpr ControlId 编辑框3 = 0x16010012;
inline constexpr ControlId 颜色选择器1 = 0x1601000C;
inline constexpr ControlId 编辑框4 = 0x1601000B;
inline constexpr ControlId 编辑框2 = 0x1601000A;
inline constexpr ControlId 编辑框1 = 0x16010003;
inline constexpr ControlId 超文本浏览框1 = 0x16010002;
inline constexpr ControlId 分组框1 = 0x1601001B;
}  // namespace ids

// Properties 0 to 7 belong to every kind; a kind's own begin at 8.
namespace property {
inline constexpr int kLeft = 0;
inline constexpr int kTop = 1;
inline constexpr int kWidth = 2;
inline constexpr int kHeight = 3;
inline constexpr int kTag = 4;
inline constexpr int kVisible = 5;
inline constexpr int kDisabled = 6;
inline constexpr int kMousePointer = 7;
inline constexpr int kContent = 8;         // edit box
inline constexpr int kMaximumLength = 14;  // edit box
inline constexpr int kTicked = 18;         // check box
inline constexpr int kCaption = 11;        // check box
inline constexpr int kCurrentColour = 8;   // colour picker
inline constexpr int kWholeProperty = -1;  // member index
}  // namespace property

namespace event {
inline constexpr int kCreated = 0;
inline constexpr int kCloseRequested = 1;
inline constexpr int kDestroying = 2;
inline constexpr int kMoved = 3;
inline constexpr int kResized = 4;
inline constexpr int kTextChanged = 0;
inline constexpr int kClicked = 0;
inline constexpr int kColourChanged = 0;
}  // namespace event

}  // namespace vorlanta
