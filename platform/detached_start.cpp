// SPDX-License-Identifier: MIT
#include "detached_start.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "child_files.h"
#include "core/file_descriptor.h"
#include "started_environment.h"

namespace vorlanta::platform {
namespace {

constexpr int kPollMs = 20;

void Sleep(int milliseconds) {
  const timespec pause{0, static_cast<long>(milliseconds) * 1000000L};
  ::nanosleep(&pause, nullptr);
}

int StatusOf(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return 0;
}

ssize_t ReadRetrying(int descriptor, void* into, std::size_t size) {
  ssize_t got = 0;
  do {
    got = ::read(descriptor, into, size);
  } while (got < 0 && errno == EINTR);
  return got;
}

// The helper's part, between fork and _exit: only calls that are safe after a fork in a process
// with threads. It starts the program through posix_spawn, in a session of its own and with the
// termination signals as a new program has them and none of this process's files but /dev/null
// for its standard streams, tells whether it started (one byte: 1, or 0
// when it could not), then watches it and sends its failing status (one more byte) when it ends
// within the window. Then the helper ends, and the program, if it still runs, is no one's child
// here any more.
[[noreturn]] void RunHelper(const char* program, char* const* argv, char* const* environment,
                            const posix_spawn_file_actions_t* files, int report) {
  // The helper holds nothing of the parent's but its report pipe: the window's sockets and files
  // go with the window, even while the helper still watches.
  if (report > STDERR_FILENO + 1)
    ::close_range(STDERR_FILENO + 1, static_cast<unsigned>(report - 1), 0);
  ::close_range(static_cast<unsigned>(report + 1), ~0U, 0);
  // The parent's handlers would write into its own pipe: the helper ends as signals end it.
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP})
    ::sigaction(signal_number, &plain, nullptr);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGPIPE})
    sigaddset(&defaults, signal_number);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t started = -1;
  const bool ran = ::posix_spawn(&started, program, files, &attributes, argv, environment) == 0;
  const unsigned char started_byte = ran ? 1 : 0;
  (void)!::write(report, &started_byte, 1);
  if (!ran) ::_exit(0);
  for (int waited = 0; waited < kQuickFailureWindowMs; waited += kPollMs) {
    int wait_status = 0;
    if (::waitpid(started, &wait_status, WNOHANG) == started) {
      const int status = StatusOf(wait_status);
      const unsigned char status_byte = static_cast<unsigned char>(status > 255 ? 255 : status);
      if (status != 0) (void)!::write(report, &status_byte, 1);
      ::_exit(0);
    }
    Sleep(kPollMs);
  }
  ::_exit(0);
}

}  // namespace

bool StartDetachedWatched(const QString& program, const QStringList& arguments,
                          std::function<void(int status)> on_failure) {
  // Everything the helper needs is made before the fork.
  const std::string path = program.toLocal8Bit().toStdString();
  std::vector<std::string> words{path};
  for (const QString& argument : arguments) words.push_back(argument.toLocal8Bit().toStdString());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const StartedEnvironment environment;
  const ChildFiles files;

  // Both ends closed on exec, so that the started program holds neither.
  std::optional<Pipe> report = OpenPipe();
  if (!report) return false;
  const pid_t helper = ::fork();
  if (helper == 0) {
    report->read_end.Reset();
    RunHelper(path.c_str(), argv.data(), environment.get(), files.get(), report->write_end.get());
  }
  report->write_end.Reset();
  unsigned char started = 0;
  const ssize_t got = helper > 0 ? ReadRetrying(report->read_end.get(), &started, 1) : -1;
  if (helper < 0 || got != 1 || started != 1) {
    report->read_end.Reset();
    if (helper > 0) ::waitpid(helper, nullptr, 0);
    return false;
  }
  // The rest comes while the event loop runs: a status byte, or the end of the pipe once the
  // helper is done watching. Either way the helper is collected then. The notifier holds the
  // read end from here on, and its handler closes it.
  auto* notifier = new QSocketNotifier(report->read_end.Release(), QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                   [notifier, helper, on_failure = std::move(on_failure)] {
                     unsigned char status = 0;
                     FileDescriptor read_end(static_cast<int>(notifier->socket()));
                     const bool failed = ReadRetrying(read_end.get(), &status, 1) == 1;
                     notifier->setEnabled(false);
                     read_end.Reset();
                     ::waitpid(helper, nullptr, 0);
                     notifier->deleteLater();
                     if (failed && on_failure) on_failure(status);
                   });
  return true;
}

}  // namespace vorlanta::platform
