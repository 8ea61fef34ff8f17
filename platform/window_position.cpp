#include "window_position.h"

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace vorlanta::platform {

std::optional<QPoint> ClientPositionOnScreen(const QWidget* window) {
  if (window == nullptr || !window->isVisible() || window->windowHandle() == nullptr ||
      QGuiApplication::platformName() != QLatin1String("xcb")) {
    return std::nullopt;
  }
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 == nullptr ? nullptr : x11->connection();
  if (connection == nullptr) return std::nullopt;
  const xcb_window_t client = static_cast<xcb_window_t>(window->windowHandle()->winId());
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
      xcb_translate_coordinates_reply(
          connection, xcb_translate_coordinates(connection, client, root, 0, 0), nullptr),
      &std::free);
  if (!reply) return std::nullopt;
  const double ratio = window->devicePixelRatioF();
  return QPoint(static_cast<int>(std::lround(reply->dst_x / ratio)),
                static_cast<int>(std::lround(reply->dst_y / ratio)));
}

QPoint MapToScreen(const QWidget* widget, const QPoint& point) {
  const QWidget* window = widget->window();
  if (const std::optional<QPoint> client = ClientPositionOnScreen(window)) {
    return *client + widget->mapTo(window, point);
  }
  return widget->mapToGlobal(point);
}

}  // namespace vorlanta::platform
