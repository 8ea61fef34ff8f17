// SPDX-License-Identifier: MIT
#pragma once
// Whether the program has a display to show its window on, asked before the toolkit starts: the
// toolkit itself gives up without one by aborting, with words meant for whoever installed it.

#include <string>

namespace vorlanta::platform {

// Empty when a display can be opened (or when another platform than X11 was asked for, which the
// toolkit checks itself); else one line that says why none could be.
std::string WhyNoDisplay();

}  // namespace vorlanta::platform
