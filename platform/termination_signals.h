// SPDX-License-Identifier: MIT
#pragma once
// Being asked from outside to end: SIGTERM (a session ending, `kill`), SIGINT (Ctrl+C in the
// terminal that started the program) and SIGHUP (that terminal closed). The signal handler only
// writes one byte into a pipe; the event loop sees the pipe become readable and runs the given
// routine on the user-interface thread, where the window can be closed the ordinary way.

#include <functional>

namespace vorlanta::platform {

// From now on the three signals are caught and wait for OnTerminationSignal. Called first thing
// in the process, so that a signal during the start is not lost; the toolkit need not exist yet.
void CatchTerminationSignals();

// From now on the three signals run `on_signal` from the event loop of the application object,
// which must exist; a signal caught before is handled at the loop's first turn. A signal that
// arrives while an earlier one is still waiting to be handled (the user-interface thread is stuck)
// ends the process by that signal, as it would without this hook. A later call only replaces the
// routine.
void OnTerminationSignal(std::function<void()> on_signal);

}  // namespace vorlanta::platform
