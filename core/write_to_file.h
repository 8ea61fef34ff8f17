// SPDX-License-Identifier: MIT
#pragma once

#include <initializer_list>
#include <string_view>

#include "byte_set.h"
#include "folder.h"
#include "text.h"

namespace vorlanta {

// Why a write did not happen: the system's error number where the system refused or failed, and
// which step it was.
enum class WriteStep {
  kNone,       // written
  kName,       // an empty name
  kKind,       // a folder, a named pipe, a device or a socket stands at the name
  kReadOnly,   // the file has no write permission
  kInUse,      // another opener holds the file locked
  kFolder,     // the folder is missing or may not be written
  kWriting,    // writing the new content failed (a full disk, a device error)
  kReplacing,  // putting the new content in place of the old failed
};

struct WriteOutcome {
  WriteStep step = WriteStep::kNone;
  int error = 0;  // errno, 0 for a refusal that is this program's own
  [[nodiscard]] bool written() const noexcept { return step == WriteStep::kNone; }
};

// Writes the byte sets in order as the file's whole new content; true when every byte was written
// and the file is in place. Where a new file can take the file's place and keep what it was (the
// folder may be written, and the file is absent or a regular file of the writer's own), the
// content goes into a new file beside it that then takes the name, so a failure leaves the
// previous file whole, and the file keeps its group and permission bits. Otherwise (a folder this
// process may not write, a file of another user's) the existing file is opened, without following
// a link, and only then emptied and written where it is, as any program writing it would. What
// stood at the name is never written through: a symbolic link or a second hard link there gets a
// file of its own, and what it pointed to or shared is left as it was. While the new content is
// written the old file is held under an exclusive lock.
//
// Refused, with whatever stands at the name left as it was: an empty name, a folder that is
// missing, a folder this process may not write where a new file is needed (nothing or a link at
// the name), a named pipe, a device, a socket or a folder, an existing file with no write
// permission (even for the superuser) or one that another opener holds locked.
WriteOutcome WriteFileReplacing(const Text& file_name,
                                std::initializer_list<const ByteSet*> byte_sets);

// The same with one run of bytes as the whole content, written from where it lies.
WriteOutcome WriteFileReplacing(const Text& file_name, std::string_view content);

// The same for a file of a folder whose native name the caller knows.
WriteOutcome WriteFileReplacing(const FileInFolder& file, std::string_view content);

// The defined form, true when everything was written and the file closed. No routine calls it
// now: the preview writes through WriteFileReplacing, which says why a write failed.
bool WriteToFile(const Text& file_name, std::initializer_list<const ByteSet*> byte_sets);

// Removes what writes of the file left beside it when they were cut short (the process killed
// midway): the hidden new files whose process is gone. Those of a process that still runs, and
// every other file, stay.
void RemoveLeftoversBeside(const FileInFolder& file);

inline bool WriteToFile(const Text& file_name, const ByteSet& bytes) {
  return WriteToFile(file_name, {&bytes});
}

}  // namespace vorlanta
