// SPDX-License-Identifier: MIT
#pragma once
// A page that shows no dialog of its own: no alerts, questions, file pickers, log-ins, certificate
// questions or new windows.

#include "guarded_page.h"

namespace vorlanta {

class SilentPage : public GuardedPage {
  Q_OBJECT
 public:
  SilentPage(QWebEngineProfile* profile, QObject* parent);

 protected:
  void javaScriptAlert(const QUrl& origin, const QString& message) override;
  bool javaScriptConfirm(const QUrl& origin, const QString& message) override;
  bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& default_value,
                        QString* result) override;
  QStringList chooseFiles(FileSelectionMode mode, const QStringList& old_files,
                          const QStringList& accepted_types) override;
  QWebEnginePage* createWindow(WebWindowType type) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int line, const QString& source) override;
};

}  // namespace vorlanta
