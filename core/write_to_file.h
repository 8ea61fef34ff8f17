#pragma once

#include <initializer_list>

#include "byte_set.h"
#include "text.h"

namespace vorlanta {

// Creates the file, or empties an existing one, and writes the byte sets in order; true when every
// byte was written and the file closed. While it writes, the file is held under an exclusive lock.
// Only a regular file, or a new one, is written. Refused, with whatever stands at the name left as
// it was: an empty name, a folder that is missing or has no write permission, a symbolic link
// (whatever it points to, even nothing), a named pipe, a device, a socket or a folder, a file with
// a second hard link, an existing file with no write permission (even for the superuser) or one
// that another opener holds locked. A failed write stops there: the file keeps what was written.
bool WriteToFile(const Text& file_name, std::initializer_list<const ByteSet*> byte_sets);

inline bool WriteToFile(const Text& file_name, const ByteSet& bytes) {
  return WriteToFile(file_name, {&bytes});
}

}  // namespace vorlanta
