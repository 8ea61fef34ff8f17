// SPDX-License-Identifier: MIT
#pragma once
// The toolkit's own connection to the X server, and what every X request of this layer needs with
// it: the root window, atoms, and an owner for the replies. Included by this layer's sources only.

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace vorlanta::platform {

// The connection of the toolkit's X platform; null off X.
xcb_connection_t* XConnection();

xcb_window_t RootWindow(xcb_connection_t* connection);

// The atom of that name; XCB_ATOM_NONE when the server gives none, or, asked for an existing one
// only, when no program has made it yet.
xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name,
                      bool existing_only = false);

// A reply of the server, freed as the server's library wants.
template <typename Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

}  // namespace vorlanta::platform
