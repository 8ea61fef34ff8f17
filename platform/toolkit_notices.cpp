// SPDX-License-Identifier: MIT
#include "toolkit_notices.h"

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <string_view>

namespace vorlanta::platform {
namespace {

// The handler in place before this one: the toolkit's own, which prints on standard error.
std::atomic<QtMessageHandler> g_passed_on{nullptr};
std::atomic<bool> g_clipboard_quiet{false};
std::atomic<bool> g_no_open_gl_held_back{false};

bool IsHeldBack(QtMsgType type, const QString& message) {
  if (type != QtWarningMsg) return false;
  if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return true;
  // The X11 platform's words, and those of a platform that has no OpenGL at all.
  return g_no_open_gl_held_back.load() &&
         (message.startsWith(QLatin1String("QXcbIntegration: Cannot create platform OpenGL")) ||
          message.startsWith(QLatin1String("This plugin does not support createPlatformOpenGL")));
}

// Messages come from any thread.
void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (IsHeldBack(type, message)) return;
  if (g_clipboard_quiet.load() && context.category != nullptr &&
      std::string_view(context.category) == "qt.qpa.clipboard") {
    return;
  }
  if (const QtMessageHandler next = g_passed_on.load()) next(type, context, message);
}

}  // namespace

void HoldBackRuntimeFolderNotice() {
  if (g_passed_on.load() != nullptr) return;  // in place already
  g_passed_on.store(qInstallMessageHandler(&Filter));
}

void HoldBackClipboardNotices() {
  g_clipboard_quiet.store(true);
  HoldBackRuntimeFolderNotice();
}

void HoldBackNoOpenGlNotice() {
  g_no_open_gl_held_back.store(true);
  HoldBackRuntimeFolderNotice();
}

}  // namespace vorlanta::platform
