// SPDX-License-Identifier: MIT
#include "display_check.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace vorlanta::platform {
namespace {

// An unset variable and one set to nothing both come back empty.
std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

std::string WhyNoDisplay() {
  const std::string_view platform = Variable("QT_QPA_PLATFORM");
  if (!platform.empty() && !platform.starts_with("xcb")) return {};
  const std::string_view display = Variable("DISPLAY");
  if (display.empty()) {
    // Without DISPLAY the toolkit may still choose Wayland by itself, unless QT_QPA_PLATFORM names
    // xcb.
    if (platform.empty() && !Variable("WAYLAND_DISPLAY").empty()) return {};
    return "no display could be opened: DISPLAY is not set";
  }
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  // xcb_connect does not return null: a failed connection is an object too, so its error is read
  // before xcb_disconnect frees it.
  const bool failed = xcb_connection_has_error(connection) != 0;
  xcb_disconnect(connection);
  if (!failed) return {};
  return "no display could be opened: the X server at \"" + std::string(display) +
         "\" does not answer";
}

}  // namespace vorlanta::platform
