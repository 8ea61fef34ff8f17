#pragma once
// The proportional share of memory (PSS) of this process and of every process below it (the web
// engine's helpers), in MB, from /proc/<pid>/smaps_rollup.

#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/child_processes.h"

namespace vorlanta::bench {

inline double PssKb(pid_t process) {
  double kb = 0;
  std::ifstream rollup("/proc/" + std::to_string(process) + "/smaps_rollup");
  for (std::string line; std::getline(rollup, line);) {
    if (line.rfind("Pss:", 0) == 0) kb += std::stod(line.substr(4));
  }
  return kb;
}

inline double TreeMemoryMb() {
  double kb = PssKb(getpid());
  for (const pid_t process : platform::ProcessesBelow()) kb += PssKb(process);
  return kb / 1024;
}

}  // namespace vorlanta::bench
