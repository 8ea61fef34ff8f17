// SPDX-License-Identifier: MIT
#pragma once
// The frame that a window manager draws around a top-level window, as it tells it on the X
// server (_NET_FRAME_EXTENTS), and a watch that learns it, and the window's mapping, from the
// server's events, so that nothing has to look for the frame now and then.

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <functional>
#include <optional>

class QWidget;

namespace vorlanta::platform {

// Asks the window manager to set the extents of the frame it will draw around the window, before
// the window is mapped (_NET_REQUEST_FRAME_EXTENTS). False off X; a window manager that does not
// know the request tells the extents once it has framed the window, or never.
bool RequestFrameExtents(QWidget* window);

// The extents that the window manager has set on the window, in the toolkit's pixels; nothing
// while it has set none, or off X.
std::optional<QMargins> FrameExtents(const QWidget* window);

// True when a window manager runs on the X server (it names itself on the root window,
// _NET_SUPPORTING_WM_CHECK); false without one, or off X.
bool WindowManagerRuns();

// Calls `changed` each time the window manager sets the window's frame extents, and each time the
// window is mapped, exposed or configured on the X server. Does nothing off X. Ends with the
// window, or when deleted.
class FrameExtentsWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  FrameExtentsWatch(QWidget* window, std::function<void()> changed);
  ~FrameExtentsWatch() override;
  FrameExtentsWatch(const FrameExtentsWatch&) = delete;
  FrameExtentsWatch& operator=(const FrameExtentsWatch&) = delete;

  bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;

 private:
  QWidget* window_;
  std::function<void()> changed_;
  bool installed_ = false;
};

}  // namespace vorlanta::platform
