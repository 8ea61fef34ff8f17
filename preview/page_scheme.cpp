// SPDX-License-Identifier: MIT
#include "page_scheme.h"

#include <QFile>
#include <QWebEngineUrlScheme>

namespace vorlanta {
namespace {

// Every page file is served under this one host; the path is the file's absolute path.
constexpr char kHost[] = "page";

}  // namespace

void RegisterPageScheme() {
  QWebEngineUrlScheme scheme(kPageScheme);
  // A host makes the scheme hierarchical, so relative references resolve as beside a file. No
  // flag grants the pages any access to local or remote schemes.
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setFlags({});
  QWebEngineUrlScheme::registerScheme(scheme);
}

// Bytes that are no UTF-8 stay percent-encoded in the address, and so come back as they were.
QUrl PageUrl(const QByteArray& native_path) {
  const QByteArray path = native_path.toPercentEncoding("/");
  return QUrl::fromEncoded(QByteArray(kPageScheme) + "://" + kHost + path, QUrl::StrictMode);
}

QUrl PageUrl(const QString& local_path) { return PageUrl(QFile::encodeName(local_path)); }

bool IsPageUrl(const QUrl& url) {
  return url.scheme() == QLatin1String(kPageScheme) && url.host() == QLatin1String(kHost);
}

QByteArray PageFileNativePath(const QUrl& url) {
  if (!IsPageUrl(url)) return {};
  return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

QString PageFilePath(const QUrl& url) { return QFile::decodeName(PageFileNativePath(url)); }

}  // namespace vorlanta
