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

bool IsRuntimeFolderNotice(QtMsgType type, const QString& message) {
  return type == QtWarningMsg &&
         message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

// Messages come from any thread.
void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (IsRuntimeFolderNotice(type, message)) return;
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

}  // namespace vorlanta::platform
