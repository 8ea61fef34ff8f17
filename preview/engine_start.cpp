// SPDX-License-Identifier: MIT
#include "engine_start.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "engine_flags.h"
#include "engine_log.h"
#include "page_scheme.h"
#include "platform/process_info.h"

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

bool EngineSandboxIsOff() {
  return qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") != 0 ||
         HasEngineFlag("--no-sandbox");
}

void PrepareWebEngine() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  RegisterPageScheme();
  // Turned off by its flag rather than by QTWEBENGINE_DISABLE_SANDBOX, which has the engine say
  // so on the terminal at every start.
  if (platform::RunsAsRoot()) AddEngineFlag("--no-sandbox");
  // Page processes are normally forked by a helper that the engine never starts again once it
  // has died; without the sandbox they can be started directly instead, and that helper is gone.
  if (EngineSandboxIsOff()) AddEngineFlag("--no-zygote");
  HoldBackEngineLog();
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
