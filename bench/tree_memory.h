#pragma once
// The proportional share of memory (PSS) of this process and of every process below it (the web
// engine's helpers), in MB, from /proc/<pid>/smaps_rollup.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vorlanta::bench {

inline double TreeMemoryMb() {
  std::map<int, std::vector<int>> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 > line.size()) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    int parent = 0;
    rest >> state >> parent;
    children[parent].push_back(std::stoi(name));
  }
  double kb = 0;
  std::vector<int> pending{getpid()};
  while (!pending.empty()) {
    const int pid = pending.back();
    pending.pop_back();
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(rollup, line);) {
      if (line.rfind("Pss:", 0) == 0) kb += std::stod(line.substr(4));
    }
    for (const int child : children[pid]) pending.push_back(child);
  }
  return kb / 1024;
}

}  // namespace vorlanta::bench
