// SPDX-License-Identifier: MIT
#pragma once
// Where a window's client area really lies on the screen, how large it is, and asking for its size.

#include <QPoint>
#include <QSize>
#include <optional>

class QWidget;

namespace vorlanta::platform {

// The screen position of the top-level window's client area as the X server knows it; nothing on
// other platforms, or when the server cannot tell. The toolkit's own idea of it can lag behind a
// window manager that moves the window into its frame without saying so.
std::optional<QPoint> ClientPositionOnScreen(const QWidget* window);

// True once the X server shows the top-level window (mapped, and its frame with it); true off X,
// where there is no server to ask.
bool ViewableOnScreen(const QWidget* window);

// The size of the top-level window's client area as the X server has it; nothing elsewhere.
std::optional<QSize> ClientSizeOnScreen(const QWidget* window);

// Asks the window manager for a new client size of the shown top-level window, and for nothing
// else: a request that carries no position cannot move the window, whatever the toolkit believes
// about its frame at that moment. False where there is no X server; the caller resizes then.
bool RequestClientSize(const QWidget* window, const QSize& size);

}  // namespace vorlanta::platform
