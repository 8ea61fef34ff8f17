// SPDX-License-Identifier: MIT
#include "no_page_windows.h"

#include <QChildEvent>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace vorlanta {

NoPageWindows::NoPageWindows(QWidget* view) : QObject(view) { view->installEventFilter(this); }

// A child is polished on its way to its first show, when it is made whole: a window among the
// view's children is then kept off the screen, and closed once the engine has finished asking.
bool NoPageWindows::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ChildPolished) {
    auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
    if (child != nullptr && child->isWindow()) {
      child->setAttribute(Qt::WA_DontShowOnScreen);
      QTimer::singleShot(0, this, [window = QPointer<QWidget>(child)] {
        if (window == nullptr) return;
        if (auto* dialog = qobject_cast<QDialog*>(window.data())) {
          dialog->reject();
        } else {
          window->close();
        }
      });
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vorlanta
