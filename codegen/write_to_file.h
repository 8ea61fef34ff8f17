#pragma once

#include <initializer_list>

#include "byte_set.h"
#include "text.h"

namespace vorlanta {

// Creates the file, or empties an existing one, and writes the byte sets in order; true when every
// byte was written and the file closed. While it writes, the file is held under an exclusive lock.
// Refused, with the file left as it was: an empty name, a folder that is missing or has no write
// permission, an existing file with no write permission (even for the superuser) or one that
// another opener holds locked. A failed write stops there: the file keeps what was written.
bool WriteToFile(const Text& file_name, std::initializer_list<const ByteSet*> byte_sets);

inline bool WriteToFile(const Text& file_name, const ByteSet& bytes) {
  return WriteToFile(file_name, {&bytes});
}

}  // namespace vorlanta
