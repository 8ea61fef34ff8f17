// SPDX-License-Identifier: MIT
#pragma once
// Serves the page file and the files beside it through the page scheme. Only regular files inside
// the folder of the page the view was last sent to are served, each read afresh on every request
// (the page itself from the bytes this window has just written to it, where it holds them);
// a folder is never listed, and a path that leaves the folder, by ".." or by a link, is refused.
// When the page itself cannot be read, a short notice of the program's own says why instead.

#include <QByteArray>
#include <QString>
#include <QWebEngineUrlSchemeHandler>
#include <optional>

namespace vorlanta {

class PageFiles : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

  // The folder whose files may be served from now on: the folder of this page file.
  // The page's path is the file system's own bytes.
  void AllowFolderOf(const QByteArray& page_path);
  // The same, and the page is served from these bytes (what this window wrote to it) rather than
  // read back, so that another program writing the same file meanwhile is not shown.
  void HoldPage(const QByteArray& page_path, QByteArray bytes);

  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  QByteArray page_;  // the page file itself: when it cannot be read, a notice says why
  std::optional<QByteArray> held_;  // its bytes, when this window gave them
  QByteArray folder_;               // without links, ending in '/'; empty until the first page
};

// The regular file at `path` opened for reading, when it lies inside `folder` (a folder path
// without links, ending in '/') once every link is followed; -1 otherwise, with errno saying why.
// Both paths are the file system's own bytes. The caller closes the descriptor.
int OpenFileInFolder(const QByteArray& path, const QByteArray& folder);

// The content type a file is served with; pages are declared in the narrow code page.
QByteArray ContentTypeOf(const QString& path);

}  // namespace vorlanta
