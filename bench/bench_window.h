// SPDX-License-Identifier: MIT
#pragma once
// The program's main window loaded for a benchmark, with its run directory in a folder of its
// own so that the page file lands there. The application object must exist already.

#include <filesystem>

#include "app/vorlanta_parts.h"
#include "app/window_ids.h"
#include "core/narrow_codec.h"
#include "core/run_directory.h"
#include "forms/program.h"
#include "forms/window_loader.h"
#include "preview/preview_parts.h"

namespace vorlanta::bench {

inline bool LoadWindowForBenchmark() {
  ProgramParts parts = VorlantaParts();
  AddPreviewParts(parts);
  PrepareProgram(parts);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vorlanta-bench";
  std::filesystem::create_directories(folder);
  FixRunDirectory(narrow::FromUtf8((folder / "vorlanta").string()));
  return LoadWindow(kMainWindow);
}

}  // namespace vorlanta::bench
