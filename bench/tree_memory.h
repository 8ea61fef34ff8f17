// SPDX-License-Identifier: MIT
#pragma once
// The memory of a process and of every process below it (the web engine's helpers), in MB, from
// /proc/<pid>/smaps_rollup, in three measures: the resident set (RSS), the anonymous memory of
// it (what the processes allocated themselves: heaps, the engine's caches) and the proportional
// share (PSS). RSS and anonymous memory depend on the processes measured alone; PSS moves with
// whatever other processes map the same libraries, and so is no measure to hold an aim to.

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/process_files.h"
#include "platform/child_processes.h"
#include "table_line.h"

namespace vorlanta::bench {

struct Memory {
  double rss = 0;
  double anonymous = 0;
  double pss = 0;

  Memory& operator+=(const Memory& other) {
    rss += other.rss;
    anonymous += other.anonymous;
    pss += other.pss;
    return *this;
  }
};

inline Memory ProcessMemory(pid_t process) {
  const std::string rollup = ProcessFilePath(process, "smaps_rollup");
  const auto mb = [&](const char* name) {
    return static_cast<double>(ReadNamedNumber(rollup, name).value_or(0)) / 1024;
  };
  return {mb("Rss"), mb("Anonymous"), mb("Pss")};
}

// The process and every process below it: its children, theirs, and so on.
inline std::vector<pid_t> TreeOf(pid_t root) {
  std::vector<pid_t> tree{root};
  std::vector<std::pair<pid_t, pid_t>> parents;  // (process, its parent)
  for (const pid_t process : ProcessIds()) {
    if (const auto stat = ReadProcessStat(ProcessFilePath(process, "stat"))) {
      parents.emplace_back(process, stat->parent);
    }
  }
  for (std::size_t i = 0; i < tree.size(); ++i) {
    for (const auto& [process, parent] : parents) {
      if (parent == tree[i]) tree.push_back(process);
    }
  }
  return tree;
}

// The processes of this process's tree, or another's, but those of the trees below
// `leaving_out` (processes this one started to compare with).
inline std::vector<pid_t> CountedTree(pid_t root, const std::vector<pid_t>& leaving_out) {
  std::vector<pid_t> left_out;
  for (const pid_t other : leaving_out) {
    const std::vector<pid_t> below = TreeOf(other);
    left_out.insert(left_out.end(), below.begin(), below.end());
  }
  std::vector<pid_t> counted = TreeOf(root);
  std::erase_if(counted, [&](pid_t process) {
    return std::find(left_out.begin(), left_out.end(), process) != left_out.end();
  });
  return counted;
}

// The memory of those processes, summed.
inline Memory TreeMemory(pid_t root = getpid(), const std::vector<pid_t>& leaving_out = {}) {
  Memory sum;
  for (const pid_t process : CountedTree(root, leaving_out)) sum += ProcessMemory(process);
  return sum;
}

// Each of those processes by what it is, with its anonymous memory: "program 48, renderer 12,
// gpu-process 3, utility 2": where the tree's memory is held.
inline std::string TreeBreakdown(pid_t root = getpid(),
                                 const std::vector<pid_t>& leaving_out = {}) {
  std::string parts;
  for (const pid_t process : CountedTree(root, leaving_out)) {
    std::ifstream command_line(ProcessFilePath(process, "cmdline"), std::ios::binary);
    const std::string arguments((std::istreambuf_iterator<char>(command_line)),
                                std::istreambuf_iterator<char>());
    std::string what = process == root ? "program" : "helper";
    if (const std::size_t type = arguments.find("--type="); type != std::string::npos) {
      what = arguments.substr(type + 7, arguments.find('\0', type) - type - 7);
    }
    if (!parts.empty()) parts += ", ";
    parts += what + " " + Figure(ProcessMemory(process).anonymous);
  }
  return parts;
}

// "142 MB (RSS 310, PSS 224)": the anonymous memory first, the measure aims are held to.
inline std::string MemoryFigure(const Memory& memory) {
  return Figure(memory.anonymous) + " MB (RSS " + Figure(memory.rss) + ", PSS " +
         Figure(memory.pss) + ")";
}

}  // namespace vorlanta::bench
