#include "program.h"

#include <unistd.h>
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "allocation_failure.h"
#include "codegen/memory.h"
#include "codegen/run_directory.h"
#include "main_window_data.h"
#include "platform/process_info.h"
#include "program_state.h"
#include "window_loader.h"

namespace vorlanta {
namespace {

constexpr std::string_view kLoadFailed =
    "\xD4\xD8\xC8\xEB\xC6\xF4\xB6\xAF\xB4\xB0\xBF\xDA\xCA\xA7\xB0\xDC";  // 载入启动窗口失败

[[noreturn]] void ShowAllocationFailure(std::string_view message) {
  ReportRuntimeError(Text(message), 0);
}

void PrepareShell() {
  const Text executable = platform::ExecutablePath();
  FixRunDirectory(executable.view());
  platform::SetCurrentDirectory(GetRunDirectory());
  SetAllocationFailureReporter(&ShowAllocationFailure);
  InstallAllocationFailureHandling();
}

}  // namespace

void PrepareEmbedding() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The web engine refuses to start its sandbox for the superuser; every other user keeps it.
  if (platform::RunsAsRoot()) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
}

void InitGlobals() {}

void AtProgramEnd() {}

void PrepareProgram(const ProgramParts& parts) {
  PrepareShell();
  std::vector<WindowTemplate> templates;
  templates.push_back(BuildMainWindowTemplate());
  State().Prepare(parts, std::move(templates), &AtProgramEnd);
  InitGlobals();
}

int StartProgram(const ProgramParts& parts) {
  PrepareProgram(parts);
  if (!LoadWindow(kMainWindow)) ReportRuntimeError(Text(kLoadFailed), 0);
  RunEventLoop();
  return 0;
}

void RunEventLoop() {
  ProgramState& state = State();
  state.MarkLoopStarted();
  if (!state.AnyWindowLoaded()) return;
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
  // The toolkit's own teardown is skipped: the process ends here with the status as given.
  _exit(status);
}

}  // namespace vorlanta
