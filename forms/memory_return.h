// SPDX-License-Identifier: MIT
#pragma once

namespace vorlanta {

// How long the program is left idle before the memory goes back: long enough for a pause in
// typing, whose next keystroke would otherwise touch all its blocks afresh (some 25 ms of each
// keystroke at 1 MB of input), and short enough that the memory is back long before anyone looks.
inline constexpr int kIdleBeforeMemoryReturnMs = 2000;

// After a routine has run: once the user has left the program idle for a moment, the memory that
// the work released goes back to the system (a large text leaves hundreds of megabytes free in
// the heap, the toolkit's included). Each call puts the moment off, so typing runs untouched.
void ScheduleMemoryReturn();

}  // namespace vorlanta
