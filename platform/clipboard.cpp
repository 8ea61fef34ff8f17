// SPDX-License-Identifier: MIT
#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "core/narrow_codec.h"

namespace vorlanta::platform {

bool SetClipboardText(const Text& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  const std::string utf8 = narrow::ToUtf8(text.view());
  QString plain = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  // Plain text on this platform breaks its lines with LF alone: a CR would show in the editors
  // and terminals it is pasted into.
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  auto* data = new QMimeData;  // the clipboard takes it over
  data->setText(plain);
  clipboard->setMimeData(data, QClipboard::Clipboard);
  return true;
}

}  // namespace vorlanta::platform
