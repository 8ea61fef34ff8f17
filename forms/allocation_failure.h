#pragma once
// Every allocation failure of the process ends the same way: the run-time error box with the size
// asked for, then status -1.

namespace vorlanta {

// The text operations report through their own allocator. Everything else (the conversion
// buffers, the toolkit's containers) allocates through operator new, replaced in this module,
// or fails with std::bad_alloc, which the terminate handler installed here turns into the box.
void InstallAllocationFailureHandling();

}  // namespace vorlanta
