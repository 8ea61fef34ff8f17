#include "engine_start.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "page_scheme.h"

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

bool SandboxIsOff() {
  return qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") != 0 ||
         qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS")
             .contains(QStringLiteral("--no-sandbox"));
}

}  // namespace

void PrepareWebEngine() {
  RegisterPageScheme();
  // Page processes are normally forked by a helper that the engine never starts again once it
  // has died; without the sandbox they can be started directly instead, and that helper is gone.
  if (SandboxIsOff()) {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--no-zygote")) {
      flags.append(flags.isEmpty() ? "--no-zygote" : " --no-zygote");
      qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
  }
}

// Without a helper the start fails with the error box, whose text is fixed; where the helper was
// looked for goes to standard error, one path a line, for whoever sets the program up.
bool EngineCanStart() {
  const QStringList candidates = HelperCandidates();
  for (const QString& candidate : candidates) {
    if (IsProgram(candidate)) return true;
  }
  for (const QString& candidate : candidates) {
    std::fprintf(stderr, "vorlanta: the web engine's helper is not at %s\n",
                 QFile::encodeName(candidate).constData());
  }
  std::fflush(stderr);
  return false;
}

}  // namespace vorlanta
