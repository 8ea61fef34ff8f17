#pragma once
// The program's start, its event loop and its end.

#include <cstdint>

#include "core/text.h"
#include "program_parts.h"

namespace vorlanta {

// Prepares the shell, builds the window definitions, loads the main window and runs the event
// loop until it is closed. Returns 0; a window that cannot be loaded ends the program instead.
int StartProgram(const ProgramParts& parts);

// The first steps of the start: the run directory and the current directory, the definitions,
// the globals, the end routine. Loading and the loop follow.
void PrepareProgram(const ProgramParts& parts);

// After a routine has run: once the user has left the program idle for a moment, the memory that
// the work released goes back to the system (a large text leaves hundreds of megabytes free in
// the heap, the toolkit's included). Each call puts the moment off, so typing runs untouched.
void ScheduleMemoryReturn();

// Dispatches messages until the last window has closed.
void RunEventLoop();

// Once: no more events, the definitions released, the end routine run, the windows destroyed.
void ShutDown();

// Shows the run-time error box and ends the program with status -1.
[[noreturn]] void ReportRuntimeError(const Text& message, std::int32_t code);

// Runs the shut-down and ends the process with the status.
[[noreturn]] void EndProgram(int status);

// The program's global data and end routine: it has none, and the end routine does nothing.
void InitGlobals();
void AtProgramEnd();

}  // namespace vorlanta
