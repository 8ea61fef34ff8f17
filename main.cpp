// SPDX-License-Identifier: MIT
// Vorlanta: turns a text into glowing HTML, shows the code and previews it.

#include <cstdio>
#include <string>

#include "app/vorlanta_parts.h"
#include "forms/program.h"
#include "forms/start_limits.h"
#include "platform/clipboard_keeper.h"
#include "platform/display_check.h"
#include "platform/termination_signals.h"
#include "preview/preview_parts.h"
#include "preview/toolkit_start.h"

int main(int /*argc*/, char* argv[]) {
  // Without a display, or without the toolkit's platform for it, the toolkit would abort; the
  // program chooses one it can have, or says why there is none in one line.
  if (const std::string why = vorlanta::platform::ChooseDisplayPlatform(); !why.empty()) {
    std::fprintf(stderr, "vorlanta: %s\n", why.c_str());
    return 255;
  }
  // Under too tight a limit of address space the web engine cannot start its threads or its page
  // process; the program says so rather than end by a trap, show a window that never answers or
  // a preview that stops for good.
  vorlanta::RefuseTightAddressSpace();
  vorlanta::platform::CatchTerminationSignals();
  // The program takes nothing from its command line: the toolkit sees the program's name alone,
  // so that none of its own options (a window title, a mirrored layout, a platform) applies.
  static int toolkit_argc = 1;
  static char* toolkit_argv[] = {argv[0], nullptr};
  const vorlanta::ToolkitStart toolkit(toolkit_argc, toolkit_argv);
  vorlanta::ProgramParts parts = vorlanta::VorlantaParts();
  vorlanta::AddPreviewParts(parts);
  const int status = vorlanta::StartProgram(parts);
  vorlanta::ShutDown();
  vorlanta::platform::KeepClipboardAfterExit();
  // The process ends here, as on every other way out: the web engine's threads are still at work
  // while the toolkit would tear itself down, and a teardown racing them can end in a crash.
  vorlanta::EndProgram(status);
}
