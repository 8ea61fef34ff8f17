// SPDX-License-Identifier: MIT
#include "engine_flags.h"

#include <QByteArray>
#include <QList>

#include "platform/started_environment.h"

namespace vorlanta {
namespace {

// Reads and extends the engine's flags in the environment, fetching them afresh on each call and
// keeping no copy. Both the words there and the flag asked for are cut down to bare names before
// they are compared, so an addition is dropped when its name is present with another value.
constexpr char kVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";

// "--log-level=1" and "-log-level" both name "log-level".
std::string_view NameOf(std::string_view word) {
  // Two dashes are tested first, since such a word also starts with one.
  if (word.starts_with("--")) {
    word.remove_prefix(2);
  } else if (word.starts_with('-')) {
    word.remove_prefix(1);
  }
  return word.substr(0, word.find('='));
}

}  // namespace

bool HasEngineFlag(std::string_view name) {
  const std::string_view wanted = NameOf(name);
  const QByteArray flags = qgetenv(kVariable);
  for (const QByteArray& word : flags.split(' ')) {
    const std::string_view view(word.constData(), static_cast<std::size_t>(word.size()));
    // Doubled spaces leave empty words after the split.
    if (!view.empty() && NameOf(view) == wanted) return true;
  }
  return false;
}

void AddEngineFlag(std::string_view flag) {
  if (HasEngineFlag(flag)) return;
  platform::KeepForStartedPrograms(kVariable);
  QByteArray flags = qgetenv(kVariable);
  if (!flags.isEmpty()) flags.append(' ');
  flags.append(flag.data(), static_cast<qsizetype>(flag.size()));
  qputenv(kVariable, flags);
}

}  // namespace vorlanta
