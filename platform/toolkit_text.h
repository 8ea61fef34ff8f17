#pragma once
// The boundary between the program's texts (narrow bytes, CR LF line breaks) and the toolkit's
// (UTF-16, LF line breaks). Nothing else converts.

#include <QString>
#include <string_view>

#include "codegen/text.h"

namespace vorlanta::platform {

QString ToToolkitText(std::string_view narrow);
inline QString ToToolkitText(const Text& narrow) { return ToToolkitText(narrow.view()); }

Text FromToolkitText(const QString& text);

}  // namespace vorlanta::platform
