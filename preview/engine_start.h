#pragma once
// How the web engine starts: what it needs set before the toolkit's application object exists,
// and whether it can start here at all (without its helper process it would end the whole
// program as soon as a view is made).

namespace vorlanta {

// Before the application object: the page scheme, and, when the engine runs without its sandbox,
// page processes started by the program itself rather than by a helper that cannot be replaced
// once it has died.
void PrepareWebEngine();

bool EngineCanStart();

}  // namespace vorlanta
