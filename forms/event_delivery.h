// SPDX-License-Identifier: MIT
#pragma once
// Synchronous, nesting event delivery: a raised event runs its bound routine to its end before
// RaiseEvent returns. While delivery is suspended every raised event is dropped.

#include <cstdint>
#include <span>

#include "ids.h"

namespace vorlanta {

// True when a routine was called.
bool RaiseEvent(WindowId window, ControlId control, int event,
                std::span<const std::int32_t> arguments = {});

// Each first dispatches the toolkit's waiting messages, then raises or lowers the count.
void SuspendEvents();
void ResumeEvents();

}  // namespace vorlanta
