// The built program as a process of its own: started from a copy of the executable in a fresh
// folder, it is up once it has written its preview page there; then it is asked to end from
// outside.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "temp_folder.h"

namespace vorlanta {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kPageName = "演示.htm";
// Generous: on a loaded machine the web engine can take long to come up; the wait ends as soon
// as the condition holds.
constexpr auto kPatience = 120s;

// Waits for the child to end; -1 when it did not within the patience, or ended by a signal
// (then -2 minus the signal's number).
int WaitForExit(pid_t child) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) {
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      return WIFSIGNALED(status) ? -2 - WTERMSIG(status) : -1;
    }
    std::this_thread::sleep_for(20ms);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return -1;
}

class RunningProgram {
 public:
  // Copies the executable into `folder` (the page goes beside the executable) and starts it
  // there from another current directory, with no display but the offscreen one and no stdin.
  explicit RunningProgram(const fs::path& folder) : folder_(folder) {
    fs::copy_file(VORLANTA_EXECUTABLE, folder / "vorlanta");
    const std::string executable = (folder / "vorlanta").native();
    const std::string output = (folder.parent_path() / "output.txt").native();
    child_ = ::fork();
    if (child_ == 0) {
      const int null = ::open("/dev/null", O_RDONLY);
      const int log = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(null, STDIN_FILENO);
      ::dup2(log, STDOUT_FILENO);
      ::dup2(log, STDERR_FILENO);
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      (void)!::chdir("/");
      ::execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  ~RunningProgram() {
    if (child_ > 0 && !ended_) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
  }

  // True once the page is in its folder; false when the program ended first or took too long.
  bool WaitUntilUp() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      if (fs::exists(folder_ / kPageName)) return true;
      if (::waitpid(child_, nullptr, WNOHANG) == child_) {
        ended_ = true;
        return false;
      }
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // The process's current directory, as the system names it.
  [[nodiscard]] fs::path CurrentDirectory() const {
    return fs::read_symlink("/proc/" + std::to_string(child_) + "/cwd");
  }

  int SignalAndWait(int signal_number) {
    ::kill(child_, signal_number);
    ended_ = true;
    return WaitForExit(child_);
  }

 private:
  fs::path folder_;
  pid_t child_ = -1;
  bool ended_ = false;
};

class ProgramProcessTest : public ::testing::Test {
 protected:
  // The names in `root_` other than the program's output, sorted.
  [[nodiscard]] std::vector<std::string> EntriesOfRoot() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_)) {
      if (entry.path().filename() != "output.txt") names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  testing::TempFolder temp_{"process"};
  const fs::path root_ = temp_.path();
};

struct SignalCase {
  int number;
  const char* name;
};

// Asked to end by a signal, the program closes as its close box closes it: the status is 0.
TEST_F(ProgramProcessTest, TerminationSignalsCloseTheWindowAndEndWithStatusZero) {
  for (const SignalCase signal : {SignalCase{SIGTERM, "SIGTERM"}, SignalCase{SIGINT, "SIGINT"},
                                  SignalCase{SIGHUP, "SIGHUP (its terminal closed)"}}) {
    SCOPED_TRACE(signal.name);
    const fs::path folder = root_ / signal.name;
    fs::create_directory(folder);
    RunningProgram program(folder);
    ASSERT_TRUE(program.WaitUntilUp());
    EXPECT_EQ(program.SignalAndWait(signal.number), 0);
  }
}

// A folder name that is no valid UTF-8 ("caf" and the byte 0xE9, as a Latin-1 system names it):
// the page is written into that very folder, which is also the current directory, and no
// look-alike folder is made beside it.
TEST_F(ProgramProcessTest, APageGoesIntoAFolderWhoseNameIsNoValidUtf8) {
  const fs::path folder = root_ / "caf\xE9";
  fs::create_directory(folder);
  RunningProgram program(folder);
  ASSERT_TRUE(program.WaitUntilUp());
  EXPECT_EQ(program.CurrentDirectory(), folder);
  EXPECT_EQ(program.SignalAndWait(SIGTERM), 0);
  EXPECT_TRUE(fs::is_regular_file(folder / kPageName));
  EXPECT_EQ(EntriesOfRoot(), std::vector<std::string>{"caf\xE9"});
}

// What the program says and its exit status when it is run once, started as is from wherever,
// with `prepare` run in the child first (to set its environment or limits).
struct Ending {
  int status;
  std::string said;  // standard output and standard error together
};

Ending RunOnce(const fs::path& output, const std::function<void()>& prepare) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int log = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(log, STDOUT_FILENO);
    ::dup2(log, STDERR_FILENO);
    prepare();
    ::execl(VORLANTA_EXECUTABLE, VORLANTA_EXECUTABLE, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Ending ending{WaitForExit(child), {}};
  std::ifstream said(output, std::ios::binary);
  ending.said.assign(std::istreambuf_iterator<char>(said), std::istreambuf_iterator<char>());
  return ending;
}

// Without a display to show the window on, the program says so in one line and ends with 255
// (the toolkit alone would abort with words for whoever installed it).
TEST_F(ProgramProcessTest, WithoutADisplayItSaysSoInOneLineAndEndsWith255) {
  struct Case {
    const char* name;
    const char* display;  // nullptr: not set
    const char* expected;
  };
  const Case cases[] = {
      {"no DISPLAY", nullptr, "vorlanta: no display could be opened: DISPLAY is not set\n"},
      {"a DISPLAY that nothing answers", ":4093",
       "vorlanta: no display could be opened: the X server at \":4093\" does not answer\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ending ending = RunOnce(root_ / "output.txt", [&c] {
      ::unsetenv("QT_QPA_PLATFORM");
      ::unsetenv("WAYLAND_DISPLAY");
      if (c.display == nullptr) {
        ::unsetenv("DISPLAY");
      } else {
        ::setenv("DISPLAY", c.display, 1);
      }
    });
    EXPECT_EQ(ending.status, 255);
    EXPECT_EQ(ending.said, c.expected);
  }
}

// Under an address-space limit too tight for the web engine, the program says so on the terminal
// and, where the toolkit can still show it, in the error box; then it ends with 255.
TEST_F(ProgramProcessTest, UnderATightAddressSpaceLimitItSaysSoAndEndsWith255) {
  struct Case {
    rlim_t gigabytes;
    bool box;
  };
  for (const Case c : {Case{1, false}, Case{4, true}}) {
    SCOPED_TRACE(std::to_string(c.gigabytes) + " GB");
    const Ending ending = RunOnce(root_ / "output.txt", [c] {
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::setenv("VORLANTA_ANSWER_BOXES", "1", 1);
      const rlimit limit{c.gigabytes << 30, c.gigabytes << 30};
      ::setrlimit(RLIMIT_AS, &limit);
    });
    EXPECT_EQ(ending.status, 255);
    const std::string line = "vorlanta: the address-space limit (" +
                             std::to_string(c.gigabytes << 10) +
                             " MB, ulimit -v) is below the 6144 MB that the web engine needs";
    EXPECT_NE(ending.said.find(line), std::string::npos) << ending.said;
    EXPECT_EQ(ending.said.find("BOX[错误|可用的地址空间不足") != std::string::npos, c.box)
        << ending.said;
  }
}

}  // namespace
}  // namespace vorlanta
