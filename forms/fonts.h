#pragma once

#include <QFont>

#include "window_template.h"

namespace vorlanta {

// The font of a definition: the system's default GUI font when no family is named; otherwise the
// named family, with the platform's fonts for the same script standing in when it is missing.
QFont MakeFont(const FontSpec& wanted);

}  // namespace vorlanta
