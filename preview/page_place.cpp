// SPDX-License-Identifier: MIT
#include "page_place.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "core/narrow_codec.h"
#include "core/run_directory.h"
#include "core/text_operations.h"
#include "core/user_folder.h"

namespace vorlanta {
namespace {

constexpr std::string_view kPageName = "\xD1\xDD\xCA\xBE.htm";  // 演示.htm
constexpr char kSeparator[] = {kPathSeparator, '\0'};
constexpr std::string_view kUserFolderName = "vorlanta";

// A place this user may not write: a folder of another's, or a page of another's in it. Anything
// else (a full disk, a page another program holds locked) is told as it is.
bool NotThisUsersToWrite(const WriteOutcome& outcome) {
  return outcome.step == WriteStep::kFolder || outcome.step == WriteStep::kReadOnly;
}

}  // namespace

Text PreviewPagePath() {
  return JoinTexts(GetRunDirectory(), std::string_view(kSeparator), kPageName);
}

PagePlace::Written PagePlace::WriteAt(Text path, std::string_view content) {
  const std::string key(path.view());
  if (std::find(cleaned_.begin(), cleaned_.end(), key) == cleaned_.end()) {
    RemoveLeftoversBeside(path);
    cleaned_.push_back(key);
  }
  const WriteOutcome outcome = WriteFileReplacing(path, content);
  return {std::move(path), outcome};
}

PagePlace::Written PagePlace::WriteInUserFolder(std::string_view content) {
  const UserFolder folder = OwnFolderOfTheUser(kUserFolderName);
  const std::string narrow_folder = narrow::FromUtf8(folder.path);
  Text path = JoinTexts(std::string_view(narrow_folder), std::string_view(kSeparator), kPageName);
  if (!folder.usable()) return {std::move(path), {WriteStep::kFolder, folder.error}};
  // A folder whose name the narrow path would not give back (no valid UTF-8) is not written.
  if (narrow::ToUtf8(narrow_folder) != folder.path) {
    return {std::move(path), {WriteStep::kFolder, EILSEQ}};
  }
  return WriteAt(std::move(path), content);
}

PagePlace::Written PagePlace::Write(std::string_view content) {
  if (always_in_user_folder_ || !RunDirectoryKnown()) return WriteInUserFolder(content);
  Written beside = WriteAt(PreviewPagePath(), content);
  if (beside.outcome.written() || !NotThisUsersToWrite(beside.outcome)) return beside;
  return WriteInUserFolder(content);
}

}  // namespace vorlanta
