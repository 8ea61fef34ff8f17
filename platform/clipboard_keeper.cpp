// SPDX-License-Identifier: MIT
#include "clipboard_keeper.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>
#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "child_files.h"
#include "core/file_descriptor.h"
#include "started_environment.h"
#include "toolkit_notices.h"
#include "wayland_display.h"
#include "x_connection.h"

namespace vorlanta::platform {
namespace {

constexpr int kCheckIntervalMs = 10;

struct Keeper {
  const char* program;
  std::vector<const char*> arguments;
};

// Both read the text from their standard input, then serve it from a process of their own in the
// background, in a session of their own, so the end of this program's processes leaves it alone.
const Keeper kWaylandKeeper{"wl-copy", {"--type", "text/plain;charset=utf-8"}};
const Keeper kXKeeper{"xclip", {"-selection", "clipboard", "-in"}};

// The keeper's program on the PATH, or where its Debian package installs it.
QString FindProgram(const char* name) {
  const QString program = QString::fromLatin1(name);
  QString found = QStandardPaths::findExecutable(program);
  if (!found.isEmpty()) return found;
  return QStandardPaths::findExecutable(program, {QStringLiteral("/usr/bin")});
}

// Runs the toolkit's events until `done` gives true or `milliseconds` have passed; whether it
// did. The window is gone by now, but the clipboard still answers the programs that ask for it.
bool RunEventsUntil(const std::function<bool()>& done, int milliseconds) {
  if (done()) return true;
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  deadline.start(milliseconds);
  check.start(kCheckIntervalMs);
  loop.exec();
  return done();
}

// Writes all the bytes, giving up when the reader has taken nothing for `patience_ms`.
bool WriteAllWithin(int descriptor, const QByteArray& bytes, int patience_ms) {
  if (::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK) != 0) return false;
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(descriptor, bytes.constData() + done,
                                    static_cast<std::size_t>(bytes.size() - done));
    if (written > 0) {
      done += written;
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      pollfd ready{descriptor, POLLOUT, 0};
      if (::poll(&ready, 1, patience_ms) <= 0) return false;
      continue;
    }
    return false;
  }
  return true;
}

// Starts the keeper with the text through a pipe; whether it was started and read it all.
bool StartKeeper(const QString& program, const Keeper& keeper, const QByteArray& utf8) {
  std::optional<Pipe> input = OpenPipe();
  if (!input) return false;
  const std::string path = program.toLocal8Bit().toStdString();
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const char* argument : keeper.arguments) argv.push_back(const_cast<char*>(argument));
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t started = -1;
  const StartedEnvironment environment;
  const ChildFiles files(input->read_end.get());
  const int spawned =
      posix_spawn(&started, path.c_str(), files.get(), &attributes, argv.data(), environment.get());
  posix_spawnattr_destroy(&attributes);
  input->read_end.Reset();
  if (spawned != 0) return false;
  // A keeper that has gone away must not end this process with SIGPIPE.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  const bool fed = WriteAllWithin(input->write_end.get(), utf8, kKeeperTakeOverMs);
  input->write_end.Reset();
  std::signal(SIGPIPE, previous);
  return fed;
}

// The owner of an X selection on the server; none off X, or when it has none.
xcb_window_t SelectionOwner(xcb_connection_t* connection, std::string_view selection) {
  const xcb_atom_t atom = InternAtom(connection, selection, true);
  if (atom == XCB_ATOM_NONE) return XCB_WINDOW_NONE;
  const XReply<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom), nullptr),
      &std::free);
  return owner ? owner->owner : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// Whether another program has taken the clipboard from this one since the call. On an X server
// the server is asked, which knows at once; the toolkit learns it from an event that may still
// wait in its queue.
std::function<bool()> ClipboardTakenOver() {
  if (xcb_connection_t* connection = XConnection()) {
    const xcb_window_t ours = SelectionOwner(connection, "CLIPBOARD");
    return [connection, ours] { return SelectionOwner(connection, "CLIPBOARD") != ours; };
  }
  return [] { return !QGuiApplication::clipboard()->ownsClipboard(); };
}

