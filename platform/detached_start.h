// SPDX-License-Identifier: MIT
#pragma once
// Starting a program that is not waited for, and that does not end with this process: a short-
// lived helper process starts it and watches its first seconds, so that a program which fails at
// once (a URL opener that finds no browser) can still be told about.

#include <QString>
#include <QStringList>
#include <functional>

namespace vorlanta::platform {

// How long a program is watched after its start.
inline constexpr int kQuickFailureWindowMs = 3000;

// Starts the program (a path) with the arguments, in this process's environment and folder,
// in a session of its own. True once it runs; false when it could not be started at all. When
// it ends with a failure within kQuickFailureWindowMs, `on_failure` gets its exit status (128
// plus the signal's number when a signal ended it) in this thread's event loop.
bool StartDetachedWatched(const QString& program, const QStringList& arguments,
                          std::function<void(int status)> on_failure);

}  // namespace vorlanta::platform
