// SPDX-License-Identifier: MIT
#include "application.h"

#include <new>

#include "core/memory.h"

namespace vorlanta::platform {

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    // The report ends the program, so no value goes back to the event loop from here.
    ReportAllocationFailureOfUnknownSize();
  }
}

}  // namespace vorlanta::platform
