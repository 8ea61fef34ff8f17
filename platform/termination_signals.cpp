// SPDX-License-Identifier: MIT
#include "termination_signals.h"

#include <fcntl.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <utility>

namespace vorlanta::platform {
namespace {

// Carries a signal from its handler through a non-blocking pipe to a notifier, which runs the
// stored routine. `g_waiting` joins the two sides: the handler sets it, and it is cleared only
// after the routine returns.
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_waiting = 0;  // a signal was passed on and not yet handled
std::function<void()> g_on_signal;

// Only async-signal-safe calls here.
void PassOn(int signal_number) {
  // The write may change errno, which the interrupted code may be about to read.
  const int saved_errno = errno;
  if (g_waiting != 0) {
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);  // delivered as soon as this handler returns
  } else {
    g_waiting = 1;
    const char byte = static_cast<char>(signal_number);
    (void)!::write(g_pipe[1], &byte, 1);
  }
  errno = saved_errno;
}

void Drain(int descriptor) {
  char bytes[16];
  // Ends when the empty pipe makes the non-blocking read return -1; a blocking read would hang
  // here.
  while (::read(descriptor, bytes, sizeof bytes) > 0) {
  }
}

void Handle() {
  Drain(g_pipe[0]);
  if (g_on_signal) g_on_signal();
  g_waiting = 0;
}

bool OpenPipe() {
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) == 0) return true;
  g_pipe[0] = g_pipe[1] = -1;
  return false;
}

}  // namespace

void CatchTerminationSignals() {
  // An open pipe marks the handlers as installed; if none can be opened, the signals keep their
  // previous actions.
  if (g_pipe[0] >= 0 || !OpenPipe()) return;
  struct sigaction action {};
  action.sa_handler = &PassOn;
  sigemptyset(&action.sa_mask);
  // Holding back all three during the handler keeps another from interrupting between the test and
  // the setting of `g_waiting`.
  for (const int signal_number : kSignals) sigaddset(&action.sa_mask, signal_number);
  action.sa_flags = SA_RESTART;
  for (const int signal_number : kSignals) ::sigaction(signal_number, &action, nullptr);
}

void OnTerminationSignal(std::function<void()> on_signal) {
  CatchTerminationSignals();
  const bool first = !g_on_signal;
  g_on_signal = std::move(on_signal);
  if (!first || g_pipe[0] < 0) return;
  auto* notifier =
      new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, &Handle);
}

}  // namespace vorlanta::platform
