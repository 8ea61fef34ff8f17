// SPDX-License-Identifier: MIT
#pragma once
// How the web engine starts: what it needs set before the toolkit's application object exists,
// and whether it can start here at all (without its helper process it would end the whole
// program as soon as a view is made).

namespace vorlanta {

// Before the application object: shared GL contexts for the view, the page scheme, the sandbox
// off when the process runs as the superuser (the engine refuses to start it there; every other
// user keeps it), and, when the engine runs without its sandbox, page processes started by the
// program itself rather than by a helper that cannot be replaced once it has died. The flags
// that the user gave the engine in QTWEBENGINE_CHROMIUM_FLAGS stay.
void PrepareWebEngine();

// Whether the engine runs without its sandbox: turned off here or by the user.
bool EngineSandboxIsOff();

bool EngineCanStart();

}  // namespace vorlanta
