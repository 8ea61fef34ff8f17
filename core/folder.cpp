// SPDX-License-Identifier: MIT
#include "folder.h"

#include "narrow_codec.h"
#include "text_operations.h"

namespace vorlanta {

FileInFolder Folder::File(std::string_view narrow_leaf) const {
  // The string_view built from this below finds its length by the terminating zero.
  constexpr char kSeparator[] = {kPathSeparator, '\0'};
  // The root folder is empty in both forms, so the leaf "a" gives "/a".
  return {JoinTexts(narrow, std::string_view(kSeparator), narrow_leaf),
          native + kPathSeparator + narrow::ToUtf8(narrow_leaf)};
}

}  // namespace vorlanta
