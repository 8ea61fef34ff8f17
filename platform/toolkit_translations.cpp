// SPDX-License-Identifier: MIT
#include "toolkit_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vorlanta::platform {

void LoadToolkitTranslations() {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) return;
  auto* translator = new QTranslator(application);  // lives as long as the application object
  if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return;
  }
  QCoreApplication::installTranslator(translator);
}

}  // namespace vorlanta::platform
