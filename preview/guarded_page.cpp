// SPDX-License-Identifier: MIT
#include "guarded_page.h"

#include <QWebEngineScript>
#include <QWebEngineSettings>

#include <cstdlib>
#include <utility>

#include "core/narrow_codec.h"
#include "own_scripts.h"

namespace vorlanta {
namespace {

void ShutOut(QWebEngineSettings* settings) {
  using S = QWebEngineSettings;
  // The page's own scripts do not run; the glow script runs in a world of its own all the same.
  settings->setAttribute(S::JavascriptEnabled, false);
  settings->setAttribute(S::JavascriptCanOpenWindows, false);
  settings->setAttribute(S::JavascriptCanAccessClipboard, false);
  settings->setAttribute(S::JavascriptCanPaste, false);
  settings->setAttribute(S::LocalContentCanAccessFileUrls, false);
  settings->setAttribute(S::LocalContentCanAccessRemoteUrls, false);
  settings->setAttribute(S::LocalStorageEnabled, false);
  settings->setAttribute(S::HyperlinkAuditingEnabled, false);
  settings->setAttribute(S::DnsPrefetchEnabled, false);
  settings->setAttribute(S::WebRTCPublicInterfacesOnly, true);
  settings->setAttribute(S::PluginsEnabled, false);
  settings->setAttribute(S::PdfViewerEnabled, false);
  settings->setAttribute(S::AutoLoadIconsForPage, false);
  settings->setAttribute(S::NavigateOnDropEnabled, false);
  settings->setAttribute(S::AllowRunningInsecureContent, false);
  settings->setAttribute(S::AllowGeolocationOnInsecureOrigins, false);
  settings->setAttribute(S::AllowWindowActivationFromJavaScript, false);
}

// A page up to this size may be written in place; up to kLargestPatched it may be patched where
// it is about as large as the page shown (within kLargestChangePatched).
constexpr qsizetype kLargestWritten = 256 << 10;
constexpr qsizetype kLargestPatched = 4 << 20;
constexpr qsizetype kLargestChangePatched = 64 << 10;

}  // namespace

GuardedPage::GuardedPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent), guard_(new RequestGuard(this)) {
  ShutOut(settings());
  setUrlRequestInterceptor(guard_);
  // A load begun, the view's own or one the page started, answers for a showing in place still
  // under way, which is no longer the page asked for; the page's runs are those of another.
  connect(this, &QWebEnginePage::loadStarted, this, [this] {
    if (refused_) return;  // a navigation of the page's own, refused: nothing changes
    settled_ = false;
    ++requests_;
    if (flight_ == Flight::kInPlace) flight_ = Flight::kLoad;
    ForgetRuns();
  });
  // A page whose process ended is shown anew, on a new page (see HtmlViewControl): what was
  // under way and waiting here goes with this one.
  connect(this, &QWebEnginePage::renderProcessTerminated, this, [this] {
    settled_ = false;
    ++requests_;
    flight_ = Flight::kNone;
    waiting_.reset();
    ForgetRuns();
  });
  // A load that a newer one cut short ends too, while the newer one is still under way.
  connect(this, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    if (std::exchange(refused_, false)) return;
    settled_ = ok && url() == opened_;
    if (flight_ != Flight::kLoad) {
      emit shown(ok);
    } else if (ok || !isLoading()) {
      Answered(ok);
    }
  });
}

GuardedPage::~GuardedPage() { *alive_ = false; }

void GuardedPage::Open(const QUrl& address) {
  waiting_.reset();
  Load(address);
}

void GuardedPage::ShowHtml(const QString& html) {
  waiting_.reset();
  setHtml(html, QUrl(QStringLiteral("about:blank")));
}

void GuardedPage::Load(const QUrl& address) {
  ++requests_;
  guard_->AllowPage(address);
  opened_ = address;
  flight_ = Flight::kLoad;
  load(address);
}

void GuardedPage::Show(const QUrl& address, const QByteArray& bytes, qsizetype shown_bytes) {
  Wanted wanted{address, bytes, shown_bytes};
  if (flight_ == Flight::kNone) {
    ShowNow(std::move(wanted));
  } else if (flight_ == Flight::kLoad && bytes.size() > kLargestPatched) {
    waiting_.reset();
    ShowNow(std::move(wanted));  // loaded, as the load under way has not settled
  } else {
    waiting_ = std::move(wanted);
  }
}

void GuardedPage::ShowNow(Wanted wanted) {
  emit sending(wanted.address, wanted.bytes);
  const InPlace way = WayInPlace(wanted);
  if (way == InPlace::kNone) {
    Load(wanted.address);
    return;
  }
  if (runs_) {
    const std::string_view before(runs_page_.constData(),
                                  static_cast<std::size_t>(runs_page_.size()));
    const std::string_view after(wanted.bytes.constData(),
                                 static_cast<std::size_t>(wanted.bytes.size()));
    if (before == after) {
      ShowRun(std::move(wanted), std::nullopt);
      return;
    }
    if (const std::optional<RunChange> change = runs_->ChangeTo(before, after)) {
      ShowRun(std::move(wanted), change);
      return;
    }
  }
  ShowInPlace(std::move(wanted), way == InPlace::kPatchOrWrite);
}

