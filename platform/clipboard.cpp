// SPDX-License-Identifier: MIT
#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "core/narrow_codec.h"

namespace vorlanta::platform {

// Converts the narrow text to UTF-8, then to the toolkit's string, and sets it on the ordinary
// clipboard, not the mouse selection. Without a clipboard object it returns false before
// converting anything.
bool SetClipboardText(const Text& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  const std::string utf8 = narrow::ToUtf8(text.view());
  auto* data = new QMimeData;  // the clipboard takes it over
  data->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  clipboard->setMimeData(data, QClipboard::Clipboard);
  return true;
}

}  // namespace vorlanta::platform
