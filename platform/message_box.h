// SPDX-License-Identifier: MIT
#pragma once
// The run-time error box.

#include <QString>
#include <functional>

#include "core/text.h"

namespace vorlanta::platform {

// A modal box owned by no window, with the error icon and one OK button; returns when the user
// has pressed OK, or when AnswerShownBox has answered it so.
void ShowErrorBox(const Text& title, const Text& message);

// Answers the error box shown now as OK does (a termination signal came meanwhile); false when
// none is shown.
bool AnswerShownBox();

// What a box shows, as whoever answers it in the user's place reads it.
struct ShownBox {
  QString title;
  QString text;
  bool error_icon = false;
  bool ok_alone = false;  // OK is its one button
};
using BoxAnswerer = std::function<void(const ShownBox& box)>;

// Test seam: every box is made as for the user, then handed to `answerer` instead of being shown,
// and counts as answered with OK. An empty answerer gives the boxes back to the user. With
// VORLANTA_ANSWER_BOXES in the environment (a run of the whole program with nobody at the screen)
// the boxes are answered the same way, each printed on standard error as "BOX[title|text]".
void AnswerBoxesForTesting(BoxAnswerer answerer);

}  // namespace vorlanta::platform
