// SPDX-License-Identifier: MIT
#include "window_position.h"

#include <QWidget>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "x_connection.h"

namespace vorlanta::platform {

namespace {

// The X connection and the window of a shown top-level widget; none off X.
struct XWindow {
  xcb_connection_t* connection = nullptr;
  xcb_window_t window = 0;
};

// A widget that has no window handle of its own, as an ordinary child widget has none, is turned
// away together with null and hidden ones, so the functions below never ask the server about a
// window id that belongs to something else.
std::optional<XWindow> XWindowOf(const QWidget* window) {
  if (window == nullptr || !window->isVisible() || window->windowHandle() == nullptr) {
    return std::nullopt;
  }
  xcb_connection_t* connection = XConnection();
  if (connection == nullptr) return std::nullopt;
  return XWindow{connection, static_cast<xcb_window_t>(window->windowHandle()->winId())};
}

}  // namespace

std::optional<QPoint> ClientPositionOnScreen(const QWidget* window) {
  const std::optional<XWindow> x = XWindowOf(window);
  if (!x) return std::nullopt;
  xcb_connection_t* connection = x->connection;
  const xcb_window_t client = x->window;
  const xcb_window_t root = RootWindow(connection);
  // The client's corner (0, 0) is translated into root coordinates. The window's own geometry
  // would not do: its position is relative to its parent, which is the frame once a window manager
  // has put the window into one. Fetching the reply blocks until the server answers; a failed
  // request gives null.
  const XReply<xcb_translate_coordinates_reply_t> reply(
      xcb_translate_coordinates_reply(
          connection, xcb_translate_coordinates(connection, client, root, 0, 0), nullptr),
      &std::free);
  if (!reply) return std::nullopt;
  const double ratio = window->devicePixelRatioF();
  // The server counts device pixels, the toolkit logical ones. At a ratio of 2, a dst_x of 301 is
  // 150.5 and becomes 151; lround takes halves away from zero, so -301 becomes -151.
  return QPoint(static_cast<int>(std::lround(reply->dst_x / ratio)),
                static_cast<int>(std::lround(reply->dst_y / ratio)));
}

bool ViewableOnScreen(const QWidget* window) {
  const std::optional<XWindow> x = XWindowOf(window);
  if (!x) return true;
  const XReply<xcb_get_window_attributes_reply_t> reply(
      xcb_get_window_attributes_reply(x->connection,
                                      xcb_get_window_attributes(x->connection, x->window), nullptr),
      &std::free);
  // A mapped window inside a frame that is still unmapped counts as unviewable, so this stays
  // false until every ancestor is mapped too. No reply is also false.
  return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::optional<QSize> ClientSizeOnScreen(const QWidget* window) {
  const std::optional<XWindow> x = XWindowOf(window);
  if (!x) return std::nullopt;
  const XReply<xcb_get_geometry_reply_t> reply(
      xcb_get_geometry_reply(x->connection, xcb_get_geometry(x->connection, x->window), nullptr),
      &std::free);
  if (!reply) return std::nullopt;
  const double ratio = window->devicePixelRatioF();
  return QSize(static_cast<int>(std::lround(reply->width / ratio)),
               static_cast<int>(std::lround(reply->height / ratio)));
}

bool RequestClientSize(const QWidget* window, const QSize& size) {
  const std::optional<XWindow> x = XWindowOf(window);
  if (!x) return false;
  const double ratio = window->devicePixelRatioF();
  // The values must stand in the order of the mask's bits, width before height. At a ratio of 1.5,
  // a width of 333 is 499.5 and is sent as 500, which ClientSizeOnScreen turns back into 333.
  const uint32_t values[] = {static_cast<uint32_t>(std::lround(size.width() * ratio)),
                             static_cast<uint32_t>(std::lround(size.height() * ratio))};
  xcb_configure_window(x->connection, x->window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       values);
  // The request would otherwise wait in the library's output buffer. No answer is awaited, so true
  // means sent, not resized.
  xcb_flush(x->connection);
  return true;
}

}  // namespace vorlanta::platform
