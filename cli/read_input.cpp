// SPDX-License-Identifier: MIT
#include "read_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vorlanta::cli {

InputReader::InputReader(const std::string& path) {
  // An empty name stands for standard input from here on; a file that is itself called "-" can be
  // given as "./-".
  const std::string file = path == "-" ? std::string() : path;
  name_ = file.empty() ? std::string("standard input") : "\"" + file + "\"";
  if (!file.empty()) file_.Reset(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  fd_ = file.empty() ? STDIN_FILENO : file_.get();
  if (fd_ < 0) error_ = "cannot open " + name_ + ": " + std::strerror(errno);
}

bool InputReader::Next(std::string& piece) {
  piece.clear();
  // A failure lasts: after one, no call reads again.
  if (fd_ < 0 || !error_.empty()) return false;
  piece.resize(kPiece);
  for (;;) {
    const ssize_t got = ::read(fd_, piece.data(), kPiece);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error_ = "cannot read " + name_ + ": " + std::strerror(errno);
      piece.clear();
      return false;
    }
    piece.resize(static_cast<std::size_t>(got));
    // Zero bytes is the end: piece is then empty and so is Error(), which is how InputChain tells
    // the end from a failure.
    return got > 0;
  }
}

}  // namespace vorlanta::cli
