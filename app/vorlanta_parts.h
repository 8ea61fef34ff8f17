// SPDX-License-Identifier: MIT
#pragma once
#include "forms/program_parts.h"

namespace vorlanta {

// Vorlanta's program: its window definition and the window its start loads, the runtime's kinds
// of control with its own code box, its routines, the roles of its controls, and its globals.
// The HTML view and the preview come from above.
ProgramParts VorlantaParts();

}  // namespace vorlanta
