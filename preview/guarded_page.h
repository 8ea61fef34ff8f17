#pragma once
// A page that goes only where the view sends it, loads only what its guard lets through, and runs
// none of its own scripts: it cannot read local files, reach the network or a local port, or
// keep the next page from showing.

#include <QWebEnginePage>

#include "request_guard.h"

namespace vorlanta {

class GuardedPage : public QWebEnginePage {
  Q_OBJECT
 public:
  GuardedPage(QWebEngineProfile* profile, QObject* parent);

  // Loads the address as the page.
  void Open(const QUrl& address);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool main_frame) override;

 private:
  RequestGuard* guard_;  // a child, so it outlives the engine's side of the page
};

}  // namespace vorlanta
