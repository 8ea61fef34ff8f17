// SPDX-License-Identifier: MIT
#pragma once
// The boundary between the program's texts (narrow bytes, CR LF line breaks) and the toolkit's
// (UTF-16, LF line breaks). Nothing else converts.
//
// The toolkit's documents make a paragraph of every CR and every LF, so a CR or an LF that stands
// alone is held as one of two noncharacters, which no text brings along, and comes back as it was.
// A zero byte cannot be part of a narrow text: a NUL the toolkit holds (pasted, say) is dropped.

#include <QString>
#include <string_view>

#include "core/text.h"

namespace vorlanta::platform {

inline constexpr char16_t kLoneCr = 0xFDD2;
inline constexpr char16_t kLoneLf = 0xFDD3;

QString ToToolkitText(std::string_view narrow);
inline QString ToToolkitText(const Text& narrow) { return ToToolkitText(narrow.view()); }

Text FromToolkitText(const QString& text);
// The same for a document's raw text, whose paragraph and line separators and frame marks are
// line breaks as well.
Text FromToolkitDocumentText(const QString& raw);

// Text that comes from another program (the clipboard, a drop) into a box: CR LF and LF are line
// breaks, a lone CR stays one, NULs go.
QString FromForeignText(const QString& text);
// Text that a box hands to another program: line breaks become LF, the held lone CR and LF
// become themselves again.
QString ToForeignText(const QString& text);

}  // namespace vorlanta::platform
