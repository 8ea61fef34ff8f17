// SPDX-License-Identifier: MIT
#pragma once
// Conversion between the program's narrow code page (GB18030, byte-identical to GBK for every GBK
// character) and UTF-8, the encoding of the toolkit and of the file system. Qt-free.

#include <cstddef>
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

// The same conversions to and from UTF-16, the toolkit's own form, character for character as
// through UTF-8. ToUtf16 writes into `out`, which has room for `narrow.size()` code units (no
// narrow character gives more units than it has bytes), and returns how many it wrote.
std::size_t ToUtf16(std::string_view narrow, char16_t* out);
// A surrogate that is not half of a pair comes out as '?'.
std::string FromUtf16(std::u16string_view utf16);
// The same, put at the end of `out`.
void AppendFromUtf16(std::u16string_view utf16, std::string& out);

}  // namespace vorlanta::narrow
