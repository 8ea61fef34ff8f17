// SPDX-License-Identifier: MIT
#pragma once
// Conversion between the program's narrow code page (GB18030, byte-identical to GBK for every GBK
// character) and UTF-8, the encoding of the toolkit and of the file system. Qt-free.

#include <string>
#include <string_view>

namespace vorlanta::narrow {

// The code page's name, as ICU's converters, iconv, the web engine and a page's charset all know
// it (each of them reads it without regard to case).
inline constexpr char kCodePageName[] = "GB18030";

// Bytes that are no valid narrow character come out as U+FFFD, one per byte.
std::string ToUtf8(std::string_view narrow);

// Every Unicode character has a narrow form; bytes that are no valid UTF-8 come out as '?'.
std::string FromUtf8(std::string_view utf8);

}  // namespace vorlanta::narrow
