// SPDX-License-Identifier: MIT
#include "page_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

#include "core/file_descriptor.h"
#include "core/narrow_codec.h"
#include "notice_page.h"
#include "page_scheme.h"

namespace vorlanta {
namespace {

constexpr char kNoticeType[] = "text/html;charset=utf-8";
// The most files served at once. A page's files then take only a few of the program's
// descriptors, which the engine needs for its own work too, however many the page names.
constexpr int kMostOpen = 64;
// Files up to this size are read whole when they are asked for, and closed at once.
constexpr qint64 kReadAtOnce = 256 << 10;

// The path with every link followed, or empty when it does not exist.
QByteArray ResolvedPath(const QByteArray& path) {
  const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.constData(), nullptr),
                                                             &std::free);
  return resolved ? QByteArray(resolved.get()) : QByteArray();
}

// The whole reply in one buffer, which the job owns from here on; the bytes are shared, not
// copied.
void ReplyWith(QWebEngineUrlRequestJob* job, const QByteArray& type, const QByteArray& bytes) {
  auto* buffer = new QBuffer(job);
  buffer->setData(bytes);
  buffer->open(QIODevice::ReadOnly);
  job->reply(type, buffer);
}

}  // namespace

int OpenFileInFolder(const QByteArray& path, const QByteArray& folder) {
  errno = EACCES;  // for a refusal of this program's own
  if (folder.isEmpty()) return -1;
  const QByteArray resolved = ResolvedPath(path);
  if (resolved.isEmpty()) return -1;
  errno = EACCES;
  if (!resolved.startsWith(folder)) return -1;
  // Opened without following a link and without waiting for a writer, then checked itself: a
  // name swapped for a link or a pipe after the check above is refused all the same.
  FileDescriptor file(open(resolved.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat status {};
  if (file.get() < 0 || fstat(file.get(), &status) != 0) return -1;
  if (!S_ISREG(status.st_mode)) {
    errno = EINVAL;
    return -1;
  }
  return file.Release();
}

QByteArray ContentTypeOf(const QString& path) {
  static const QMimeDatabase types;
  const QMimeType type = types.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
  if (type.inherits(QStringLiteral("text/html"))) {
    return QByteArrayLiteral("text/html;charset=") + narrow::kCodePageName;
  }
  return type.name().toLatin1();
}

void PageFiles::HoldPage(const QByteArray& page_path, QByteArray bytes) {
  AllowFolderOf(page_path);
  held_ = std::move(bytes);
}

void PageFiles::AllowFolderOf(const QByteArray& page_path) {
  page_ = page_path;
  held_.reset();
  const qsizetype cut = page_path.lastIndexOf('/');
  const QByteArray folder = ResolvedPath(cut <= 0 ? QByteArrayLiteral("/") : page_path.left(cut));
  folder_ = folder.isEmpty() ? QByteArray() : folder + '/';
  if (folder_ == "//") folder_ = "/";
}

// The page itself from the bytes held for it, which each request shares, so that a page naming
// itself many times costs no copy per request. Every other file waits its turn while as many as
// may be are open.
void PageFiles::requestStarted(QWebEngineUrlRequestJob* job) {
  const QByteArray path = PageFileNativePath(job->requestUrl());
  if (held_ && path == page_) {
    ReplyWith(job, ContentTypeOf(QFile::decodeName(path)), *held_);
    return;
  }
  if (open_ >= kMostOpen) {
    waiting_.emplace_back(job);
    return;
  }
  Serve(job);
}

void PageFiles::Serve(QWebEngineUrlRequestJob* job) {
  const QByteArray path = PageFileNativePath(job->requestUrl());
  const int descriptor = OpenFileInFolder(path, folder_);
  const int why = errno;
  if (descriptor < 0 && path == page_) {
    // The page itself: the preview says why, rather than showing the engine's blank error page.
    ReplyWith(job, kNoticeType, ReadFailureNotice(QFile::decodeName(path), why).toUtf8());
    return;
  }
  if (descriptor < 0) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  const QByteArray type = ContentTypeOf(QFile::decodeName(path));
  auto* file = new QFile(job);
  file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
  // A small file is read at once and closed; a large one goes with its job, once the engine has
  // read it or the page no longer wants it.
  if (file->size() <= kReadAtOnce) {
    const QByteArray bytes = file->readAll();
    delete file;
    ReplyWith(job, type, bytes);
    return;
  }
  ++open_;
  connect(file, &QObject::destroyed, this, &PageFiles::Done);
  job->reply(type, file);
}

void PageFiles::Done() {
  --open_;
  while (open_ < kMostOpen && !waiting_.empty()) {
    const QPointer<QWebEngineUrlRequestJob> job = waiting_.front();
    waiting_.pop_front();
    if (job != nullptr) Serve(job);  // a job the page gave up meanwhile is gone
  }
}

}  // namespace vorlanta
