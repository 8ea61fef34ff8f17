// SPDX-License-Identifier: MIT
#pragma once

namespace vorlanta {

// After a routine has run: once the user has left the program idle for a moment, the memory that
// the work released goes back to the system (a large text leaves hundreds of megabytes free in
// the heap, the toolkit's included). Each call puts the moment off, so typing runs untouched.
void ScheduleMemoryReturn();

}  // namespace vorlanta
