#include "toolkit_text.h"

#include <QByteArray>

#include "platform/narrow_codec.h"

namespace vorlanta::platform {

QString ToToolkitText(std::string_view narrow) {
  const std::string utf8 = narrow::ToUtf8(narrow);
  QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

Text FromToolkitText(const QString& text) {
  QByteArray utf8 = text.toUtf8();
  utf8.replace('\n', "\r\n");
  return Text(
      narrow::FromUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
}

}  // namespace vorlanta::platform
