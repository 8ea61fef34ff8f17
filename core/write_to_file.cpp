// SPDX-License-Identifier: MIT
#include "write_to_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "file_descriptor.h"
#include "run_directory.h"

namespace vorlanta {
namespace {

constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t kPermissionBits = 07777;

// The new content's file beside the name, removed again unless it has taken the name.
class SiblingFile {
 public:
  SiblingFile() = default;
  SiblingFile(std::string path, FileDescriptor handle)
      : path_(std::move(path)), handle_(std::move(handle)) {}
  SiblingFile(SiblingFile&& other) noexcept
      : path_(std::exchange(other.path_, {})), handle_(std::move(other.handle_)) {}
  SiblingFile(const SiblingFile&) = delete;
  SiblingFile& operator=(const SiblingFile&) = delete;
  SiblingFile& operator=(SiblingFile&&) = delete;
  ~SiblingFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  [[nodiscard]] FileDescriptor& handle() noexcept { return handle_; }
  [[nodiscard]] bool valid() const noexcept { return handle_.valid(); }

  // Puts this file in place of `name`; false, with errno, when the system refuses.
  bool TakeName(const std::string& name) {
    if (::rename(path_.c_str(), name.c_str()) != 0) return false;
    path_.clear();
    return true;
  }

 private:
  std::string path_;
  FileDescriptor handle_;
};

std::pair<std::string, std::string> FolderAndLeaf(const std::string& path) {
  const std::size_t cut = path.find_last_of('/');
  if (cut == std::string::npos) return {".", path};
  return {cut == 0 ? "/" : path.substr(0, cut), path.substr(cut + 1)};
}

// The system's reason when this process may not make a file in the folder; 0 when it may. Asked
// of the system, not read off the mode bits: the superuser may write a folder that has none.
int WhyFolderIsNotWritable(const std::string& folder_path) {
  struct stat folder {};
  if (::stat(folder_path.c_str(), &folder) != 0) return errno;
  if (!S_ISDIR(folder.st_mode)) return ENOTDIR;
  if (::faccessat(AT_FDCWD, folder_path.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return errno;
  return 0;
}

// The hidden names beside a file that its writes use: ".演示.htm.<pid>-<number>", the writing
// process's id and a number of its own.
std::string SiblingPrefix(const std::string& leaf) { return "." + leaf + "."; }

// The id of the process that made a sibling of `leaf` with this name; none when the name is no
// sibling's.
std::optional<pid_t> SiblingsProcess(std::string_view name, const std::string& leaf) {
  const std::string prefix = SiblingPrefix(leaf);
  if (!name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  const std::size_t dash = name.find('-');
  const auto digits = [](std::string_view part) {
    return !part.empty() && part.size() <= 19 &&
           part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (dash == std::string_view::npos || !digits(name.substr(0, dash)) ||
      !digits(name.substr(dash + 1))) {
    return std::nullopt;
  }
  const unsigned long long id = std::stoull(std::string(name.substr(0, dash)));
  if (id == 0 || id > static_cast<unsigned long long>(std::numeric_limits<pid_t>::max())) {
    return std::nullopt;
  }
  return static_cast<pid_t>(id);
}

bool ProcessIsGone(pid_t process) { return ::kill(process, 0) != 0 && errno == ESRCH; }

// A hidden name beside the file that no one else uses. The file is made with the mode that a
// newly created file gets (0666 less the umask).
SiblingFile CreateSibling(const std::string& path) {
  const auto [folder, leaf] = FolderAndLeaf(path);
  static unsigned long long made = 0;
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  for (int attempt = 0; attempt < 100; ++attempt) {
    // NOLINTNEXTLINE(performance-inefficient-string-concatenation): a few bytes, once a write
    const std::string name = folder + "/" + SiblingPrefix(leaf) + std::to_string(::getpid()) + "-" +
                             std::to_string(static_cast<unsigned long long>(now) + ++made);
    FileDescriptor handle(
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (handle.valid()) return {name, std::move(handle)};
    if (errno != EEXIST) break;
  }
  return {};
}

// An existing regular file at the name, opened for writing without being changed, so that it can
// be checked for a lock and held while the new content is written. Opened without blocking and
// without following a link: what stands there may have changed since it was looked at.
std::optional<FileDescriptor> OpenExisting(const std::string& path) {
  FileDescriptor file(
      ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
  if (!file.valid()) return std::nullopt;
  return file;
}

// Both kinds of advisory lock, so that neither a flock() nor a fcntl() holder is overwritten.
bool LockExclusively(int descriptor) {
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) return false;
  struct flock region {};
  region.l_type = F_WRLCK;
  region.l_whence = SEEK_SET;
  return ::fcntl(descriptor, F_SETLK, &region) == 0;
}

bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = ENOSPC;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

WriteOutcome Failed(WriteStep step, int error = errno) { return {step, error}; }

// What stands at the name now, and how the new content may go in. A regular file is opened and
// locked, and handed back held; a link, or nothing, leaves a new file to take the name.
struct Existing {
  WriteOutcome refusal;
  std::optional<FileDescriptor> held;
  struct stat status {};  // of the held file
  // A symbolic link or a second hard link: the name gets a file of its own, never written
  // through.
  bool must_be_replaced = true;
};

Existing LookAtName(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return {};
    return {Failed(WriteStep::kFolder)};
  }
  if (S_ISLNK(info.st_mode)) return {};
  // Opening a device or a named pipe can have effects of its own, and writing to a pipe whose
  // reader never reads would wait for ever: they are not even opened.
  if (!S_ISREG(info.st_mode)) return {Failed(WriteStep::kKind, S_ISDIR(info.st_mode) ? EISDIR : 0)};
  if ((info.st_mode & kAnyWriteBit) == 0) return {Failed(WriteStep::kReadOnly, EACCES)};
  std::optional<FileDescriptor> file = OpenExisting(path);
  if (!file && errno == ELOOP) return {};  // a link put there meanwhile: it is replaced
  if (!file) {
    const bool read_only = errno == EACCES || errno == EROFS || errno == ETXTBSY;
    return {Failed(read_only ? WriteStep::kReadOnly : WriteStep::kKind)};
  }
  Existing existing;
  if (::fstat(file->get(), &existing.status) != 0 || !S_ISREG(existing.status.st_mode)) {
    return {Failed(WriteStep::kKind, 0)};
  }
  if (!LockExclusively(file->get())) return {Failed(WriteStep::kInUse)};
  existing.must_be_replaced = existing.status.st_nlink > 1;
  existing.held = std::move(file);
  return existing;
}

// Whether a new file in place of this one keeps what the file was: its owner is the writer, so
// the new file has the same owner (and it may be given the same group and mode). Else the file is
// written where it is, which also is all that a folder this process may not write allows.
bool MayBeReplaced(const Existing& existing, int folder_refusal) {
  if (folder_refusal != 0) return false;
  return !existing.held || existing.status.st_uid == ::geteuid();
}

// The new file beside the name. Where there was a file, the new one gets its group and its
// permission bits; `keeps_group` is false when the system would not let it have the group.
struct Sibling {
  SiblingFile file;
  bool keeps_group = true;
};

Sibling PrepareSibling(const std::string& path, const Existing& existing) {
  Sibling sibling{CreateSibling(path)};
  if (!sibling.file.valid() || !existing.held) return sibling;
  const int descriptor = sibling.file.handle().get();
  struct stat made {};
  if (::fstat(descriptor, &made) != 0) return {};
  sibling.keeps_group = made.st_gid == existing.status.st_gid ||
                        ::fchown(descriptor, static_cast<uid_t>(-1), existing.status.st_gid) == 0;
  if (::fchmod(descriptor, existing.status.st_mode & kPermissionBits) != 0) return {};
  return sibling;
}

// The new content into the held file itself, emptied first: only once it is open and locked.
template <class WriteContent>
WriteOutcome WriteInPlace(Existing& existing, WriteContent write_content) {
  FileDescriptor& file = *existing.held;
  if (::ftruncate(file.get(), 0) != 0) return Failed(WriteStep::kWriting);
  if (!write_content(file.get())) return Failed(WriteStep::kWriting);
  if (!file.Close()) return Failed(WriteStep::kWriting);
  return {};
}

// The steps of a write around `write_content`, which writes the new content to the descriptor it
// is given and tells whether all of it was written. Where the file may be replaced, the content
// goes into a new file beside it that then takes its name, so a failure leaves the old one whole;
// else into the existing file.
template <class WriteContent>
WriteOutcome Write(const std::string& path, WriteContent write_content) {
  if (path.empty()) return Failed(WriteStep::kName, 0);
  const int folder_refusal = WhyFolderIsNotWritable(FolderAndLeaf(path).first);
  Existing existing = LookAtName(path);
  if (!existing.refusal.written()) return existing.refusal;
  if (existing.must_be_replaced && folder_refusal != 0) {
    return Failed(WriteStep::kFolder, folder_refusal);
  }
  if (!MayBeReplaced(existing, folder_refusal)) return WriteInPlace(existing, write_content);

  Sibling sibling = PrepareSibling(path, existing);
  if (!sibling.file.valid()) return Failed(WriteStep::kFolder);
  if (!sibling.keeps_group && !existing.must_be_replaced) {
    return WriteInPlace(existing, write_content);
  }
  if (!write_content(sibling.file.handle().get())) return Failed(WriteStep::kWriting);
  if (!sibling.file.handle().Close()) return Failed(WriteStep::kWriting);
  if (sibling.file.TakeName(path)) return {};
  // The system would not let the new file take the name (a sticky folder, say): the old file
  // itself is written, where it is one that may be.
  const int why = errno;
  const bool refused = why == EPERM || why == EACCES;
  if (refused && existing.held && !existing.must_be_replaced) {
    return WriteInPlace(existing, write_content);
  }
  return Failed(WriteStep::kReplacing, why);
}

// The file system's name for a narrow one (the run directory's own bytes where it begins with
// the run directory); empty for the empty name.
std::string NativeName(const Text& file_name) {
  return file_name.empty() ? std::string() : ToNativePath(file_name.view());
}

// What writes one run of bytes as the whole content.
auto WholeContent(std::string_view content) {
  return [content](int descriptor) { return content.empty() || WriteAll(descriptor, content); };
}

}  // namespace

WriteOutcome WriteFileReplacing(const Text& file_name,
                                std::initializer_list<const ByteSet*> byte_sets) {
  return Write(NativeName(file_name), [byte_sets](int descriptor) {
    for (const ByteSet* bytes : byte_sets) {
      if (bytes == nullptr || bytes->size() == 0) continue;
      if (!WriteAll(descriptor, bytes->view())) return false;
    }
    return true;
  });
}

WriteOutcome WriteFileReplacing(const Text& file_name, std::string_view content) {
  return Write(NativeName(file_name), WholeContent(content));
}

WriteOutcome WriteFileReplacing(const FileInFolder& file, std::string_view content) {
  return Write(file.native, WholeContent(content));
}

bool WriteToFile(const Text& file_name, std::initializer_list<const ByteSet*> byte_sets) {
  return WriteFileReplacing(file_name, byte_sets).written();
}

void RemoveLeftoversBeside(const FileInFolder& file) {
  if (file.native.empty()) return;
  const auto [folder_path, leaf] = FolderAndLeaf(file.native);
  const auto close = [](DIR* open) { ::closedir(open); };
  const std::unique_ptr<DIR, decltype(close)> folder(::opendir(folder_path.c_str()), close);
  if (!folder) return;
  while (const dirent* entry = ::readdir(folder.get())) {
    const std::optional<pid_t> writer = SiblingsProcess(entry->d_name, leaf);
    if (!writer || *writer == ::getpid() || !ProcessIsGone(*writer)) continue;
    struct stat info {};
    const int at = ::dirfd(folder.get());
    if (::fstatat(at, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
      ::unlinkat(at, entry->d_name, 0);
    }
  }
}

}  // namespace vorlanta
