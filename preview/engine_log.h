// SPDX-License-Identifier: MIT
#pragma once
// The start's diagnostics on the terminal: the web engine's report of how it was set up, the log
// of its browser part and of its page processes (a GPU command buffer refused, and the like), and
// the toolkit's notice that XDG_RUNTIME_DIR is not set. A desktop program says nothing there
// while all is well, so they are held back unless the user asks for them with
// VORLANTA_ENGINE_LOG=1. The toolkit's other warnings and errors, the engine's fatal errors and
// the program's own lines still come through.

namespace vorlanta {

// True when VORLANTA_ENGINE_LOG is set to anything but "" or "0".
bool EngineLogAskedFor();

// Before the application object. Logging rules and engine flags that the user set stay in force
// (QT_LOGGING_RULES outranks the rules set here).
void HoldBackEngineLog();

}  // namespace vorlanta