// Not where the page shown is another one (the first page, a page the user went to by a link, a
// notice, a new page after its process died), nor where a load is under way, nor for bytes that
// begin with a byte-order mark, by which a load decodes them otherwise than the page scheme says.
// A large page is not written: a load parses it away from the page's main thread, the write on
// it, and from about a quarter of a megabyte on the load is the quicker (at 1 MB of glow markup
// the write took 1.4 s, the load 1 s). Up to a few megabytes it may still be patched, where it
// is about as large as the page shown, as after a keystroke; a paste that makes it far larger or
// smaller seldom leaves the page's tree as it was, and is loaded straight away.
GuardedPage::InPlace GuardedPage::WayInPlace(const Wanted& wanted) const {
  const QByteArray& bytes = wanted.bytes;
  if (!settled_ || url() != wanted.address || bytes.startsWith("\xEF\xBB\xBF") ||
      bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE")) {
    return InPlace::kNone;
  }
  if (bytes.size() <= kLargestWritten) return InPlace::kPatchOrWrite;
  const bool near_shown = std::abs(bytes.size() - wanted.shown_bytes) <= kLargestChangePatched;
  return bytes.size() <= kLargestPatched && near_shown ? InPlace::kPatch : InPlace::kNone;
}

// What the page shows stays as it was until it is shown in place, in one task of the page's own.
// Where that cannot be done, the page is loaded after all, unless newer bytes wait meanwhile.
void GuardedPage::ShowInPlace(Wanted wanted, bool may_write) {
  const std::string_view page(wanted.bytes.constData(),
                              static_cast<std::size_t>(wanted.bytes.size()));
  std::optional<PageRuns> runs;
  if (marks_come_through_) runs = PageRuns::Of(page);
  if (runs && runs->patchable() == 0) runs.reset();
  const quint64 token = ++runs_token_;
  const QByteArray sent = runs ? QByteArray::fromStdString(runs->Marked(page)) : wanted.bytes;
  const QString script =
      QStringLiteral(
          "self.vorlantaShowInPlace ? self.vorlantaShowInPlace('%1', '%2', %3, %4, %5) "
          ": 'refused'")
          .arg(QString::fromLatin1(sent.toBase64()), QString::fromLatin1(narrow::kCodePageName),
               may_write ? QStringLiteral("true") : QStringLiteral("false"), QString::number(token),
               QString::number(runs ? runs->patchable() : 0));
  flight_ = Flight::kInPlace;
  Ask(script,
      [this, wanted, may_write, runs = std::move(runs), token](const QVariant& answer) mutable {
        const QString said = answer.toString();
        if (said == QLatin1String("unmarked")) {
          marks_come_through_ = false;
          ShowInPlace(std::move(wanted), may_write);
          return;
        }
        ForgetRuns();
        if (said == QLatin1String("indexed")) {
          runs_ = std::move(runs);
          runs_page_ = wanted.bytes;
          runs_token_ = token;
        }
        if (said == QLatin1String("indexed") || said == QLatin1String("shown")) {
          Answered(true);
          return;
        }
        flight_ = Flight::kNone;
        if (waiting_) {
          Wanted newer = std::move(*waiting_);
          waiting_.reset();
          ShowNow(std::move(newer));
        } else {
          Load(wanted.address);
        }
      });
}

// The run's new bytes alone, to the page that knows the runs; where it cannot take them, the
// whole page goes after all. No change: the page is asked only whether it still shows the runs.
void GuardedPage::ShowRun(Wanted wanted, const std::optional<RunChange>& change) {
  const QByteArray bytes =
      change ? QByteArray(change->bytes.data(), static_cast<qsizetype>(change->bytes.size()))
             : QByteArray();
  const QString script =
      QStringLiteral("self.vorlantaPatchRun ? self.vorlantaPatchRun(%1, %2, '%3', '%4') : false")
          .arg(QString::number(runs_token_),
               change ? QString::number(change->run) : QStringLiteral("-1"),
               QString::fromLatin1(bytes.toBase64()), QString::fromLatin1(narrow::kCodePageName));
  flight_ = Flight::kInPlace;
  const std::size_t run = change ? change->run : 0;
  Ask(script, [this, wanted, changed = change.has_value(), run,
               size = bytes.size()](const QVariant& done) mutable {
    if (!done.toBool()) {
      ForgetRuns();
      const bool may_write = WayInPlace(wanted) == InPlace::kPatchOrWrite;
      ShowInPlace(std::move(wanted), may_write);
      return;
    }
    if (changed) runs_->Apply(run, static_cast<std::size_t>(size));
    runs_page_ = wanted.bytes;
    Answered(true);
  });
}

void GuardedPage::Answered(bool ok) {
  flight_ = Flight::kNone;
  if (waiting_) {
    Wanted newer = std::move(*waiting_);
    waiting_.reset();
    ShowNow(std::move(newer));
    return;
  }
  emit shown(ok);
}

void GuardedPage::Ask(const QString& script, std::function<void(const QVariant&)> answer) {
  const quint64 request = ++requests_;
  runJavaScript(script, QWebEngineScript::ApplicationWorld,
                [this, alive = alive_, request, answer = std::move(answer)](const QVariant& said) {
                  // Going, or a load or a new process since, which answers instead.
                  if (!*alive || request != requests_) return;
                  answer(said);
                });
}

void GuardedPage::ForgetRuns() {
  runs_.reset();
  runs_page_.clear();
}

// The view's own loads go through; a link, a refresh or a form of the page may only lead to
// another page file. A page that refreshes itself is shown once: it would load for ever.
bool GuardedPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool main_frame) {
  if (main_frame) refused_ = false;
  if (type == NavigationTypeTyped) return true;
  const bool by_the_user = type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted;
  const bool itself =
      main_frame && !by_the_user &&
      url.adjusted(QUrl::RemoveFragment) == this->url().adjusted(QUrl::RemoveFragment);
  const bool may = !itself && MayLoadAsPart(url);
  // The engine still announces a main frame's navigation that is refused here, as a load that
  // begins and fails at once; the page stays as it was.
  if (main_frame && !may) refused_ = true;
  return may;
}

}  // namespace vorlanta
