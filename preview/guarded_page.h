// SPDX-License-Identifier: MIT
#pragma once
// A page that goes only where the view sends it, loads only what its guard lets through, and runs
// none of its own scripts: it cannot read local files, reach the network or a local port, or
// keep the next page from showing.

#include <QWebEnginePage>
#include <memory>

#include "request_guard.h"

namespace vorlanta {

class GuardedPage : public QWebEnginePage {
  Q_OBJECT
 public:
  GuardedPage(QWebEngineProfile* profile, QObject* parent);
  ~GuardedPage() override;
  GuardedPage(const GuardedPage&) = delete;
  GuardedPage& operator=(const GuardedPage&) = delete;

  // Loads the address as the page.
  void Open(const QUrl& address);

  // Shows the page file at the address from its bytes, the ones that it holds now. Where the page
  // shown is that same file, as loaded by Open and not moved since, the bytes are shown in place
  // of it (its changed texts patched, or the page written anew), which gives what a load gives at
  // a fraction of the cost; else the address is loaded. `shown_bytes`: the size of the page shown
  // now.
  void Show(const QUrl& address, const QByteArray& bytes, qsizetype shown_bytes);

 signals:
  // The page asked for is shown: loaded (`ok` as loadFinished has it) or written in place.
  void shown(bool ok);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool main_frame) override;

 private:
  enum class InPlace { kNone, kPatch, kPatchOrWrite };
  [[nodiscard]] InPlace WayInPlace(const QUrl& address, const QByteArray& bytes,
                                   qsizetype shown_bytes) const;
  void ShowInPlace(const QUrl& address, const QByteArray& bytes, bool may_write);

  RequestGuard* guard_;   // a child, so it outlives the engine's side of the page
  QUrl opened_;           // what Open loaded last
  bool settled_ = false;  // the page shown is `opened_` as loaded, and no load has begun since
  quint64 requests_ = 0;  // loads and in-place showings asked for, and loads begun
  // False from the start of this page's end: the engine may answer a write's script while the
  // page is being destroyed.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vorlanta
