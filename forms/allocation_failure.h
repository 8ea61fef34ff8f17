// SPDX-License-Identifier: MIT
#pragma once
// Every allocation failure that reaches the program ends the same way: the run-time error box with
// the size asked for, then status -1. The box is shown from the GUI thread only; a request that
// fails on another thread (the web engine's threads allocate through the same operator new) writes
// the message to standard error and ends the process with the same status.

namespace vorlanta {

// The text operations report through their own allocator. The C++ objects of the program and of
// the libraries it runs (the standard containers, the web engine's parts) allocate through
// operator new, replaced in this module, or fail with std::bad_alloc, which the terminate handler
// installed here reports. The toolkit's containers do not allocate through operator new but with
// malloc: where their failure throws std::bad_alloc, it is reported with the size unknown; where
// the toolkit handles it itself, the process ends the toolkit's way.
void InstallAllocationFailureHandling();

}  // namespace vorlanta
