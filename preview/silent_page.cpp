// SPDX-License-Identifier: MIT
#include "silent_page.h"

#include <QAuthenticator>
#include <QWebEngineCertificateError>
#include <QWebEngineFullScreenRequest>

namespace vorlanta {

// Answers for the page each request that would otherwise wait for the user, and the answer is a
// refusal. Requests that the engine sends as signals are met by lambdas connected here; those it
// makes as virtual calls are met by the overrides below.
SilentPage::SilentPage(QWebEngineProfile* profile, QObject* parent) : GuardedPage(profile, parent) {
  // A null authenticator cancels the log-in without asking.
  connect(this, &QWebEnginePage::authenticationRequired, this,
          [](const QUrl&, QAuthenticator* authenticator) { *authenticator = QAuthenticator(); });
  connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
          [](const QUrl&, QAuthenticator* authenticator, const QString&) {
            *authenticator = QAuthenticator();
          });
  connect(this, &QWebEnginePage::certificateError, this,
          [](QWebEngineCertificateError error) { error.rejectCertificate(); });
  connect(this, &QWebEnginePage::featurePermissionRequested, this,
          [this](const QUrl& origin, Feature feature) {
            // The script's request stays pending until this call, which must name the origin and
            // feature that were asked for.
            setFeaturePermission(origin, feature, PermissionDeniedByUser);
          });
  connect(this, &QWebEnginePage::fullScreenRequested, this,
          [](QWebEngineFullScreenRequest request) { request.reject(); });
}

void SilentPage::javaScriptAlert(const QUrl&, const QString&) {}

bool SilentPage::javaScriptConfirm(const QUrl&, const QString&) { return false; }

// False reads as a cancelled prompt: the script gets null, and the result string stays unwritten.
bool SilentPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) {
  return false;
}

QStringList SilentPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) {
  return {};
}

// A null page refuses the window, so the link or script that asked opens nothing.
QWebEnginePage* SilentPage::createWindow(WebWindowType) { return nullptr; }

void SilentPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                          const QString&) {}

}  // namespace vorlanta
