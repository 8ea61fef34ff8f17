// SPDX-License-Identifier: MIT
#include "engine_log.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

#include "engine_flags.h"
#include "platform/toolkit_notices.h"

namespace vorlanta {
namespace {

// Chromium's levels: 0 information, 1 warnings, 2 errors, 3 fatal errors alone.
constexpr char kFatalAlone[] = "--log-level=3";

// A user who set up the engine's log in its own flags gets it as set.
bool LogFlagsGiven() {
  for (const char* name : {"--log-level", "--enable-logging", "--v", "--vmodule"}) {
    if (HasEngineFlag(name)) return true;
  }
  return false;
}

}  // namespace

bool EngineLogAskedFor() {
  const QByteArray value = qgetenv("VORLANTA_ENGINE_LOG");
  return !value.isEmpty() && value != "0";
}

void HoldBackEngineLog() {
  if (EngineLogAskedFor()) return;
  // The set-up report: some twenty lines at every start, at the information level.
  QLoggingCategory::setFilterRules(
      QStringLiteral("qt.webenginecontext.debug=false\nqt.webenginecontext.info=false"));
  if (!LogFlagsGiven()) AddEngineFlag(kFatalAlone);
  platform::HoldBackRuntimeFolderNotice();
}

}  // namespace vorlanta
