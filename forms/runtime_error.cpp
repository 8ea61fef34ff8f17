// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QWidget>

#include "core/text_operations.h"
#include "platform/message_box.h"
#include "program.h"
#include "program_state.h"

namespace vorlanta {
namespace {

// Composes the error box's text and carries a run-time error through to the end of the process,
// with events suspended from before the box opens.
constexpr std::string_view kTitle = "\xB4\xED\xCE\xF3";  // 错误
constexpr std::string_view kHeading =
    "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!\r\n\r\n";  // 运行时出错!
constexpr std::string_view kCodeLabel = "\xB4\xED\xCE\xF3\xB4\xFA\xC2\xEB\xA3\xBA";  // 错误代码：
constexpr std::string_view kMessageLabel =
    "\xB4\xED\xCE\xF3\xD0\xC5\xCF\xA2\xA3\xBA";  // 错误信息：

// A part without content leaves out its label too: code 0 with a message gives the heading and the
// message line only.
Text BuildBoxText(const Text& message, std::int32_t code) {
  const Text code_part = code == 0 ? Text() : JoinTexts(kCodeLabel, ToText(code), "\r\n\r\n");
  const Text message_part = message.empty() ? Text() : JoinTexts(kMessageLabel, message, "\r\n");
  return JoinTexts(kHeading, code_part, message_part);
}

// The windows behind the box stay as the failure left them: none of them paints, and what was
// waiting to be delivered goes, so that nothing of theirs asks for memory again before the program
// ends. An edit box's layout that a failed request left halfway would ask for the same memory again
// as it paints, and fail again.
void HoldTheWindowsStill() {
  if (QCoreApplication::instance() == nullptr) return;
  for (QWidget* window : QApplication::topLevelWidgets()) window->setUpdatesEnabled(false);
  QCoreApplication::removePostedEvents(nullptr);
}

}  // namespace

void ReportRuntimeError(const Text& message, std::int32_t code) {
  ProgramState& state = State();
  state.RaiseSuspension();  // while the box is shown, events are dropped
  HoldTheWindowsStill();
  platform::ShowErrorBox(Text(kTitle), BuildBoxText(message, code));
  state.ForgetEndRoutine();
  EndProgram(-1);
}

}  // namespace vorlanta
