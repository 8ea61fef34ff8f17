// SPDX-License-Identifier: MIT
#pragma once
// What a page in the preview may load: its own page files (which the page scheme keeps inside the
// page's folder), inline data, and the address the view itself was sent to. Every other request
// (the network, web sockets, other local files) is refused before it leaves.

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

namespace vorlanta {

class RequestGuard : public QWebEngineUrlRequestInterceptor {
  Q_OBJECT
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

  // The address the view is sent to next: loading it as the page is allowed whatever its scheme.
  void AllowPage(const QUrl& address) { page_address_ = address; }

  void interceptRequest(QWebEngineUrlRequestInfo& info) override;

 private:
  QUrl page_address_;
};

// Whether a page may load the address as a part of itself (an image, a style sheet, a frame).
bool MayLoadAsPart(const QUrl& address);

}  // namespace vorlanta
