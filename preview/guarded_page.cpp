// SPDX-License-Identifier: MIT
#include "guarded_page.h"

#include <QWebEngineScript>
#include <QWebEngineSettings>

#include <cstdlib>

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

}  // namespace

GuardedPage::GuardedPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent), guard_(new RequestGuard(this)) {
  ShutOut(settings());
  setUrlRequestInterceptor(guard_);
  connect(this, &QWebEnginePage::loadStarted, this, [this] {
    settled_ = false;
    ++requests_;  // a write still under way is no longer the page asked for
  });
  // A page whose process ended is shown anew; a write sent to it is no longer the page asked for.
  connect(this, &QWebEnginePage::renderProcessTerminated, this, [this] {
    settled_ = false;
    ++requests_;
  });
  connect(this, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    settled_ = ok && url() == opened_;
    emit shown(ok);
  });
}

GuardedPage::~GuardedPage() { *alive_ = false; }

void GuardedPage::Open(const QUrl& address) {
  ++requests_;
  guard_->AllowPage(address);
  opened_ = address;
  load(address);
}

void GuardedPage::Show(const QUrl& address, const QByteArray& bytes, qsizetype shown_bytes) {
  const InPlace way = WayInPlace(address, bytes, shown_bytes);
  if (way == InPlace::kNone) {
    Open(address);
  } else {
    ShowInPlace(address, bytes, way == InPlace::kPatchOrWrite);
  }
}

// Not where the page shown is another one (the first page, a page the user went to by a link, a
// notice, a new page after its process died), nor where a load is under way, nor for bytes that
// begin with a byte-order mark, by which a load decodes them otherwise than the page scheme says.
// A large page is not written: a load parses it away from the page's main thread, the write on
// it, and from about a quarter of a megabyte on the load is the quicker (at 1 MB of glow markup
// the write took 1.4 s, the load 1 s). Up to a few megabytes it may still be patched, where it
// is about as large as the page shown, as after a keystroke; a paste that makes it far larger or
// smaller seldom leaves the page's tree as it was, and is loaded straight away.
GuardedPage::InPlace GuardedPage::WayInPlace(const QUrl& address, const QByteArray& bytes,
                                             qsizetype shown_bytes) const {
  constexpr qsizetype kLargestWritten = 256 << 10;
  constexpr qsizetype kLargestPatched = 4 << 20;
  constexpr qsizetype kLargestChangePatched = 64 << 10;
  if (!settled_ || url() != address || bytes.startsWith("\xEF\xBB\xBF") ||
      bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE")) {
    return InPlace::kNone;
  }
  if (bytes.size() <= kLargestWritten) return InPlace::kPatchOrWrite;
  const bool near_shown = std::abs(bytes.size() - shown_bytes) <= kLargestChangePatched;
  return bytes.size() <= kLargestPatched && near_shown ? InPlace::kPatch : InPlace::kNone;
}

// What the page shows stays as it was until it is shown in place, in one task of the page's own.
// Where that cannot be done, the page is loaded after all.
void GuardedPage::ShowInPlace(const QUrl& address, const QByteArray& bytes, bool may_write) {
  const quint64 request = ++requests_;
  const QString script =
      QStringLiteral("self.vorlantaShowInPlace ? self.vorlantaShowInPlace('") +
      QString::fromLatin1(bytes.toBase64()) + QStringLiteral("', '") +
      QString::fromLatin1(narrow::kCodePageName) +
      (may_write ? QStringLiteral("', true) : false") : QStringLiteral("', false) : false"));
  runJavaScript(script, QWebEngineScript::ApplicationWorld,
                [this, alive = alive_, address, request](const QVariant& done) {
                  // Going, or another page was asked for since.
                  if (!*alive || request != requests_) return;
                  if (done.toBool()) {
                    emit shown(true);
                  } else {
                    Open(address);
                  }
                });
}

// The view's own loads go through; a link, a refresh or a form of the page may only lead to
// another page file. A page that refreshes itself is shown once: it would load for ever.
bool GuardedPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool main_frame) {
  if (type == NavigationTypeTyped) return true;
  const bool by_the_user = type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted;
  if (main_frame && !by_the_user &&
      url.adjusted(QUrl::RemoveFragment) == this->url().adjusted(QUrl::RemoveFragment)) {
    return false;
  }
  return MayLoadAsPart(url);
}

}  // namespace vorlanta
