// SPDX-License-Identifier: MIT
#pragma once

namespace vorlanta {

// The program's global data and its end routine. It has no global data, and its end routine has
// nothing to release: both do nothing, and both are run where a program's are.
void InitGlobals();
void AtProgramEnd();

}  // namespace vorlanta