// Hands the text to the keeper; true once the keeper owns the clipboard.
bool HandToKeeper(const Keeper& keeper, const QByteArray& utf8) {
  const QString program = FindProgram(keeper.program);
  if (program.isEmpty()) return false;
  const std::function<bool()> taken_over = ClipboardTakenOver();
  if (!StartKeeper(program, keeper, utf8)) return false;
  return RunEventsUntil(taken_over, kKeeperTakeOverMs);
}

// The clipboard manager's answer to a request that it save the clipboard: SelectionNotify to the
// window that asked, with the property named when it has saved it, with none when it has not.
class ManagerAnswer : public QAbstractNativeEventFilter {
 public:
  explicit ManagerAnswer(xcb_window_t asking) : asking_(asking) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~ManagerAnswer() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
  ManagerAnswer(const ManagerAnswer&) = delete;
  ManagerAnswer& operator=(const ManagerAnswer&) = delete;

  bool nativeEventFilter(const QByteArray& event_type, void* message,
                         qintptr* /*result*/) override {
    if (event_type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY) return false;
    const auto* notify = static_cast<const xcb_selection_notify_event_t*>(message);
    if (notify->requestor != asking_) return false;
    saved_ = notify->property != XCB_ATOM_NONE;
    return true;
  }
  [[nodiscard]] const std::optional<bool>& saved() const { return saved_; }

 private:
  xcb_window_t asking_;
  std::optional<bool> saved_;
};

// Asks the X clipboard manager, where one runs, to save the clipboard, which it reads from the
// toolkit meanwhile; true when it says within kManagerAnswerMs that it has.
bool ManagerSavesIt(xcb_connection_t* connection) {
  const xcb_atom_t manager = InternAtom(connection, "CLIPBOARD_MANAGER", true);
  if (SelectionOwner(connection, "CLIPBOARD_MANAGER") == XCB_WINDOW_NONE) return false;
  const xcb_window_t asking = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, asking, RootWindow(connection), 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  const ManagerAnswer answer(asking);
  xcb_convert_selection(connection, asking, manager, InternAtom(connection, "SAVE_TARGETS"),
                        InternAtom(connection, "_VORLANTA_SAVED"), XCB_CURRENT_TIME);
  xcb_flush(connection);
  RunEventsUntil([&answer] { return answer.saved().has_value(); }, kManagerAnswerMs);
  xcb_destroy_window(connection, asking);
  xcb_flush(connection);
  return answer.saved().value_or(false);
}

}  // namespace

void KeepClipboardAfterExit() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr || !clipboard->ownsClipboard()) return;
  // The toolkit's own words about the clipboard are the handover's business here.
  HoldBackClipboardNotices();
  const QByteArray utf8 = clipboard->text(QClipboard::Clipboard).toUtf8();
  const bool wayland_session = WaylandDisplayAnswers();
  const bool kept = wayland_session && HandToKeeper(kWaylandKeeper, utf8);
  if (xcb_connection_t* x = XConnection(); !kept && x != nullptr) {
    // A Wayland compositor's X window manager owns CLIPBOARD_MANAGER, and keeps nothing.
    if (wayland_session || !ManagerSavesIt(x)) HandToKeeper(kXKeeper, utf8);
  }
  // Given up, so that the toolkit makes no handover of its own as it closes to a manager there:
  // it would wait up to 5 s for one that does not answer. A manager that has saved the text
  // takes the clipboard over once it is free. Where a keeper has taken the clipboard already,
  // the toolkit's request carries a time before the keeper's, and the server ignores it.
  xcb_connection_t* connection = XConnection();
  const bool manager =
      connection != nullptr && SelectionOwner(connection, "CLIPBOARD_MANAGER") != XCB_WINDOW_NONE;
  if (clipboard->ownsClipboard() && (connection == nullptr || manager)) {
    clipboard->clear(QClipboard::Clipboard);
  }
}

}  // namespace vorlanta::platform
