#pragma once
// Ids of the window and its controls, with each control's role, and the numbers of the
// properties and events the routines use. A control's id and a kind's own property carry the
// kind of control in their type, so that a property of one kind cannot be asked of another.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace vorlanta {

using WindowId = std::uint32_t;
using ControlId = std::uint32_t;

enum class ControlKind {
  Window,
  EditBox,
  Button,
  CheckBox,
  Label,
  GroupBox,
  ColourPicker,
  HtmlView
};

// A control of one kind. It stands for its plain id wherever any control will do.
template <ControlKind Kind>
struct ControlIdOf {
  ControlId id;
  constexpr operator ControlId() const noexcept { return id; }  // NOLINT: meant to be implicit
};

// A property of one kind of control: numbers 8 and up mean something else for each kind.
template <ControlKind Kind>
struct PropertyOf {
  int number;
};

inline constexpr WindowId kMainWindow = 0x52010001;

namespace ids {
inline constexpr ControlIdOf<ControlKind::Button> 按钮4{0x1601001E};  // opens the home page
inline constexpr ControlIdOf<ControlKind::Button> 按钮3{0x1601001D};  // 复制代码: copies the code
inline constexpr ControlIdOf<ControlKind::Button> 按钮2{0x1601001C};  // 清空内容: clears the input
inline constexpr ControlIdOf<ControlKind::Label> 标签1{0x1601001A};       // names the strength box
inline constexpr ControlIdOf<ControlKind::CheckBox> 选择框1{0x16010019};  // 自动预览: auto-preview
inline constexpr ControlIdOf<ControlKind::EditBox> 编辑框6{0x16010016};  // the code box
inline constexpr ControlIdOf<ControlKind::EditBox> 编辑框5{0x16010015};  // the strength box
inline constexpr ControlIdOf<ControlKind::Button> 按钮1{0x16010013};  // 预览效果: shows the preview
inline constexpr ControlIdOf<ControlKind::EditBox> 编辑框3{0x16010012};  // middle template, hidden
inline constexpr ControlIdOf<ControlKind::ColourPicker> 颜色选择器1{0x1601000C};  // the glow colour
inline constexpr ControlIdOf<ControlKind::EditBox> 编辑框4{0x1601000B};  // tail template, hidden
inline constexpr ControlIdOf<ControlKind::EditBox> 编辑框2{0x1601000A};  // head template, hidden
inline constexpr ControlIdOf<ControlKind::EditBox> 编辑框1{0x16010003};  // the input box
inline constexpr ControlIdOf<ControlKind::HtmlView> 超文本浏览框1{0x16010002};  // the preview
inline constexpr ControlIdOf<ControlKind::GroupBox> 分组框1{0x1601001B};  // the frame around it all
}  // namespace ids

// What each control is for, in a word: its widget's object name, and its name in messages.
// Empty for an id that is no control of the main window.
std::string_view ControlRole(ControlId id);
// The control's name in the window definition, in UTF-8 (编辑框1); its id in hexadecimal when
// it has none.
std::string ControlName(ControlId id);

template <ControlKind Kind>
std::ostream& operator<<(std::ostream& out, ControlIdOf<Kind> control) {
  return out << ControlName(control.id);
}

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
inline constexpr PropertyOf<ControlKind::EditBox> kContent{8};
inline constexpr PropertyOf<ControlKind::EditBox> kMaximumLength{14};
inline constexpr PropertyOf<ControlKind::CheckBox> kCaption{11};
inline constexpr PropertyOf<ControlKind::CheckBox> kTicked{18};
inline constexpr PropertyOf<ControlKind::ColourPicker> kCurrentColour{8};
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
