// SPDX-License-Identifier: MIT
#include "display_check.h"

#include <xcb/xcb.h>
#include <QByteArray>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QString>

#include <cstdlib>
#include <string_view>

#include "started_environment.h"
#include "wayland_display.h"

namespace vorlanta::platform {
namespace {

// Settles the value of QT_QPA_PLATFORM before the toolkit reads it. Wayland is tried first unless
// xcb was asked for, then the X server, and the first that passes its checks is written to the
// variable. Each check returns its reason for failing as text, empty for none, and the reasons are
// joined into one line only when both ways fail. The environment is the only state shared here.
constexpr char kPlatformVariable[] = "QT_QPA_PLATFORM";

// Unset and empty read alike. The view points into the environment itself, so it must not be used
// after that variable is set again.
std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

// Where the toolkit looks for its platforms: the folder a variable names, those below the plugin
// folders of QT_PLUGIN_PATH, and its own.
QStringList PlatformFolders() {
  QStringList folders;
  const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
  if (!own.isEmpty()) folders << own;
  // Empty parts are skipped, since one would become "/platforms" at the root: "/a::/b" gives just
  // /a/platforms and /b/platforms.
  for (const QString& folder :
       qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
    folders << folder + QStringLiteral("/platforms");
  }
  folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
  return folders;
}

// The toolkit's Wayland platform (Debian's qt6-wayland) is installed.
bool WaylandPlatformInstalled() {
  for (const QString& folder : PlatformFolders()) {
    if (QFileInfo(folder + QStringLiteral("/libqwayland-generic.so")).isFile()) return true;
  }
  return false;
}

// Why the window cannot be shown on Wayland; empty when it can.
std::string WhyNotWayland(bool asked) {
  const std::string_view display = Variable("WAYLAND_DISPLAY");
  if (display.empty() && Variable("WAYLAND_SOCKET").empty()) {
    // Without a request, an empty answer here means only that there is no Wayland session, so the
    // caller looks at both variables again before it takes Wayland.
    return asked ? "WAYLAND_DISPLAY is not set" : std::string();
  }
  if (!WaylandDisplayAnswers()) {
    return "the Wayland display at \"" + std::string(display) + "\" does not answer";
  }
  if (!WaylandPlatformInstalled()) {
    return "the toolkit's Wayland platform is not installed (Debian package qt6-wayland)";
  }
  return {};
}

// Why the window cannot be shown on the X server; empty when it can.
std::string WhyNotX() {
  const std::string_view display = Variable("DISPLAY");
  if (display.empty()) return "DISPLAY is not set";
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool failed = xcb_connection_has_error(connection) != 0;
  // xcb_connect gives a connection object even when it fails, and that too must be released.
  xcb_disconnect(connection);
  if (!failed) return {};
  return "the X server at \"" + std::string(display) + "\" does not answer";
}

void Choose(const char* platform) {
  if (Variable(kPlatformVariable) == platform) return;
  // Must come before the setenv, while the variable still has the value that started programs are
  // to get.
  KeepForStartedPrograms(kPlatformVariable);
  ::setenv(kPlatformVariable, platform, 1);
}

}  // namespace

std::string ChooseDisplayPlatform() {
  const std::string_view asked = Variable(kPlatformVariable);
  const bool wayland_asked = asked.starts_with("wayland");
  const bool x_asked = asked.starts_with("xcb");
  if (!asked.empty() && !wayland_asked && !x_asked) return {};
  std::string why_not_wayland;
  if (!x_asked) {
    why_not_wayland = WhyNotWayland(wayland_asked);
    if (why_not_wayland.empty() && (wayland_asked || !Variable("WAYLAND_DISPLAY").empty() ||
                                    !Variable("WAYLAND_SOCKET").empty())) {
      // A request such as "wayland-egl" stays as it was written.
      if (!wayland_asked) Choose("wayland");
      return {};
    }
  }
  const std::string why_not_x = WhyNotX();
  if (why_not_x.empty()) {
    Choose("xcb");
    return {};
  }
  std::string line = "no display could be opened: ";
  // With neither display variable set, a request for wayland gives "WAYLAND_DISPLAY is not set,
  // and DISPLAY is not set"; no request gives the DISPLAY part alone.
  if (!why_not_wayland.empty()) line += why_not_wayland + ", and ";
  return line + why_not_x;
}

}  // namespace vorlanta::platform
