#pragma once

#include "program_parts.h"

namespace vorlanta {

// The control kinds and routines of this layer; the HTML view and the preview come from above.
ProgramParts StandardParts();

}  // namespace vorlanta
