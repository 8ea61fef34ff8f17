// SPDX-License-Identifier: MIT
#include "file_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace vorlanta {

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) Reset(std::exchange(other.descriptor_, -1));
  return *this;
}

int FileDescriptor::Release() noexcept { return std::exchange(descriptor_, -1); }

bool FileDescriptor::Close() noexcept {
  if (!valid()) {
    errno = EBADF;
    return false;
  }
  return ::close(std::exchange(descriptor_, -1)) == 0;
}

// Errors of the close are dropped here: whoever needs them calls Close().
void FileDescriptor::Reset(int descriptor) noexcept {
  if (valid()) {
    const int saved = errno;  // a failing close must not hide the errno of what led here
    ::close(descriptor_);
    errno = saved;
  }
  descriptor_ = descriptor;
}

std::optional<Pipe> OpenPipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
  return Pipe{FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

}  // namespace vorlanta
