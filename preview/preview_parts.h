// SPDX-License-Identifier: MIT
#pragma once

#include "forms/program_parts.h"

namespace vorlanta {

// Adds the HTML view kind and the preview routines.
void AddPreviewParts(ProgramParts& parts);

}  // namespace vorlanta
