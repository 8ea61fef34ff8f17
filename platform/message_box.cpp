// SPDX-License-Identifier: MIT
#include "message_box.h"

#include <QMessageBox>
#include <QPointer>
#include <cstdio>

#include "toolkit_text.h"

namespace vorlanta::platform {
namespace {

void PrintOnStandardError(const ShownBox& box) {
  std::fprintf(stderr, "BOX[%s|%s]\n", box.title.toUtf8().constData(),
               box.text.toUtf8().constData());
  std::fflush(stderr);
}

// The environment is read once, at the first call. AnswerBoxesForTesting assigns to the same
// object, so even an empty answerer replaces the one the environment chose.
BoxAnswerer& Answerer() {
  static BoxAnswerer answerer = qEnvironmentVariableIsSet("VORLANTA_ANSWER_BOXES")
                                    ? BoxAnswerer(&PrintOnStandardError)
                                    : BoxAnswerer();
  return answerer;
}

ShownBox WhatItShows(const QMessageBox& box) {
  return {.title = box.windowTitle(),
          .text = box.text(),
          .error_icon = box.icon() == QMessageBox::Critical,
          .ok_alone = box.standardButtons() == QMessageBox::Ok};
}

// The QPointer turns null by itself if the box is destroyed.
QPointer<QMessageBox>& ShownBoxNow() {
  static QPointer<QMessageBox> shown;
  return shown;
}

}  // namespace

void ShowErrorBox(const Text& title, const Text& message) {
  QMessageBox box(QMessageBox::Critical, ToToolkitText(title), ToToolkitText(message),
                  QMessageBox::Ok);
  // Otherwise the toolkit guesses the format, and a message that looks like HTML would be rendered
  // as markup.
  box.setTextFormat(Qt::PlainText);
  if (const BoxAnswerer& answer = Answerer()) {
    answer(WhatItShows(box));
    return;
  }
  // Set before exec(), whose own event loop is where AnswerShownBox can be called while this
  // function waits.
  ShownBoxNow() = &box;
  box.exec();
  ShownBoxNow() = nullptr;
}

bool AnswerShownBox() {
  QMessageBox* box = ShownBoxNow();
  if (box == nullptr) return false;
  // Ends the exec() in ShowErrorBox, which then clears the pointer.
  box->done(QMessageBox::Ok);
  return true;
}

void AnswerBoxesForTesting(BoxAnswerer answerer) { Answerer() = std::move(answerer); }

}  // namespace vorlanta::platform
