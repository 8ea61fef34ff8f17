// SPDX-License-Identifier: MIT
#include "main_window_data.h"

#include "codegen/glow_templates.h"
#include "routine_names.h"
#include "window_ids.h"

namespace vorlanta {
namespace {

// Narrow texts of the definition, in the GBK code page.
constexpr std::string_view kBlurb =
    "\r\n Vorlanta"
    "\xCA\xC7\xD2\xBB\xBF\xEE\xD0\xC2\xCA\xD6\xD5\xBE\xB3\xA4\xB1\xD8\xB1\xB8\xB5\xC4\xCA\xB5"
    "\xD3\xC3\xB5\xC4\xB9\xA4\xBE\xDF"  // 是一款新手站长必备的实用的工具
    "\r\n "
    "\xCB\xFC\xBF\xC9\xD2\xD4\xCA\xB9\xC4\xE3\xB1\xDC\xC3\xE2\xCE\xAA\xC1\xCB\xD2\xAA\xD5\xD2"
    "\xC4\xB3\xD6\xD6\xCE\xC4\xD7\xD6\xD1\xD5\xC9\xAB\xB4\xFA\xC2\xEB\xB6\xF8\xCE\xDE\xB4\xD3"
    "\xCF\xC2\xCA\xD6\xA1\xA3"  // 它可以使你避免为了要找某种文字颜色代码而无从下手。
    "\r\n\r\n";
// Written as escaped bytes because a plain literal would take this source file's encoding instead
// of GBK.
constexpr std::string_view kSimSun = "\xCB\xCE\xCC\xE5";  // 宋体

// MakeFont answers a description without a family with the application's own font, so the
// multi-line boxes follow the desktop's setting.
constexpr FontSpec kDefaultFont{};
// Naming a family makes MakeFont apply the other fields too: 14 is above 0 and becomes the pixel
// size, and 700 is passed on as the weight. Designated initialisers must keep the order in which
// FontSpec declares its members.
constexpr FontSpec kStrengthFont{.family = kSimSun, .pixel_height = 14, .weight = 700};

// Holds what the five multi-line boxes have in common, so that a row states only its text and, for
// the input box, the vertical scroll bar. The strength box is a single line with its own
// alignment, length and font, and so spells out its properties itself.
EditBoxProperties MultiLine(std::string_view content, ScrollBars scroll_bars = ScrollBars::None) {
  return {.content = content,
          .multi_line = true,
          .scroll_bars = scroll_bars,
          .alignment = Alignment::Left,
          .maximum_length = 0,
          .font = kDefaultFont};
}

// MainWindow takes only the width and height from the place, as its outer size with the frame
// included. PlaceCentred works out the corner from them: on a screen of 1024 by 768 at the origin,
// (1024 - 364) / 2 = 330 and (768 - 476) / 2 = 146, not 50 and 50.
ControlRecord WindowRecord() {
  // The flags and the palette of MainWindow come from these properties: both button settings add
  // their hints, in_taskbar keeps Qt::Tool out, and kButtonFace leaves the palette as it is.
  return {.id = kMainWindow,
          .kind = ControlKind::Window,
          .name = "",
          .place = {50, 50, 364, 476},
          .visible = true,
          .tab_stop = false,
          .properties = WindowProperties{.title = "Vorlanta v1.01",
                                         .start_position = StartPosition::Centred,
                                         .fixed_frame = true,
                                         .minimise_button = true,
                                         .maximise_button = true,
                                         .movable = true,
                                         .in_taskbar = true,
                                         .always_on_top = false,
                                         .background = kButtonFace,
                                         .icon = "",
                                         .esc_closes = true,
                                         .enter_moves_focus = false,
                                         .f1_opens_help = false},
          .bindings = {{event::kCreated, routine::kShowPreviewOnCreated}}};
}

}  // namespace

// One row a control, in definition order: id, kind, name, place, visible, tab stop, the kind's
// own properties, the bindings.
// clang-format off
WindowTemplate BuildMainWindowTemplate() {
  using K = ControlKind;
  // The rows are filled by position, so a field added to or moved within ControlRecord shifts them
  // all; the two truth values are visible, then tab stop. Each name is split before its digit
  // because a hex escape takes every hex digit that follows: "\xA5" "4" in one piece would read as
  // \xA54. The three invisible edit boxes carry the head, middle and tail templates as their
  // content. Event numbers repeat between kinds (a click and a text change are both 0), so a
  // binding has meaning only together with its row's kind.
  return {
      kMainWindow,
      {
          WindowRecord(),
          {ids::按钮4, K::Button, "\xB0\xB4\xC5\xA5" "4", {218, 415, 88, 25}, true, true,
           ButtonProperties{"Quenmoor"}, {{event::kClicked, routine::kOpenHomePage}}},
          {ids::按钮3, K::Button, "\xB0\xB4\xC5\xA5" "3", {129, 415, 88, 25}, true, true,
           ButtonProperties{"\xB8\xB4\xD6\xC6\xB4\xFA\xC2\xEB"},  // 复制代码
           {{event::kClicked, routine::kCopyCode}}},
          {ids::按钮2, K::Button, "\xB0\xB4\xC5\xA5" "2", {40, 415, 88, 25}, true, true,
           ButtonProperties{"\xC7\xE5\xBF\xD5\xC4\xDA\xC8\xDD"},  // 清空内容
           {{event::kClicked, routine::kClearInput}}},
          {ids::标签1, K::Label, "\xB1\xEA\xC7\xA9" "1", {184, 285, 56, 24}, true, false,
           LabelProperties{"\xD2\xF5\xD3\xB0\xB4\xF3\xD0\xA1:"},  // 阴影大小:
           {}},
          {ids::选择框1, K::CheckBox, "\xD1\xA1\xD4\xF1\xBF\xF2" "1", {104, 285, 72, 24}, true,
           true, CheckBoxProperties{"\xD7\xD4\xB6\xAF\xD4\xA4\xC0\xC0", true},  // 自动预览
           {}},
          {ids::编辑框6, K::EditBox, "\xB1\xE0\xBC\xAD\xBF\xF2" "6", {16, 313, 328, 88}, true, true,
           MultiLine(kBlurb), {}},
          {ids::编辑框5, K::EditBox, "\xB1\xE0\xBC\xAD\xBF\xF2" "5", {240, 285, 32, 24}, true, true,
           EditBoxProperties{.content = glow::kDefaultStrength,
                             .multi_line = false,
                             .scroll_bars = ScrollBars::None,
                             .alignment = Alignment::Centre,
                             .maximum_length = 2,
                             .font = kStrengthFont},
           {{event::kTextChanged, routine::kRegenerateOnStrength}}},
          {ids::按钮1, K::Button, "\xB0\xB4\xC5\xA5" "1", {16, 285, 80, 24}, true, true,
           ButtonProperties{"\xD4\xA4\xC0\xC0\xD0\xA7\xB9\xFB"},  // 预览效果
           {{event::kClicked, routine::kShowPreview}}},
          {ids::编辑框3, K::EditBox, "\xB1\xE0\xBC\xAD\xBF\xF2" "3", {8, 512, 312, 32}, false, true,
           MultiLine(glow::kMiddleTemplate), {}},
          {ids::颜色选择器1, K::ColourPicker, "\xD1\xD5\xC9\xAB\xD1\xA1\xD4\xF1\xC6\xF7" "1",
           {272, 285, 72, 24}, true, true, ColourPickerProperties{glow::kDefaultColour, false},
           {{event::kColourChanged, routine::kRegenerateOnColour}}},
          {ids::编辑框4, K::EditBox, "\xB1\xE0\xBC\xAD\xBF\xF2" "4", {8, 552, 312, 40}, false, true,
           MultiLine(glow::kTailTemplate), {}},
          {ids::编辑框2, K::EditBox, "\xB1\xE0\xBC\xAD\xBF\xF2" "2", {8, 464, 312, 40}, false, true,
           MultiLine(glow::kHeadTemplate), {}},
          {ids::编辑框1, K::EditBox, "\xB1\xE0\xBC\xAD\xBF\xF2" "1", {16, 184, 328, 96}, true, true,
           MultiLine("", ScrollBars::Vertical), {{event::kTextChanged, routine::kRegenerateCode}}},
          {ids::超文本浏览框1, K::HtmlView, "\xB3\xAC\xCE\xC4\xB1\xBE\xE4\xAF\xC0\xC0\xBF\xF2" "1",
           {16, 16, 328, 160}, true, true, HtmlViewProperties{2, false, true, ""}, {}},
          {ids::分组框1, K::GroupBox, "\xB7\xD6\xD7\xE9\xBF\xF2" "1", {8, 3, 344, 406}, true, false,
           GroupBoxProperties{""}, {}},
      }};
}
// clang-format on

}  // namespace vorlanta
