// SPDX-License-Identifier: MIT
#include "child_processes.h"

#include <signal.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <vector>

#include "core/process_files.h"

namespace vorlanta::platform {
namespace {

// The parent of each process; processes that end meanwhile are simply missing.
std::multimap<pid_t, pid_t> ChildrenByParent() {
  std::multimap<pid_t, pid_t> children;
  for (const pid_t process : ProcessIds()) {
    const std::optional<ProcessStat> stat = ReadProcessStat(ProcessFilePath(process, "stat"));
    if (stat) children.emplace(stat->parent, process);
  }
  return children;
}

}  // namespace

std::vector<pid_t> ProcessesBelow() {
  const std::multimap<pid_t, pid_t> children = ChildrenByParent();
  // The list is also the queue of a breadth-first walk, read by index because it grows meanwhile.
  // If 10 is this process, with children 11 and 12, and 11 has a child 13, it becomes 10, 11, 12,
  // 13; the 10 is then removed.
  std::vector<pid_t> below{getpid()};
  for (std::size_t next = 0; next < below.size(); ++next) {
    const auto [first, last] = children.equal_range(below[next]);
    for (auto child = first; child != last; ++child) below.push_back(child->second);
  }
  below.erase(below.begin());
  return below;
}

void EndChildProcesses() {
  const pid_t session = getsid(0);
  for (const pid_t process : ProcessesBelow()) {
    // The session is asked for just before the signal; a process already gone gives -1, which
    // matches no session and is skipped.
    if (getsid(process) == session) kill(process, SIGKILL);
  }
}

}  // namespace vorlanta::platform
