// SPDX-License-Identifier: MIT
#pragma once
// What the kernel tells of a process through its files under /proc: the named lines of "status"
// and "smaps_rollup", the state and parent in "stat", and the processes there are. A process
// that ends meanwhile simply has no answer.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlanta {

// "/proc/<pid>/<name>".
std::string ProcessFilePath(pid_t pid, std::string_view name);

// The value of the line "<name>:<value>" of such a file, without the spaces and tabs around it
// (blanks between the name and its colon are allowed); none when the file cannot be read or no
// line has exactly that name ("Pss" is not "Pss_Anon").
std::optional<std::string> ReadNamedLine(const std::string& path, std::string_view name);

// The number that the value of that line starts with ("VmSize:  123456 kB" gives 123456); none
// also when the value does not start with one.
std::optional<long long> ReadNamedNumber(const std::string& path, std::string_view name);

// The fields of "stat" after the program's name, which may itself hold spaces and parentheses.
struct ProcessStat {
  char state = 0;  // 'R', 'S', 'Z', ...
  pid_t parent = 0;
};
std::optional<ProcessStat> ReadProcessStat(const std::string& path);

// Every process there is now, from the numbered folders of /proc, in no particular order.
std::vector<pid_t> ProcessIds();

}  // namespace vorlanta
