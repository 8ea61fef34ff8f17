// SPDX-License-Identifier: MIT
#pragma once
// The toolkit's application object as the program runs it.

#include <QApplication>

namespace vorlanta::platform {

// A request for memory that fails inside the toolkit throws std::bad_alloc out of the event
// handler that made it; the toolkit itself does not survive such an exception (it passes through
// the event loop's own frames and ends the process). It is stopped where the event was delivered,
// and reported as every other failed request, with the size unknown: the run-time error box, then
// the end of the program.
class Application : public QApplication {
  Q_OBJECT
 public:
  Application(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vorlanta::platform
