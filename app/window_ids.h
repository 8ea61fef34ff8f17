// SPDX-License-Identifier: MIT
#pragma once
// Ids of Vorlanta's window and its controls, with each control's role.
#include <ostream>
#include <string>
#include <string_view>

#include "forms/ids.h"

namespace vorlanta {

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

}  // namespace vorlanta
