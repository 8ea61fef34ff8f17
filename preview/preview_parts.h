#pragma once

#include "app/program_parts.h"

namespace vorlanta {

// Adds the HTML view kind and the preview routines.
void AddPreviewParts(ProgramParts& parts);

}  // namespace vorlanta
