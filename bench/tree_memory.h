// SPDX-License-Identifier: MIT
#pragma once
// The proportional share of memory (PSS) of this process and of every process below it (the web
// engine's helpers), in MB, from /proc/<pid>/smaps_rollup.

#include <unistd.h>

#include <optional>

#include "core/process_files.h"
#include "platform/child_processes.h"

namespace vorlanta::bench {

inline double PssKb(pid_t process) {
  const std::optional<long long> kb =
      ReadNamedNumber(ProcessFilePath(process, "smaps_rollup"), "Pss");
  return static_cast<double>(kb.value_or(0));
}

inline double TreeMemoryMb() {
  double kb = PssKb(getpid());
  for (const pid_t process : platform::ProcessesBelow()) kb += PssKb(process);
  return kb / 1024;
}

}  // namespace vorlanta::bench
