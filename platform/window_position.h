#pragma once
// Where a window's client area really lies on the screen.

#include <QPoint>
#include <optional>

class QWidget;

namespace vorlanta::platform {

// The screen position of the top-level window's client area as the X server knows it; nothing on
// other platforms, or when the server cannot tell. The toolkit's own idea of it can lag behind a
// window manager that moves the window into its frame without saying so.
std::optional<QPoint> ClientPositionOnScreen(const QWidget* window);

// A point of `widget` on the screen: from the server's position of its window where known, else
// as the toolkit maps it.
QPoint MapToScreen(const QWidget* widget, const QPoint& point);

}  // namespace vorlanta::platform
