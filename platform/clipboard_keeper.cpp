// SPDX-License-Identifier: MIT
#include "clipboard_keeper.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "core/file_descriptor.h"
#include "started_environment.h"

#include "x_connection.h"

namespace vorlanta::platform {
namespace {

constexpr char kManagerSelection[] = "CLIPBOARD_MANAGER";

// Whether some program holds the clipboard manager's selection: the toolkit then hands the
// clipboard over to it as it closes.
bool ManagerRuns(xcb_connection_t* connection) {
  const xcb_atom_t atom = InternAtom(connection, kManagerSelection, true);
  if (atom == XCB_ATOM_NONE) return false;
  const XReply<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom), nullptr),
      &std::free);
  return owner && owner->owner != XCB_WINDOW_NONE;
}

bool WriteAll(int descriptor, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(descriptor, bytes.constData() + done,
                                    static_cast<std::size_t>(bytes.size() - done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += written;
  }
  return true;
}

// xclip reads the text from its input, then serves it from a process of its own in the
// background, in a session of its own, so the end of this program's processes leaves it alone.
void StartKeeper(const QString& program, const QByteArray& utf8) {
  std::optional<Pipe> input = OpenPipe();
  if (!input) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input->read_end.get(), STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  const std::string path = program.toLocal8Bit().toStdString();
  char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("-selection"),
                  const_cast<char*>("clipboard"), const_cast<char*>("-in"), nullptr};
  pid_t keeper = -1;
  const StartedEnvironment environment;
  const int spawned =
      posix_spawn(&keeper, path.c_str(), &actions, &attributes, argv, environment.get());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  input->read_end.Reset();
  if (spawned != 0) return;
  // A keeper that has gone away must not end this process with SIGPIPE.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  WriteAll(input->write_end.get(), utf8);
  input->write_end.Reset();
  std::signal(SIGPIPE, previous);
  // The first process hands the text to its background copy and ends.
  ::waitpid(keeper, nullptr, 0);
}

}  // namespace

void KeepClipboardAfterExit() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  xcb_connection_t* connection = XConnection();
  if (clipboard == nullptr || connection == nullptr || !clipboard->ownsClipboard()) return;
  if (ManagerRuns(connection)) return;  // the toolkit's own handover
  const QString keeper = QStandardPaths::findExecutable(QStringLiteral("xclip"));
  if (keeper.isEmpty()) return;
  StartKeeper(keeper, clipboard->text(QClipboard::Clipboard).toUtf8());
}

}  // namespace vorlanta::platform
