// SPDX-License-Identifier: MIT
#pragma once
// Every block of bytes that the text and file operations hand out comes from here. A request that
// cannot be met is never ignored: it goes to the allocation-failure reporter, which does not
// return.

#include <cstddef>
#include <memory>
#include <string_view>

namespace vorlanta {

struct BlockDeleter {
  void operator()(char* block) const noexcept;
};

// An owned block of raw bytes.
using Block = std::unique_ptr<char[], BlockDeleter>;

// Returns a block of at least one byte that holds `bytes` bytes. Never returns an empty block.
Block AllocateBlock(std::size_t bytes);

// Called with the ready-made message (narrow text, no terminator) when a request fails, on the
// thread whose request failed, once for the whole process. It does not return where it can show
// the message; where it cannot (on a thread that cannot show it), it returns, and the default
// report follows: the message on standard error, in UTF-8, and the end of the process with status
// -1. Setting one holds back some address space, which a failure gives back before the reporter
// is called, so that it has room to show its message.
using AllocationFailureReporter = void (*)(std::string_view message);
void SetAllocationFailureReporter(AllocationFailureReporter reporter);

// Reports a request of `bytes` that could not be met, the way AllocateBlock does; for the other
// allocations of the program.
[[noreturn]] void ReportAllocationFailure(std::size_t bytes);
// The same for a request whose size is not known (a std::bad_alloc from elsewhere): the message
// says that the size is unknown.
[[noreturn]] void ReportAllocationFailureOfUnknownSize();

// Whether `bytes` more could be had now: that much is reserved from the system and given back at
// once, untouched. A request that a limit on the address space (or a system that promises no
// more memory than it has) would refuse is refused here first, so that work which cannot stop
// halfway (a library's own, that does not survive a failed request) need not begin.
bool CanReserve(std::size_t bytes);

// The allocator's thresholds for a process that builds large texts (see memory.cpp): called once
// at start-up, before the work begins.
void KeepLargeBlocksOnTheHeap();

// Gives the memory that the heap holds free back to the system. While the program works on a
// text, the heap keeps what a large text released, for the next keystroke (see memory.cpp);
// the caller calls this once the work is done, when the program waits for the user again.
void ReturnFreeMemory();

// Test seam: the next request fails as though the system had no memory left.
void FailNextAllocationForTesting();

}  // namespace vorlanta
