// SPDX-License-Identifier: MIT
#pragma once
// Serves the page file and the files beside it through the page scheme. Only regular files inside
// the folder of the page the view was last sent to are served, each read afresh on every request
// (the page itself from the bytes this window has just written to it, where it holds them);
// a folder is never listed, and a path that leaves the folder, by ".." or by a link, is refused.
// When the page itself cannot be read, a short notice of the program's own says why instead.
// However many files a page names, only a few are open at once: a small file is read whole and
// closed as soon as it is asked for, a large one read by the engine as it goes, and the others
// wait their turn while as many large ones as may be are open.

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>
#include <deque>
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
  // Replies with the file the job asks for, which stays open until the job is done with it.
  void Serve(QWebEngineUrlRequestJob* job);
  // A file served is done with: the next job waiting gets its turn.
  void Done();

  QByteArray page_;  // the page file itself: when it cannot be read, a notice says why
  std::optional<QByteArray> held_;  // its bytes, when this window gave them
  QByteArray folder_;               // without links, ending in '/'; empty until the first page
  int open_ = 0;                    // files served and not yet done with
  std::deque<QPointer<QWebEngineUrlRequestJob>> waiting_;  // for their turn, in order
};

// The regular file at `path` opened for reading, when it lies inside `folder` (a folder path
// without links, ending in '/') once every link is followed; -1 otherwise, with errno saying why.
// Both paths are the file system's own bytes. The caller closes the descriptor.
int OpenFileInFolder(const QByteArray& path, const QByteArray& folder);

// The content type a file is served with; pages are declared in the narrow code page.
QByteArray ContentTypeOf(const QString& path);

}  // namespace vorlanta
