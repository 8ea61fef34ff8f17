#include "write_to_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "run_directory.h"

namespace vorlanta {
namespace {

constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

// Closes the descriptor on every path out; Close() reports whether the close itself worked.
class FileHandle {
 public:
  explicit FileHandle(int descriptor) noexcept : descriptor_(descriptor) {}
  FileHandle(FileHandle&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) {
      if (descriptor_ >= 0) ::close(descriptor_);
      descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
  }
  ~FileHandle() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  [[nodiscard]] int get() const noexcept { return descriptor_; }
  [[nodiscard]] bool valid() const noexcept { return descriptor_ >= 0; }
  bool Close() noexcept { return ::close(std::exchange(descriptor_, -1)) == 0; }

 private:
  int descriptor_;
};

std::string FolderOf(const std::string& path) {
  const std::size_t cut = path.find_last_of('/');
  if (cut == std::string::npos) return ".";
  if (cut == 0) return "/";
  return path.substr(0, cut);
}

bool FolderIsWritable(const std::string& path) {
  struct stat folder {};
  return ::stat(FolderOf(path).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) &&
         (folder.st_mode & kAnyWriteBit) != 0;
}

struct OpenedFile {
  FileHandle handle;
  bool created = false;  // made by this call: its mode is the creator's choice, not a refusal
};

// What stands at the name, the name itself and not what a link there points to. Anything but a
// regular file is refused before it is opened: opening a device or a named pipe can have effects
// of its own (a pipe's reader sees its writer come and go), and writing to a pipe whose reader
// never reads would wait for ever.
bool NameHoldsSomethingElse(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

// Opens an existing file, or creates a new one, without emptying it: an existing file must first
// pass the kind, read-only and lock checks, so that a refused file keeps its content. Links are
// not followed, neither to open nor to create. The file is opened without blocking, so that a
// named pipe put in place since the check above is not waited on, and then switched back to
// blocking writes.
OpenedFile OpenForWriting(const std::string& path) {
  constexpr int kFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
  if (NameHoldsSomethingElse(path)) return {FileHandle(-1)};
  OpenedFile file{FileHandle(::open(path.c_str(), kFlags))};
  if (!file.handle.valid() && errno == ENOENT && FolderIsWritable(path)) {
    file = {FileHandle(::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666)), true};
  }
  if (file.handle.valid()) {
    const int flags = ::fcntl(file.handle.get(), F_GETFL);
    if (flags == -1 || ::fcntl(file.handle.get(), F_SETFL, flags & ~O_NONBLOCK) == -1) {
      return {FileHandle(-1)};
    }
  }
  return file;
}

// The opened file itself decides, whatever the name showed a moment before: only a plain
// regular file with this one name. A second hard link would carry the page into another file.
bool IsPlainRegularFile(const struct stat& info) {
  return S_ISREG(info.st_mode) && info.st_nlink == 1;
}

bool IsReadOnly(const struct stat& info) { return (info.st_mode & kAnyWriteBit) == 0; }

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
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

bool WriteToFile(const Text& file_name, std::initializer_list<const ByteSet*> byte_sets) {
  if (file_name.empty()) return false;
  const std::string path = ToNativePath(file_name.view());
  OpenedFile opened = OpenForWriting(path);
  FileHandle& file = opened.handle;
  if (!file.valid()) return false;

  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !IsPlainRegularFile(info)) return false;
  if (!opened.created && IsReadOnly(info)) return false;
  if (!LockExclusively(file.get())) return false;
  if (::ftruncate(file.get(), 0) != 0) return false;

  for (const ByteSet* bytes : byte_sets) {
    if (bytes == nullptr || bytes->size() == 0) continue;
    if (!WriteAll(file.get(), bytes->view())) {
      file.Close();
      return false;
    }
  }
  return file.Close();
}

}  // namespace vorlanta
