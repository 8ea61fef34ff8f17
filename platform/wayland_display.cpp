// SPDX-License-Identifier: MIT
#include "wayland_display.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/file_descriptor.h"

namespace vorlanta::platform {
namespace {

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

std::string WaylandSocketPath() {
  const std::string_view display = Variable("WAYLAND_DISPLAY");
  if (display.empty()) return {};
  if (display.front() == '/') return std::string(display);
  const std::string_view folder = Variable("XDG_RUNTIME_DIR");
  if (folder.empty()) return {};
  return std::string(folder) + "/" + std::string(display);
}

bool WaylandDisplayAnswers() {
  if (!Variable("WAYLAND_SOCKET").empty()) return true;
  const std::string path = WaylandSocketPath();
  sockaddr_un address{};
  if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const FileDescriptor probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!probe.valid()) return false;
  return ::connect(probe.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
}

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace vorlanta::platform
