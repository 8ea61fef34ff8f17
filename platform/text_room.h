// SPDX-License-Identifier: MIT
#pragma once
// Room for a large text in an edit box, made sure of before the toolkit is given it. The
// toolkit's document does not survive a request for memory that fails: it writes through it, and
// the program ends by a crash. So the memory that the document and the box's layout will take is
// reserved once, and given back, first; where it cannot be had, the failure is reported as every
// other one is, with the size asked for.

#include <cstddef>

namespace vorlanta::platform {

// How a text goes into a box: pasted or dropped at the caret, which then stands after it (its
// line laid out, the paste kept as a step to undo), or written whole by the program, the caret at
// the start.
enum class TextArrival { kPasted, kWritten };

// The bytes that `units` UTF-16 units in `breaks` + 1 paragraphs take, at their peak, on the way
// in. Measured (the peak of the address space in use, in a box of the program's own): a paste of
// lines of 9 characters takes some 450 bytes a paragraph and 23 a character, one paragraph of
// tens of millions of characters up to 40 a character; a write some 500 bytes a paragraph and 6 a
// character.
std::size_t RoomForText(std::size_t units, std::size_t breaks, TextArrival arrival);

// Returns where that room can be had now; else reports the failure (the run-time error box, then
// the end of the program) and does not return.
void MakeRoomForText(std::size_t units, std::size_t breaks, TextArrival arrival);

}  // namespace vorlanta::platform
