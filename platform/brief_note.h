// SPDX-License-Identifier: MIT
#pragma once
// A short note beside a control that says what a click did or why it could not: a bubble like a
// tooltip that goes away by itself after a few seconds, with no box to answer.

#include <QString>

#include "core/text.h"

class QWidget;

namespace vorlanta::platform {

void ShowBriefNote(QWidget* beside, const Text& note);

// The note shown now; empty when none is.
QString BriefNoteShown();

// How many characters another program gets for the text: a line break counts once.
qsizetype CharactersForOthers(const Text& text);

}  // namespace vorlanta::platform
