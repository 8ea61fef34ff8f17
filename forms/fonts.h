// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

#include "window_template.h"

namespace vorlanta {

// The system's default GUI font: the desktop's family at the pixel height that the places and
// sizes of the window definitions were laid out for, whatever size the desktop gives its font.
// Its family and size are fixed in it, so a later change of the desktop's font leaves it be.
QFont DefaultGuiFont();

// The font of a definition: the system's default GUI font when no family is named; otherwise the
// named family, with the platform's fonts for the same script standing in when it is missing.
QFont MakeFont(const FontSpec& wanted);

// The given font when the caption fits the room in it; otherwise the same font, a pixel smaller
// at a time until the caption fits (or the font can shrink no more).
QFont FittingFont(QFont font, const QString& caption, QSize room);

}  // namespace vorlanta
