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

#include "notice_page.h"
#include "page_scheme.h"

namespace vorlanta {
namespace {

constexpr char kPageType[] = "text/html;charset=gb18030";
constexpr char kNoticeType[] = "text/html;charset=utf-8";

// The path with every link followed, or empty when it does not exist.
QByteArray ResolvedPath(const QByteArray& path) {
  const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.constData(), nullptr),
                                                             &std::free);
  return resolved ? QByteArray(resolved.get()) : QByteArray();
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  [[nodiscard]] int get() const { return fd_; }

 private:
  int fd_;
};

std::optional<QByteArray> ReadAll(int fd, off_t size) {
  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(size));
  char chunk[1 << 16];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got == 0) return bytes;
    if (got < 0) return std::nullopt;
    bytes.append(chunk, static_cast<qsizetype>(got));
  }
}

// The whole reply in one buffer, which the job owns from here on.
void ReplyWith(QWebEngineUrlRequestJob* job, const QByteArray& type, QByteArray bytes) {
  auto* buffer = new QBuffer(job);
  buffer->setData(std::move(bytes));
  buffer->open(QIODevice::ReadOnly);
  job->reply(type, buffer);
}

}  // namespace

std::optional<QByteArray> ReadFileInFolder(const QByteArray& path, const QByteArray& folder) {
  errno = EACCES;  // for a refusal of this program's own
  if (folder.isEmpty()) return std::nullopt;
  const QByteArray resolved = ResolvedPath(path);
  if (resolved.isEmpty()) return std::nullopt;
  errno = EACCES;
  if (!resolved.startsWith(folder)) return std::nullopt;
  // Opened without following a link and without waiting for a writer, then checked itself: a
  // name swapped for a link or a pipe after the check above is refused all the same.
  const Descriptor file(open(resolved.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat status {};
  if (file.get() < 0 || fstat(file.get(), &status) != 0) return std::nullopt;
  if (!S_ISREG(status.st_mode)) {
    errno = EINVAL;
    return std::nullopt;
  }
  return ReadAll(file.get(), status.st_size);
}

QByteArray ContentTypeOf(const QString& path) {
  static const QMimeDatabase types;
  const QMimeType type = types.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
  if (type.inherits(QStringLiteral("text/html"))) return kPageType;
  return type.name().toLatin1();
}

void PageFiles::AllowFolderOf(const QByteArray& page_path) {
  page_ = page_path;
  const qsizetype cut = page_path.lastIndexOf('/');
  const QByteArray folder = ResolvedPath(cut <= 0 ? QByteArrayLiteral("/") : page_path.left(cut));
  folder_ = folder.isEmpty() ? QByteArray() : folder + '/';
  if (folder_ == "//") folder_ = "/";
}

void PageFiles::requestStarted(QWebEngineUrlRequestJob* job) {
  const QByteArray path = PageFileNativePath(job->requestUrl());
  std::optional<QByteArray> bytes = ReadFileInFolder(path, folder_);
  if (!bytes && path == page_) {
    // The page itself: the preview says why, rather than showing the engine's blank error page.
    ReplyWith(job, kNoticeType, ReadFailureNotice(QFile::decodeName(path), errno).toUtf8());
    return;
  }
  if (!bytes) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  ReplyWith(job, ContentTypeOf(QFile::decodeName(path)), std::move(*bytes));
}

}  // namespace vorlanta
