// SPDX-License-Identifier: MIT
#include "frame_extents.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "x_connection.h"

namespace vorlanta::platform {

namespace {

// Interned once and kept, as the event filter asks for it on each property change it sees.
xcb_atom_t ExtentsAtom(xcb_connection_t* connection) {
  static const xcb_atom_t atom = InternAtom(connection, "_NET_FRAME_EXTENTS");
  return atom;
}

// The window's native id; asking for it creates the native window of a widget not yet shown.
xcb_window_t NativeOf(QWidget* window) { return static_cast<xcb_window_t>(window->winId()); }

// Divides device pixels by the scale and rounds to the nearest: 37 at a ratio of 1.5 is 24.67 and
// gives 25.
int ToToolkit(uint32_t pixels, double ratio) {
  return static_cast<int>(std::lround(static_cast<double>(pixels) / ratio));
}

}  // namespace

bool WindowManagerRuns() {
  xcb_connection_t* connection = XConnection();
  if (connection == nullptr) return false;
  const xcb_window_t root = RootWindow(connection);
  const XReply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(
          connection,
          xcb_get_property(connection, 0, root, InternAtom(connection, "_NET_SUPPORTING_WM_CHECK"),
                           XCB_ATOM_WINDOW, 0, 1),
          nullptr),
      &std::free);
  // The property holds one 32-bit window id, so it is 4 bytes long when set and empty when absent.
  return reply && xcb_get_property_value_length(reply.get()) == 4;
}

bool RequestFrameExtents(QWidget* window) {
  xcb_connection_t* connection = XConnection();
  if (connection == nullptr || window == nullptr) return false;
  const xcb_window_t root = RootWindow(connection);
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = NativeOf(window);
  request.type = InternAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
  // The message goes to the root window under both substructure masks, where a window manager
  // listens for such requests.
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&request));
  // xcb buffers what it sends; without the flush the request could stay in this process until
  // something else pushed it out.
  xcb_flush(connection);
  // True means sent, not answered: the extents come later as a property change, which
  // FrameExtentsWatch reports.
  return true;
}

std::optional<QMargins> FrameExtents(const QWidget* window) {
  xcb_connection_t* connection = XConnection();
  // Goes through windowHandle() so that asking for the extents does not create a native window, as
  // RequestFrameExtents does.
  if (connection == nullptr || window == nullptr || window->windowHandle() == nullptr) {
    return std::nullopt;
  }
  const auto native = static_cast<xcb_window_t>(window->windowHandle()->winId());
  const XReply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(
          connection,
          xcb_get_property(connection, 0, native, ExtentsAtom(connection), XCB_ATOM_CARDINAL, 0, 4),
          nullptr),
      &std::free);
  // Four 32-bit values make 16 bytes; an absent property or one of another shape counts as no
  // extents.
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
    return std::nullopt;
  }
  const auto* sides = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  // The property puts right before top, QMargins top before right: at a ratio of 2, sides of 4, 4,
  // 60 and 8 become QMargins(2, 30, 2, 4).
  const double ratio = window->devicePixelRatioF();
  // left, right, top, bottom
  return QMargins(ToToolkit(sides[0], ratio), ToToolkit(sides[2], ratio),
                  ToToolkit(sides[1], ratio), ToToolkit(sides[3], ratio));
}

FrameExtentsWatch::FrameExtentsWatch(QWidget* window, std::function<void()> changed)
    : QObject(window), window_(window), changed_(std::move(changed)) {
  // Off X installed_ stays false, so the destructor has no filter to remove.
  if (XConnection() == nullptr) return;
  QCoreApplication::instance()->installNativeEventFilter(this);
  installed_ = true;
}

FrameExtentsWatch::~FrameExtentsWatch() {
  // The application object may already be gone when the watch is destroyed.
  if (installed_ && QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
}

// The filter sees the native events of the whole application, so it narrows them down to this
// window's own. It returns false on every path, as true would keep the event from the toolkit. The
// queued callback has the watch as its context, so calls still waiting are dropped if the watch is
// deleted.
bool FrameExtentsWatch::nativeEventFilter(const QByteArray& event_type, void* message,
                                          qintptr* /*result*/) {
  if (event_type != "xcb_generic_event_t" || window_->windowHandle() == nullptr) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const auto own = static_cast<xcb_window_t>(window_->windowHandle()->winId());
  xcb_window_t about = XCB_WINDOW_NONE;
  // The top bit marks an event sent by another client; masked off, a ConfigureNotify that the
  // window manager sends counts like the server's own.
  switch (event->response_type & 0x7F) {
    case XCB_PROPERTY_NOTIFY: {
      const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
      xcb_connection_t* connection = XConnection();
      if (connection == nullptr || property->atom != ExtentsAtom(connection)) return false;
      about = property->window;
      break;
    }
    case XCB_MAP_NOTIFY: about = static_cast<const xcb_map_notify_event_t*>(message)->window; break;
    case XCB_EXPOSE: about = static_cast<const xcb_expose_event_t*>(message)->window; break;
    case XCB_CONFIGURE_NOTIFY:
      about = static_cast<const xcb_configure_notify_event_t*>(message)->window;
      break;
    default: return false;
  }
  if (about != own) return false;
  // The toolkit reads the event too, after this filter: the callback runs once it has.
  QMetaObject::invokeMethod(
      this, [this] { changed_(); }, Qt::QueuedConnection);
  return false;
}

}  // namespace vorlanta::platform
