#include "guarded_page.h"

#include <QWebEngineSettings>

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
}

void GuardedPage::Open(const QUrl& address) {
  guard_->AllowPage(address);
  load(address);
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
