#include "engine_check.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>

namespace vorlanta {
namespace {

constexpr char kHelperName[] = "QtWebEngineProcess";

bool IsProgram(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat status {};
  return !name.isEmpty() && stat(name.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
         access(name.constData(), X_OK) == 0;
}

// Where the engine looks for its helper: the one the environment names, or else the toolkit's
// program folder and the executable's own folder.
QStringList HelperCandidates() {
  const QString named = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
  if (!named.isEmpty()) return {named};
  const QString name = QString::fromLatin1(kHelperName);
  return {QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QLatin1Char('/') + name,
          QCoreApplication::applicationDirPath() + QLatin1Char('/') + name};
}

}  // namespace

bool EngineCanStart() {
  for (const QString& candidate : HelperCandidates()) {
    if (IsProgram(candidate)) return true;
  }
  return false;
}

}  // namespace vorlanta
