// SPDX-License-Identifier: MIT
#include "request_guard.h"

#include "page_scheme.h"

namespace vorlanta {

// Decides which requests go out: the main frame may load the exact address last given to
// AllowPage, and everything else must pass this check by scheme.
bool MayLoadAsPart(const QUrl& address) {
  const QString scheme = address.scheme();
  return IsPageUrl(address) || scheme == QLatin1String("data") || scheme == QLatin1String("blob") ||
         scheme == QLatin1String("about");
}

void RequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
  // Both conditions must hold: a frame asking for the page's own address is still judged as a
  // part.
  const bool the_page = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
                        info.requestUrl() == page_address_;
  info.block(!the_page && !MayLoadAsPart(info.requestUrl()));
}

}  // namespace vorlanta
