#include "toolkit_start.h"

#include "engine_start.h"
#include "version.h"

namespace vorlanta {

ToolkitStart::EnginePrepared::EnginePrepared() { PrepareWebEngine(); }

ToolkitStart::ToolkitStart(int& argc, char** argv) : application_(argc, argv) {
  QApplication::setApplicationName(QString::fromLatin1(version::kProductName));
  QApplication::setApplicationVersion(QString::fromLatin1(version::kFileVersion));
}

}  // namespace vorlanta
