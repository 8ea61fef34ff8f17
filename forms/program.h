// SPDX-License-Identifier: MIT
#pragma once
// The program's start, its event loop and its end.

#include <cstdint>

#include "core/text.h"
#include "program_parts.h"

namespace vorlanta {

// Prepares the shell, builds the window definitions, loads the start window and runs the event
// loop until it is closed. Returns 0; a window that cannot be loaded ends the program instead.
int StartProgram(const ProgramParts& parts);

// The first steps of the start: the run directory and the current directory, the definitions,
// the globals, the end routine. Loading and the loop follow.
void PrepareProgram(const ProgramParts& parts);

// Dispatches messages until the last window has closed.
void RunEventLoop();

// Once: no more events, the definitions released, the end routine run, the windows destroyed.
void ShutDown();

// Shows the run-time error box and ends the program with status -1.
[[noreturn]] void ReportRuntimeError(const Text& message, std::int32_t code);

// Runs the shut-down and ends the process with the status, without the toolkit's own teardown;
// the web engine's helper processes end with it.
[[noreturn]] void EndProgram(int status);

}  // namespace vorlanta
