// SPDX-License-Identifier: MIT
#include "window_ids.h"

#include <array>
#include <cstdio>
#include <utility>

namespace vorlanta {
namespace {

struct Named {
  ControlId id;
  std::string_view role;
  std::string_view name;  // UTF-8
};

// The count is fixed: a sixteenth row does not compile, while a missing one leaves a zeroed entry
// that Find would match for id 0.
constexpr std::array<Named, 15> kControls{{
    {ids::按钮4, "home-page-button", "按钮4"},
    {ids::按钮3, "copy-button", "按钮3"},
    {ids::按钮2, "clear-button", "按钮2"},
    {ids::标签1, "strength-label", "标签1"},
    {ids::选择框1, "auto-preview", "选择框1"},
    {ids::编辑框6, "code-box", "编辑框6"},
    {ids::编辑框5, "strength-box", "编辑框5"},
    {ids::按钮1, "preview-button", "按钮1"},
    {ids::编辑框3, "middle-template", "编辑框3"},
    {ids::颜色选择器1, "colour-picker", "颜色选择器1"},
    {ids::编辑框4, "tail-template", "编辑框4"},
    {ids::编辑框2, "head-template", "编辑框2"},
    {ids::编辑框1, "input-box", "编辑框1"},
    {ids::超文本浏览框1, "preview", "超文本浏览框1"},
    {ids::分组框1, "group-frame", "分组框1"},
}};

const Named* Find(ControlId id) {
  for (const Named& named : kControls) {
    if (named.id == id) return &named;
  }
  return nullptr;
}

}  // namespace

// The view refers to a string literal, so callers may keep it for the program's whole life.
std::string_view ControlRole(ControlId id) {
  const Named* named = Find(id);
  return named == nullptr ? std::string_view() : named->role;
}

std::string ControlName(ControlId id) {
  if (const Named* named = Find(id)) {
    // For the input box this gives "编辑框1 (input-box)".
    return std::string(named->name) + " (" + std::string(named->role) + ")";
  }
  // "0x", eight digits and the terminator take 11 of the 16 bytes; id 0x2A prints as 0x0000002A.
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", id);
  return hex;
}

}  // namespace vorlanta
