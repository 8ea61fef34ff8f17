// SPDX-License-Identifier: MIT
#pragma once
// The owner of one open file descriptor: it is closed when the owner goes, or when another takes
// its place. Moves hand it on; copies would close it twice, so there are none.

#include <optional>

namespace vorlanta {

class FileDescriptor {
 public:
  FileDescriptor() noexcept = default;
  explicit FileDescriptor(int descriptor) noexcept : descriptor_(descriptor) {}
  FileDescriptor(FileDescriptor&& other) noexcept;
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Reset(); }

  // -1 when it holds none.
  [[nodiscard]] int get() const noexcept { return descriptor_; }
  [[nodiscard]] bool valid() const noexcept { return descriptor_ >= 0; }

  // Gives the descriptor up without closing it: the caller owns it from here on.
  [[nodiscard]] int Release() noexcept;

  // Closes it now, where the caller wants to know whether the close itself worked (a write that
  // the system reports only then): false, with errno, when it did not or when there was none.
  bool Close() noexcept;

  // Closes the one held, if any, and holds `descriptor` instead.
  void Reset(int descriptor = -1) noexcept;

 private:
  int descriptor_ = -1;
};

// The two ends of a new pipe, both closed on exec, so that a started program holds neither unless
// it is handed one; none, with errno, when the system refuses.
struct Pipe {
  FileDescriptor read_end;
  FileDescriptor write_end;
};
std::optional<Pipe> OpenPipe();

}  // namespace vorlanta
