#include "page_scheme.h"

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

QUrl PageUrl(const QString& local_path) {
  QUrl url;
  url.setScheme(QString::fromLatin1(kPageScheme));
  url.setHost(QString::fromLatin1(kHost));
  url.setPath(local_path);
  return url;
}

bool IsPageUrl(const QUrl& url) {
  return url.scheme() == QLatin1String(kPageScheme) && url.host() == QLatin1String(kHost);
}

QString PageFilePath(const QUrl& url) {
  if (!IsPageUrl(url)) return {};
  return url.path(QUrl::FullyDecoded);
}

}  // namespace vorlanta
