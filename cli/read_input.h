#pragma once
// Reads a whole input, a named file or standard input, as it is: no byte is changed.

#include <string>

namespace vorlanta::cli {

struct InputBytes {
  bool ok = false;
  std::string bytes;
  std::string error;  // why it could not be read, when not ok
};

// An empty path or "-" reads standard input.
InputBytes ReadInput(const std::string& path);

}  // namespace vorlanta::cli
