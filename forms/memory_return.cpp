// SPDX-License-Identifier: MIT
#include "memory_return.h"

#include <QCoreApplication>
#include <QTimer>

#include "core/memory.h"

namespace vorlanta {

// Runs ReturnFreeMemory from one single-shot timer, made on the first call with an application
// present; a call while it runs starts the 2000 ms over.
void ScheduleMemoryReturn() {
  if (QCoreApplication::instance() == nullptr) return;
  static QTimer* const timer = [] {
    auto* made = new QTimer(QCoreApplication::instance());
    made->setSingleShot(true);
    made->setInterval(kIdleBeforeMemoryReturnMs);
    QObject::connect(made, &QTimer::timeout, made, &ReturnFreeMemory);
    return made;
  }();
  timer->start();
}

}  // namespace vorlanta
