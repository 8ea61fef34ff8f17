// SPDX-License-Identifier: MIT
#include "program_globals.h"

namespace vorlanta {

void InitGlobals() {}

void AtProgramEnd() {}

}  // namespace vorlanta
