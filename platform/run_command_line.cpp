// SPDX-License-Identifier: MIT
#include "run_command_line.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "core/narrow_codec.h"
#include "detached_start.h"

namespace vorlanta::platform {
namespace {

// The file explorer's name on the system the command lines are written for.
const QString kExplorer = QStringLiteral("explorer");
const QString kUrlOpener = QStringLiteral("xdg-open");

// The program to start for a command line's first word; empty when there is none.
QString FindProgram(const QString& word) {
  if (word.contains(QLatin1Char('/'))) return QFileInfo(word).isExecutable() ? word : QString();
  QString found = QStandardPaths::findExecutable(word);
  if (!found.isEmpty() || word != kExplorer) return found;
  return QStandardPaths::findExecutable(kUrlOpener);
}

}  // namespace

bool RunCommandLine(const Text& command_line, bool wait, std::optional<int> /*window_mode*/,
                    std::function<void(int status)> on_quick_failure) {
  const std::string utf8 = narrow::ToUtf8(command_line.view());
  QStringList words =
      QProcess::splitCommand(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  if (words.isEmpty()) return false;
  const QString program = FindProgram(words.takeFirst());
  if (program.isEmpty()) return false;

  // Started by a short-lived helper: no zombie is left, and the program outlives this one.
  if (!wait) return StartDetachedWatched(program, words, std::move(on_quick_failure));
  QProcess process;
  process.setProgram(program);
  process.setArguments(words);
  process.setWorkingDirectory(QDir::currentPath());
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.setInputChannelMode(QProcess::ForwardedInputChannel);
  process.start();
  if (!process.waitForStarted(-1)) return false;
  process.waitForFinished(-1);
  return true;
}

}  // namespace vorlanta::platform
