// SPDX-License-Identifier: MIT
#include "page_probe.h"

#include <QPointer>
#include <QSignalSpy>
#include <QWebEngineScript>
#include <memory>
#include <optional>

#include "window_fixture.h"

namespace vorlanta::testing {

GuardedPage* Page() { return HtmlView()->page(); }

bool ShowInPreview(const Text& code) {
  // A load still under way (the start's own preview, say) would finish first and be taken for
  // this one.
  for (int tries = 0; Page()->isLoading() && tries < 400; ++tries) QTest::qWait(25);
  WriteText(ids::编辑框6, code);
  QSignalSpy finished(HtmlView(), &HtmlViewControl::shown);
  QTest::mouseClick(WidgetOf(ids::按钮1), Qt::LeftButton);
  for (int tries = 0; finished.count() == 0 && tries < 120; ++tries) finished.wait(250);
  return finished.count() > 0 && finished.last().at(0).toBool();
}

QString RunInPage(const QString& script) { return RunInPage(Page(), script); }

QString RunInPage(QWebEnginePage* in, const QString& script) {
  // Shared with the callback, which may still come after a give-up.
  auto answer = std::make_shared<std::optional<QString>>();
  QPointer<QWebEnginePage> page = in;
  page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                      [answer](const QVariant& value) { *answer = value.toString(); });
  for (int tries = 0; !*answer && page != nullptr && tries < 400; ++tries) QTest::qWait(25);
  return answer->value_or(QString());
}

}  // namespace vorlanta::testing
