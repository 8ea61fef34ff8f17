// SPDX-License-Identifier: MIT
#include "x_connection.h"

#include <QGuiApplication>

namespace vorlanta::platform {

// Lends out the toolkit's own X connection, which stays the toolkit's to close, and answers basic
// queries on it. XConnection gives null off X, so callers check it before passing it to the other
// functions, which use it unchecked.
xcb_connection_t* XConnection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 == nullptr ? nullptr : x11->connection();
}

xcb_window_t RootWindow(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The name goes out with its length, so it needs no terminating zero.
xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name, bool existing_only) {
  const XReply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection,
                            xcb_intern_atom(connection, existing_only ? 1 : 0,
                                            static_cast<std::uint16_t>(name.size()), name.data()),
                            nullptr),
      &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

}  // namespace vorlanta::platform
