#include "child_processes.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace vorlanta::platform {
namespace {

// The parent of each process, from /proc; processes that end meanwhile are simply missing.
std::multimap<pid_t, pid_t> ChildrenByParent() {
  std::multimap<pid_t, pid_t> children;
  DIR* folder = opendir("/proc");
  if (folder == nullptr) return children;
  while (const dirent* entry = readdir(folder)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0') continue;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE* stat = std::fopen(path, "re");
    if (stat == nullptr) continue;
    char line[512];
    const bool read = std::fgets(line, sizeof line, stat) != nullptr;
    std::fclose(stat);
    if (!read) continue;
    // "pid (name) state ppid ...": the name may hold spaces and parentheses, so look after the
    // last closing one.
    const char* close = nullptr;
    for (const char* c = line; *c != '\0'; ++c) {
      if (*c == ')') close = c;
    }
    char state = 0;
    long parent = 0;
    if (close == nullptr || std::sscanf(close + 1, " %c %ld", &state, &parent) != 2) continue;
    children.emplace(static_cast<pid_t>(parent), static_cast<pid_t>(pid));
  }
  closedir(folder);
  return children;
}

}  // namespace

std::vector<pid_t> ProcessesBelow() {
  const std::multimap<pid_t, pid_t> children = ChildrenByParent();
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
    if (getsid(process) == session) kill(process, SIGKILL);
  }
}

}  // namespace vorlanta::platform
