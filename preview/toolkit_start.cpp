// SPDX-License-Identifier: MIT
#include "toolkit_start.h"

#include "engine_start.h"
#include "platform/toolkit_translations.h"
#include "version.h"

namespace vorlanta {

ToolkitStart::EnginePrepared::EnginePrepared() { PrepareWebEngine(); }

ToolkitStart::ToolkitStart(int& argc, char** argv) : application_(argc, argv) {
  // The application name is the class of the program's windows, which the desktop entry names.
  QApplication::setApplicationName(QString::fromLatin1(version::kProgramName));
  QGuiApplication::setDesktopFileName(QStringLiteral("vorlanta"));
  QApplication::setApplicationVersion(QString::fromLatin1(version::kFileVersion));
  platform::LoadToolkitTranslations();
}

}  // namespace vorlanta
