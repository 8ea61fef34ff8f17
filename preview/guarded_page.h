// SPDX-License-Identifier: MIT
#pragma once
// A page that goes only where the view sends it, loads only what its guard lets through, and runs
// none of its own scripts: it cannot read local files, reach the network or a local port, or
// keep the next page from showing.

#include <QWebEnginePage>
#include <functional>
#include <memory>
#include <optional>

#include "page_runs.h"
#include "request_guard.h"

namespace vorlanta {

class GuardedPage : public QWebEnginePage {
  Q_OBJECT
 public:
  GuardedPage(QWebEngineProfile* profile, QObject* parent);
  ~GuardedPage() override;
  GuardedPage(const GuardedPage&) = delete;
  GuardedPage& operator=(const GuardedPage&) = delete;

  // Loads the address as the page. Anything waiting to be shown is dropped: this is the newest.
  void Open(const QUrl& address);

  // Shows a page of the program's own, loaded from `html`; anything waiting is dropped.
  void ShowHtml(const QString& html);

  // Shows the page file at the address from its bytes, the ones that it holds now. Where the page
  // shown is that same file, as loaded by Open and not moved since, the bytes are shown in place
  // of it (the text of its one changed run sent alone, its changed texts patched, or the page
  // written anew), which gives what a load gives at a fraction of the cost; else the address is
  // loaded. `shown_bytes`: the size of the page shown now.
  //
  // One update is under way at a time: while the page has not answered the one before, these
  // bytes wait, in place of any that waited before them, and go once it has. A page file that
  // is to be loaded anyway (too large to be shown in place) does not wait for a load under way:
  // it is loaded at once instead.
  void Show(const QUrl& address, const QByteArray& bytes, qsizetype shown_bytes);

 signals:
  // The page asked for last is shown: loaded (`ok` as loadFinished has it) or shown in place.
  void shown(bool ok);
  // These bytes of the page file at the address go to the page now, loaded or shown in place:
  // a load of the address reads them from here on.
  void sending(const QUrl& address, const QByteArray& bytes);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool main_frame) override;

 private:
  struct Wanted {
    QUrl address;
    QByteArray bytes;
    qsizetype shown_bytes = 0;
  };
  // The update under way, which the page has not answered yet.
  enum class Flight { kNone, kInPlace, kLoad };
  enum class InPlace { kNone, kPatch, kPatchOrWrite };

  [[nodiscard]] InPlace WayInPlace(const Wanted& wanted) const;
  void ShowNow(Wanted wanted);
  void Load(const QUrl& address);
  // The bytes whole, with their runs marked where the page may learn them.
  void ShowInPlace(Wanted wanted, bool may_write);
  // The one run of the page shown that changed, alone.
  void ShowRun(Wanted wanted, const std::optional<RunChange>& change);
  // The update under way is answered: the newest waiting goes now, or the page says it is shown.
  void Answered(bool ok);
  // Runs the script in the glow script's world; the answer comes while the page is still this
  // one and nothing has been asked of it since.
  void Ask(const QString& script, std::function<void(const QVariant&)> answer);
  void ForgetRuns();

  RequestGuard* guard_;   // a child, so it outlives the engine's side of the page
  QUrl opened_;           // what Open loaded last
  bool settled_ = false;  // the page shown is `opened_` as loaded, and no load has begun since
  quint64 requests_ = 0;  // loads and in-place showings asked for, and loads begun
  Flight flight_ = Flight::kNone;
  bool refused_ = false;  // the page's own navigation under way was refused
  std::optional<Wanted> waiting_;
  // The page shown in place last, whose runs the page knows under `runs_token_`.
  QByteArray runs_page_;
  std::optional<PageRuns> runs_;
  quint64 runs_token_ = 0;
  bool marks_come_through_ = true;  // false once the marks did not survive the decoding
  // False from the start of this page's end: the engine may answer a write's script while the
  // page is being destroyed.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vorlanta
