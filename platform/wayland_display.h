// SPDX-License-Identifier: MIT
#pragma once
// The Wayland display of the session, as its clients find it: the socket that WAYLAND_DISPLAY
// names, under XDG_RUNTIME_DIR unless it is a path of its own.

#include <string>

namespace vorlanta::platform {

// The socket's path; empty when WAYLAND_DISPLAY is not set (or names no path that can be had).
std::string WaylandSocketPath();

// True when a compositor accepts a connection at that socket (or when WAYLAND_SOCKET hands this
// process a connection made for it). Asked before the toolkit starts, and as the program ends.
bool WaylandDisplayAnswers();

// True when the toolkit shows the windows on Wayland itself (not through XWayland).
bool OnWayland();

}  // namespace vorlanta::platform
