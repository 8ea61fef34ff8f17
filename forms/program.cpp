// SPDX-License-Identifier: MIT
#include "program.h"

#include <unistd.h>
#include <QApplication>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

#include "allocation_failure.h"
#include "core/memory.h"
#include "core/run_directory.h"
#include "platform/child_processes.h"
#include "platform/message_box.h"
#include "platform/process_info.h"
#include "platform/termination_signals.h"
#include "program_state.h"
#include "top_level_window.h"
#include "window_loader.h"

namespace vorlanta {
namespace {

constexpr std::string_view kLoadFailed =
    "\xD4\xD8\xC8\xEB\xC6\xF4\xB6\xAF\xB4\xB0\xBF\xDA\xCA\xA7\xB0\xDC";  // 载入启动窗口失败

// The thread that runs the event loop: the one the program was prepared on.
std::atomic<std::thread::id> g_gui_thread{};

// Requests fail on any thread, the web engine's among them, but the error box belongs to the GUI
// thread alone. Elsewhere the reporter returns, and the message goes to standard error, with the
// same status.
void ShowAllocationFailure(std::string_view message) {
  if (std::this_thread::get_id() != g_gui_thread.load()) return;
  ReportRuntimeError(Text(message), 0);
}

bool g_close_requested = false;  // asked to end before the event loop ran

// Every loaded window closed as its close box closes it: the last one gone ends the event loop,
// and the shut-down follows with the status 0.
void CloseEveryWindow() {
  for (const WindowId id : State().LoadedIds()) {
    const LoadedWindow* window = State().FindLoaded(id);
    if (window != nullptr && window->widget) window->widget->close();
  }
}

// A termination signal that comes while the window is still being loaded waits for the event
// loop, so that the loading runs to its end first; one that comes while the error box is up
// answers the box.
void CloseOnSignal() {
  if (platform::AnswerShownBox()) return;  // the error box, answered as OK answers it
  if (State().LoopStarted()) {
    CloseEveryWindow();
  } else {
    g_close_requested = true;
  }
}

void PrepareShell() {
  FixRunDirectoryFromNative(platform::NativeExecutablePath());
  if (RunDirectoryKnown()) platform::SetCurrentDirectory(GetRunDirectory());
  KeepLargeBlocksOnTheHeap();
  g_gui_thread.store(std::this_thread::get_id());
  SetAllocationFailureReporter(&ShowAllocationFailure);
  InstallAllocationFailureHandling();
}

}  // namespace

void PrepareProgram(const ProgramParts& parts) {
  PrepareShell();
  std::vector<WindowTemplate> templates;
  if (parts.windows) templates = parts.windows();
  State().Prepare(parts, std::move(templates), parts.end_routine);
  if (parts.init_globals != nullptr) parts.init_globals();
}

int StartProgram(const ProgramParts& parts) {
  PrepareProgram(parts);
  g_close_requested = false;
  platform::OnTerminationSignal(&CloseOnSignal);
  if (!LoadWindow(parts.start_window)) ReportRuntimeError(Text(kLoadFailed), 0);
  RunEventLoop();
  return 0;
}

void RunEventLoop() {
  ProgramState& state = State();
  state.MarkLoopStarted();
  if (!state.AnyWindowLoaded()) return;
  if (std::exchange(g_close_requested, false)) QTimer::singleShot(0, &CloseEveryWindow);
  QApplication::exec();
}

void ShutDown() {
  ProgramState& state = State();
  if (!state.BeginShutDown()) return;
  state.RaiseSuspension();  // for good: no event is delivered from here on
  while (state.AnyWindowLoaded()) DestroyWindow(state.AnyLoadedId());
  state.ReleaseTemplates();
  if (const Routine end = state.TakeEndRoutine()) end();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void EndProgram(int status) {
  ShutDown();
  std::fflush(nullptr);
  // The toolkit's own teardown is skipped: the process ends here with the status as given. The
  // web engine's helpers end with it rather than outlive it.
  platform::EndChildProcesses();
  _exit(status);
}

}  // namespace vorlanta
