// SPDX-License-Identifier: MIT
#include "window_commands.h"

#include <string>

#include "core/text_operations.h"
#include "forms/routine_access.h"
#include "home_page.h"
#include "platform/brief_note.h"
#include "platform/clipboard.h"
#include "platform/run_command_line.h"
#include "window_properties.h"

namespace vorlanta {
namespace {

// Narrow texts, in the GBK code page.
constexpr std::string_view kCopied = "\xD2\xD1\xB8\xB4\xD6\xC6 ";      // 已复制
constexpr std::string_view kCharacters = " \xB8\xF6\xD7\xD6\xB7\xFB";  // 个字符
constexpr std::string_view kNoClipboard =
    "\xB8\xB4\xD6\xC6\xCA\xA7\xB0\xDC\xA3\xBA\xC3\xBB\xD3\xD0\xBF\xC9\xD3\xC3\xB5\xC4\xBC\xF4\xCC"
    "\xF9\xB0\xE5";  // 复制失败：没有可用的剪贴板
constexpr std::string_view kNoOpener =
    "\xCE\xDE\xB7\xA8\xB4\xF2\xBF\xAA\xD6\xF7\xD2\xB3\xA3\xBA\xD5\xD2\xB2\xBB\xB5\xBD explorer "
    "\xBB\xF2 xdg-open";  // 无法打开主页：找不到 explorer 或 xdg-open
constexpr std::string_view kOpenerFailed =
    "\xCE\xDE\xB7\xA8\xB4\xF2\xBF\xAA\xD6\xF7\xD2\xB3\xA3\xBA\xB4\xF2\xBF\xAA\xB3\xCC\xD0\xF2\xCD"
    "\xCB\xB3\xF6\xA3\xAC\xD7\xB4\xCC\xAC ";  // 无法打开主页：打开程序退出，状态

QWidget* WidgetOf(ControlId id) {
  const Control* control = FindControl(kMainWindow, id);
  return control == nullptr ? nullptr : control->widget();
}

}  // namespace

void ClearInput() { WriteText(ids::编辑框1, Text()); }

// A brief note beside the button says what was copied; its caption stays as it is.
void CopyCode() {
  const Text code = ReadText(ids::编辑框6);
  if (!platform::SetClipboardText(code)) {
    platform::ShowBriefNote(WidgetOf(ids::按钮3), Text(kNoClipboard));
    return;
  }
  const std::string count = std::to_string(platform::CharactersForOthers(code));
  platform::ShowBriefNote(WidgetOf(ids::按钮3), JoinTexts(kCopied, count, kCharacters));
}

// The command line is fixed by the build: nothing the user types goes into it.
// An opener that cannot be found, or that ends with a failure at once, is named beside the button.
void OpenHomePage() {
  const Text command_line = JoinTexts("explorer ", setting::kHomePage);
  const auto failed_at_once = [](int status) {
    const std::string number = std::to_string(status);
    platform::ShowBriefNote(WidgetOf(ids::按钮4), JoinTexts(kOpenerFailed, number));
  };
  if (!platform::RunCommandLine(command_line, /*wait=*/false, {}, failed_at_once)) {
    platform::ShowBriefNote(WidgetOf(ids::按钮4), Text(kNoOpener));
  }
}

}  // namespace vorlanta
