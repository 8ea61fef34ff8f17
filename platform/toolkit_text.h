// SPDX-License-Identifier: MIT
#pragma once
// The boundary between the program's texts (narrow bytes, CR LF line breaks) and the toolkit's
// (UTF-16, LF line breaks). Nothing else converts.
//
// What the toolkit only shows (captions, the message box, notices) holds every character as it
// is, a CR LF as one LF. An edit box must give back exactly what it was given or what the user
// put in, and its document takes some characters for its own: it makes a paragraph of every CR,
// every LF, every U+2029 and each of its frame marks U+FDD0 and U+FDD1, and it draws U+2028 as a
// line break. A box holds each of those, where it does not stand for a line break, as a mark that
// no text can hold: a low surrogate that follows no high one (a text pairs every surrogate), and
// gives it back as it was. A zero byte cannot be part of a narrow text: a NUL the toolkit holds
// (pasted, say) is dropped.

#include <QString>
#include <string_view>

#include "core/text.h"

namespace vorlanta::platform {

// A character that an edit box holds by a mark, and its mark.
struct HeldCharacter {
  char16_t character;
  char16_t mark;
};
inline constexpr HeldCharacter kHeldCharacters[] = {
    {u'\r', 0xDC0D},  {u'\n', 0xDC0A},  {0x2028, 0xDC28},
    {0x2029, 0xDC29}, {0xFDD0, 0xDCD0}, {0xFDD1, 0xDCD1},
};

// What the toolkit shows: CR LF becomes LF; the rest, a lone CR or LF among it, stays.
QString ToToolkitText(std::string_view narrow);
inline QString ToToolkitText(const Text& narrow) { return ToToolkitText(narrow.view()); }
// Back from what the toolkit shows: an LF becomes CR LF.
Text FromToolkitText(const QString& text);

// What an edit box is given: CR LF becomes the LF of a line break, and every held character
// becomes its mark. The same number of UTF-16 units as ToToolkitText gives.
QString ToEditorText(std::string_view narrow);
inline QString ToEditorText(const Text& narrow) { return ToEditorText(narrow.view()); }
// The text of an edit box (a document's raw text): its line breaks (LF, and the document's own
// paragraph and line separators and frame marks) become CR LF, and the marks the characters they
// hold.
Text FromEditorText(const QString& text);

// Text that comes from another program (the clipboard, a drop) into a box: CR LF and LF are line
// breaks, a lone CR stays one, every other held character is held, and NULs go. A surrogate that
// is no half of a pair becomes U+FFFD, so that none is taken for a mark.
QString FromForeignText(const QString& text);
// Text that a box hands to another program: line breaks become LF, and the marks the characters
// they hold; everything else, a no-break space among it, stays as it is.
QString ToForeignText(const QString& text);

}  // namespace vorlanta::platform
