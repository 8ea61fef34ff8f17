#include "message_box.h"

#include <QMessageBox>
#include <QTimer>
#include <cstdio>

#include "toolkit_text.h"

namespace vorlanta::platform {
namespace {

// With VORLANTA_ANSWER_BOXES set (a run with nobody at the screen, such as the tests of the whole
// program), the box says on standard error what it shows and presses its own OK once shown.
void AnswerWhenUnattended(QMessageBox& box) {
  if (!qEnvironmentVariableIsSet("VORLANTA_ANSWER_BOXES")) return;
  QTimer::singleShot(0, &box, [&box] {
    std::fprintf(stderr, "BOX[%s|%s]\n", box.windowTitle().toUtf8().constData(),
                 box.text().toUtf8().constData());
    std::fflush(stderr);
    box.accept();
  });
}

}  // namespace

void ShowErrorBox(const Text& title, const Text& message) {
  QMessageBox box(QMessageBox::Critical, ToToolkitText(title), ToToolkitText(message),
                  QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  AnswerWhenUnattended(box);
  box.exec();
}

}  // namespace vorlanta::platform
