// SPDX-License-Identifier: MIT
#include "page_place.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "core/narrow_codec.h"
#include "core/run_directory.h"
#include "core/user_folder.h"

namespace vorlanta {
namespace {

constexpr std::string_view kPageName = "\xD1\xDD\xCA\xBE.htm";  // 演示.htm
constexpr std::string_view kUserFolderName = "vorlanta";

// A place this user may not write: a folder of another's, or a page of another's in it. Anything
// else (a full disk, a page another program holds locked) is told as it is.
bool NotThisUsersToWrite(const WriteOutcome& outcome) {
  return outcome.step == WriteStep::kFolder || outcome.step == WriteStep::kReadOnly;
}

}  // namespace

Text PreviewPagePath() { return TheRunDirectory().AsFolder().File(kPageName).narrow; }

PagePlace::Written PagePlace::WriteAt(FileInFolder page, std::string_view content) {
  if (std::find(cleaned_.begin(), cleaned_.end(), page.native) == cleaned_.end()) {
    RemoveLeftoversBeside(page);
    cleaned_.push_back(page.native);
  }
  const WriteOutcome outcome = WriteFileReplacing(page, content);
  return {std::move(page.narrow), outcome};
}

PagePlace::Written PagePlace::WriteInUserFolder(std::string_view content) {
  const UserFolder found = OwnFolderOfTheUser(kUserFolderName);
  const Folder folder{Text(narrow::FromUtf8(found.path)), found.path};
  FileInFolder page = folder.File(kPageName);
  if (!found.usable()) return {std::move(page.narrow), {WriteStep::kFolder, found.error}};
  // A folder whose name the narrow path would not give back (no valid UTF-8) is not written:
  // the view finds the page by its narrow path.
  if (narrow::ToUtf8(folder.narrow.view()) != folder.native) {
    return {std::move(page.narrow), {WriteStep::kFolder, EILSEQ}};
  }
  return WriteAt(std::move(page), content);
}

PagePlace::Written PagePlace::Write(std::string_view content) {
  if (always_in_user_folder_ || !RunDirectoryKnown()) return WriteInUserFolder(content);
  Written beside = WriteAt(TheRunDirectory().AsFolder().File(kPageName), content);
  if (beside.outcome.written() || !NotThisUsersToWrite(beside.outcome)) return beside;
  return WriteInUserFolder(content);
}

}  // namespace vorlanta
