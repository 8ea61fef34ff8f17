#pragma once
// Whether the web engine can start here: it needs its helper process, and without one it ends the
// whole program as soon as a view is made.

namespace vorlanta {

bool EngineCanStart();

}  // namespace vorlanta
