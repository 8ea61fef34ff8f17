// SPDX-License-Identifier: MIT
#pragma once
// Which of the toolkit's platforms shows the window, chosen before the toolkit starts: the
// toolkit itself gives up on a platform it cannot have by aborting, with words meant for whoever
// installed it.

#include <string>

namespace vorlanta::platform {

// Chooses the platform for the toolkit (QT_QPA_PLATFORM; the programs this one starts still get
// the variable as it was): Wayland itself where the session's compositor answers and the
// toolkit's Wayland platform is installed, else the X server (XWayland, in a Wayland session),
// quietly, where one answers. A platform other than these two that was asked for (offscreen, say)
// is left to the toolkit. Empty when the window can be shown; else one line that says why not.
std::string ChooseDisplayPlatform();

}  // namespace vorlanta::platform
