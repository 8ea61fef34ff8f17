#include "read_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vorlanta::cli {
namespace {

constexpr std::size_t kChunk = 1 << 20;

// Closes a descriptor it opened; standard input stays open.
class InputDescriptor {
 public:
  explicit InputDescriptor(const std::string& path)
      : fd_(path.empty() ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC)),
        owned_(!path.empty()) {}
  InputDescriptor(const InputDescriptor&) = delete;
  InputDescriptor& operator=(const InputDescriptor&) = delete;
  ~InputDescriptor() {
    if (owned_ && fd_ >= 0) ::close(fd_);
  }
  [[nodiscard]] int get() const { return fd_; }

 private:
  int fd_;
  bool owned_;
};

InputBytes Failure(const std::string& what, const std::string& name) {
  return {false, {}, what + " " + name + ": " + std::strerror(errno)};
}

}  // namespace

InputBytes ReadInput(const std::string& path) {
  const std::string file = path == "-" ? std::string() : path;
  const std::string name = file.empty() ? std::string("standard input") : "\"" + file + "\"";
  const InputDescriptor input(file);
  if (input.get() < 0) return Failure("cannot open", name);

  InputBytes result{true, {}, {}};
  struct stat info {};
  if (::fstat(input.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    result.bytes.reserve(static_cast<std::size_t>(info.st_size) + 1);
  }
  std::size_t length = 0;
  for (;;) {
    if (result.bytes.size() - length < kChunk) result.bytes.resize(length + kChunk);
    const ssize_t got = ::read(input.get(), result.bytes.data() + length, kChunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Failure("cannot read", name);
    if (got == 0) break;
    length += static_cast<std::size_t>(got);
  }
  result.bytes.resize(length);
  return result;
}

}  // namespace vorlanta::cli
