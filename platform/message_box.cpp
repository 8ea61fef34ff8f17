#include "message_box.h"

#include <QMessageBox>

#include "toolkit_text.h"

namespace vorlanta::platform {

void ShowErrorBox(const Text& title, const Text& message) {
  QMessageBox box(QMessageBox::Critical, ToToolkitText(title), ToToolkitText(message),
                  QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace vorlanta::platform
