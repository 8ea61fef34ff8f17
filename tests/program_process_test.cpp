// SPDX-License-Identifier: MIT
// The built program as a process of its own: started from a copy of the executable in a fresh
// folder, it is up once it has written its preview page there; then it is asked to end from
// outside.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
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
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "other_users.h"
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

std::string ReadWhole(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The files beside the program's folder that take what it writes on standard output and error.
constexpr const char* kOutputName = "stdout.txt";
constexpr const char* kErrorName = "stderr.txt";

class RunningProgram {
 public:
  // Copies the executable into `folder` (the page goes beside the executable) and starts it
  // there from another current directory, with no display but the offscreen one and no stdin;
  // `prepare` runs in the child last, just before the program is started (to change its
  // environment or its user).
  // The page is looked for at `page`, beside the executable unless another place is given.
  explicit RunningProgram(const fs::path& folder, const std::function<void()>& prepare = {},
                          fs::path page = {})
      : folder_(folder), page_(page.empty() ? folder / kPageName : std::move(page)) {
    fs::copy_file(VORLANTA_EXECUTABLE, folder / "vorlanta");
    const std::string executable = (folder / "vorlanta").native();
    const std::string output = (folder.parent_path() / kOutputName).native();
    const std::string errors = (folder.parent_path() / kErrorName).native();
    child_ = ::fork();
    if (child_ == 0) {
      const int null = ::open("/dev/null", O_RDONLY);
      ::dup2(null, STDIN_FILENO);
      ::dup2(::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
      ::dup2(::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      (void)!::chdir("/");
      if (prepare) prepare();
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
      if (fs::exists(page_)) return true;
      if (::waitpid(child_, nullptr, WNOHANG) == child_) {
        ended_ = true;
        return false;
      }
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // True once the engine runs a page process below the program (with or without a helper
  // between them), so that its start has run its course; false when the program ended first or
  // it took too long.
  bool WaitForAPageProcess() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      if (RunsAPageProcess()) return true;
      if (::waitpid(child_, nullptr, WNOHANG) == child_) {
        ended_ = true;
        return false;
      }
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // What it wrote on standard output and on standard error so far.
  [[nodiscard]] std::string Output() const {
    return ReadWhole(folder_.parent_path() / kOutputName);
  }
  [[nodiscard]] std::string Errors() const { return ReadWhole(folder_.parent_path() / kErrorName); }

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
  // Whether a page process runs below the program: a helper with threads of its own. The
  // zygotes that fork page processes where the sandbox is on run one thread, as forking needs,
  // and keep their own command line in the page processes forked from them.
  [[nodiscard]] bool RunsAPageProcess() const {
    std::vector<pid_t> below = ChildrenOf(child_);
    while (!below.empty()) {
      const pid_t process = below.back();
      below.pop_back();
      if (ThreadsOf(process).size() > 1) return true;
      for (const pid_t child : ChildrenOf(process)) below.push_back(child);
    }
    return false;
  }

  static std::vector<std::string> ThreadsOf(pid_t process) {
    std::vector<std::string> threads;
    std::error_code error;
    for (const auto& thread :
         fs::directory_iterator("/proc/" + std::to_string(process) + "/task", error)) {
      threads.push_back(thread.path().filename());
    }
    return threads;
  }

  // A file of /proc/`process`; empty once the process has gone.
  static std::string ReadProcessFile(pid_t process, const std::string& name) {
    const std::string path = "/proc/" + std::to_string(process) + "/" + name;
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return {};
    std::string bytes;
    char buffer[4096];
    for (ssize_t got; (got = ::read(file, buffer, sizeof buffer)) > 0;) {
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(file);
    return bytes;
  }

  // The kernel keeps the children of each thread apart.
  static std::vector<pid_t> ChildrenOf(pid_t process) {
    std::vector<pid_t> children;
    for (const std::string& thread : ThreadsOf(process)) {
      std::istringstream list(ReadProcessFile(process, "task/" + thread + "/children"));
      for (pid_t child = 0; list >> child;) children.push_back(child);
    }
    return children;
  }

  fs::path folder_;
  fs::path page_;
  pid_t child_ = -1;
  bool ended_ = false;
};

class ProgramProcessTest : public ::testing::Test {
 protected:
  // The names in `root_` other than the program's output, sorted.
  [[nodiscard]] std::vector<std::string> EntriesOfRoot() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_)) {
      const std::string name = entry.path().filename();
      if (name != "output.txt" && name != kOutputName && name != kErrorName) {
        names.push_back(name);
      }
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

// How a quiet start is set up: the session of a desktop user without XDG_RUNTIME_DIR (as under
// su), on the X server when there is one (else offscreen), as the user running the test or as
// another user than the superuser; the toolkit's fallback folders go into the test's own folder.
struct QuietStart {
  const char* name;
  bool another_user;  // as nobody, when the test runs as the superuser
};

std::vector<QuietStart> QuietStarts() {
  std::vector<QuietStart> starts{{"as the user running the test", false}};
  if (::geteuid() == 0) starts.push_back({"as another user than the superuser", true});
  return starts;
}

using testing::kNobody;

// Another user than the superuser can start no program where the system's libraries are out of
// reach for them.
std::string WhyOtherUsersCannotStartPrograms() {
  return testing::WhyOtherUsersCannotReach("/usr/lib");
}

// Makes `folder` and the folders for the home and the temporary files beside it, owned by the
// user the program will run as; returns what the child runs before the program starts.
std::function<void()> PrepareQuietStart(const fs::path& folder, const QuietStart& start,
                                        std::vector<std::pair<std::string, std::string>> env) {
  const fs::path home = folder.parent_path() / (folder.filename().native() + "-home");
  const fs::path temporary = folder.parent_path() / (folder.filename().native() + "-tmp");
  for (const fs::path& made : {folder, home, temporary}) {
    fs::create_directory(made);
    if (start.another_user) {
      EXPECT_EQ(::chown(made.c_str(), kNobody, kNobody), 0);
    }
  }
  if (start.another_user) fs::permissions(folder.parent_path(), fs::perms(0755));
  return [start, home, temporary, env = std::move(env)] {
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", temporary.c_str(), 1);
    if (std::getenv("DISPLAY") != nullptr) ::unsetenv("QT_QPA_PLATFORM");
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    if (start.another_user) {
      ::setenv("HOME", home.c_str(), 1);
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
        ::_exit(126);
      }
    }
  };
}

// Started as a desktop user starts it and closed again, the program writes nothing on standard
// output or standard error: not the engine's report of its set-up, nor its log, nor the
// toolkit's notice of an unset XDG_RUNTIME_DIR, nor a word about the sandbox.
TEST_F(ProgramProcessTest, ANormalStartAndCloseSayNothingOnTheTerminal) {
  // The offscreen platform has no GL for the engine, which says so: a desktop has an X server.
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server: run under with-x-server";
  for (const QuietStart& start : QuietStarts()) {
    SCOPED_TRACE(start.name);
    if (const std::string why = WhyOtherUsersCannotStartPrograms();
        start.another_user && !why.empty()) {
      GTEST_SKIP() << why;
    }
    const fs::path folder = root_ / (start.another_user ? "other" : "own");
    RunningProgram program(folder, PrepareQuietStart(folder, start, {}));
    ASSERT_TRUE(program.WaitUntilUp()) << program.Errors();
    ASSERT_TRUE(program.WaitForAPageProcess()) << program.Errors();
    EXPECT_EQ(program.SignalAndWait(SIGTERM), 0);
    EXPECT_EQ(program.Output(), "");
    EXPECT_EQ(program.Errors(), "");
  }
}

// VORLANTA_ENGINE_LOG=1 brings those diagnostics back. The engine's report shows the flags it
// was started with: the user's own are among them, and the sandbox is off for the superuser
// alone.
TEST_F(ProgramProcessTest, VorlantaEngineLogBringsTheStartsDiagnosticsBack) {
  for (const QuietStart& start : QuietStarts()) {
    SCOPED_TRACE(start.name);
    if (const std::string why = WhyOtherUsersCannotStartPrograms();
        start.another_user && !why.empty()) {
      GTEST_SKIP() << why;
    }
    const fs::path folder = root_ / (start.another_user ? "other" : "own");
    RunningProgram program(
        folder,
        PrepareQuietStart(folder, start,
                          {{"VORLANTA_ENGINE_LOG", "1"},
                           {"QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu-shader-disk-cache"}}));
    ASSERT_TRUE(program.WaitUntilUp()) << program.Errors();
    ASSERT_TRUE(program.WaitForAPageProcess()) << program.Errors();
    EXPECT_EQ(program.SignalAndWait(SIGTERM), 0);
    const std::string said = program.Errors();
    EXPECT_NE(said.find("qt.webenginecontext:"), std::string::npos) << said;
    EXPECT_NE(said.find("QStandardPaths: XDG_RUNTIME_DIR not set"), std::string::npos) << said;
    EXPECT_NE(said.find("*  disable-gpu-shader-disk-cache "), std::string::npos) << said;
    const bool superuser = ::geteuid() == 0 && !start.another_user;
    EXPECT_EQ(said.find("*  no-sandbox ") != std::string::npos, superuser) << said;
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

// A write cut short (the program killed midway through a large page) leaves a hidden new page
// beside the page; the next start removes it.
TEST_F(ProgramProcessTest, WhatAWriteCutShortLeftBesideThePageIsGoneAfterTheNextStart) {
  const fs::path folder = root_ / "cut";
  fs::create_directory(folder);
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const fs::path leftover =
      folder / ("." + std::string(kPageName) + "." + std::to_string(ended) + "-12345");
  std::ofstream(leftover, std::ios::binary) << std::string(2 << 20, 'x');
  RunningProgram program(folder);
  ASSERT_TRUE(program.WaitUntilUp());
  EXPECT_EQ(program.SignalAndWait(SIGTERM), 0);
  EXPECT_FALSE(fs::exists(leftover));
}

// Installed system-wide, the program lies in a folder that its users may not write: the page
// goes into the user's own folder (here the cache folder, as under su, without
// XDG_RUNTIME_DIR), made for that user alone, and nothing is written beside the executable.
TEST_F(ProgramProcessTest, InAFolderItsUserMayNotWriteThePageGoesIntoTheUsersOwnFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to start the program as another";
  if (const std::string why = WhyOtherUsersCannotStartPrograms(); !why.empty()) GTEST_SKIP() << why;
  const fs::path folder = root_ / "system";
  const QuietStart start{"as another user than the superuser", true};
  const fs::path own_folder = root_ / "system-home" / ".cache" / "vorlanta";
  const std::function<void()> prepare = PrepareQuietStart(folder, start, {});
  // The folder and the executable in it are the superuser's, as an install leaves them.
  ASSERT_EQ(::chown(folder.c_str(), 0, 0), 0);
  RunningProgram program(folder, prepare, own_folder / kPageName);
  ASSERT_TRUE(program.WaitUntilUp()) << program.Errors();
  EXPECT_EQ(program.SignalAndWait(SIGTERM), 0);
  struct stat own {};
  ASSERT_EQ(::stat(own_folder.c_str(), &own), 0);
  EXPECT_EQ(own.st_uid, kNobody);
  EXPECT_EQ(own.st_mode & 07777, 0700U);
  EXPECT_EQ(ReadWhole(own_folder / kPageName).find("\r\n Vorlanta"), 0U) << "the blurb";
  std::vector<std::string> beside;
  for (const auto& entry : fs::directory_iterator(folder))
    beside.push_back(entry.path().filename());
  EXPECT_EQ(beside, std::vector<std::string>{"vorlanta"});
}

// An executable whose path is longer than the system hands out (21 folders of 200 letters): the
// program cannot tell its own folder, and does not take the root folder for it. Its page goes into
// the user's own folder, and nothing is written into the root folder.
TEST_F(ProgramProcessTest, AProgramThatCannotTellItsFolderWritesItsPageInTheUsersOwnFolder) {
  const fs::path runtime = root_ / "runtime";
  fs::create_directory(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  const fs::path page = runtime / "vorlanta" / kPageName;
  const bool root_page_before = fs::exists(fs::path("/") / kPageName);
  const std::string top = root_.native();
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    if (::chdir(top.c_str()) != 0) ::_exit(126);
    const std::string level(200, 'D');
    for (int depth = 0; depth < 21; ++depth) {
      if (::mkdir(level.c_str(), 0755) != 0 || ::chdir(level.c_str()) != 0) ::_exit(126);
    }
    const int from = ::open(VORLANTA_EXECUTABLE, O_RDONLY);
    const int to = ::open("vorlanta", O_WRONLY | O_CREAT | O_TRUNC, 0755);
    char buffer[1 << 16];
    for (ssize_t got; (got = ::read(from, buffer, sizeof buffer)) > 0;) {
      if (::write(to, buffer, static_cast<std::size_t>(got)) != got) ::_exit(126);
    }
    ::close(to);
    ::execl("./vorlanta", "./vorlanta", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!fs::exists(page) && std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(child, nullptr, WNOHANG) == child) FAIL() << "the program ended first";
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(fs::exists(page));
  ::kill(child, SIGTERM);
  EXPECT_EQ(WaitForExit(child), 0);
  EXPECT_EQ(fs::exists(fs::path("/") / kPageName), root_page_before) << "nothing in the root";
  // The deep folders are emptied step by step: their path is too long for a plain removal.
  const std::function<void(int)> empty = [&empty](int at) {
    const int deeper = ::openat(at, std::string(200, 'D').c_str(), O_RDONLY | O_DIRECTORY);
    if (deeper >= 0) {
      empty(deeper);
      ::close(deeper);
      ::unlinkat(at, std::string(200, 'D').c_str(), AT_REMOVEDIR);
    }
    ::unlinkat(at, "vorlanta", 0);
  };
  const int top_folder = ::open(top.c_str(), O_RDONLY | O_DIRECTORY);
  empty(top_folder);
  ::close(top_folder);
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
// (the toolkit alone would abort with words for whoever installed it): on X, and on Wayland, asked
// for or found in the session.
TEST_F(ProgramProcessTest, WithoutADisplayItSaysSoInOneLineAndEndsWith255) {
  struct Case {
    const char* name;
    const char* display;  // nullptr: not set
    const char* wayland_display;
    const char* platform;
    const char* expected;
  };
  const Case cases[] = {
      {"no DISPLAY", nullptr, nullptr, nullptr,
       "vorlanta: no display could be opened: DISPLAY is not set\n"},
      {"a DISPLAY that nothing answers", ":4093", nullptr, nullptr,
       "vorlanta: no display could be opened: the X server at \":4093\" does not answer\n"},
      {"Wayland asked for, with no display at all", nullptr, nullptr, "wayland",
       "vorlanta: no display could be opened: WAYLAND_DISPLAY is not set, and DISPLAY is not "
       "set\n"},
      {"a Wayland display that nothing answers", nullptr, "/nowhere/wayland-9", nullptr,
       "vorlanta: no display could be opened: the Wayland display at \"/nowhere/wayland-9\" "
       "does not answer, and DISPLAY is not set\n"},
      {"the same, asked for, and a DISPLAY that nothing answers", ":4093", "/nowhere/wayland-9",
       "wayland",
       "vorlanta: no display could be opened: the Wayland display at \"/nowhere/wayland-9\" "
       "does not answer, and the X server at \":4093\" does not answer\n"},
  };
  const auto set = [](const char* name, const char* value) {
    if (value == nullptr) {
      ::unsetenv(name);
    } else {
      ::setenv(name, value, 1);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ending ending = RunOnce(root_ / "output.txt", [&c, &set] {
      set("QT_QPA_PLATFORM", c.platform);
      set("WAYLAND_DISPLAY", c.wayland_display);
      set("DISPLAY", c.display);
    });
    EXPECT_EQ(ending.status, 255);
    EXPECT_EQ(ending.said, c.expected);
  }
}

// Under an address-space limit too tight for the web engine, the program says so on the terminal
// and in the run-time error box, and names the same limit for the engine in both; then it ends
// with 255. Only where the toolkit itself could not be had is the line on the terminal all.
TEST_F(ProgramProcessTest, UnderATightAddressSpaceLimitItSaysSoAndEndsWith255) {
  struct Case {
    rlim_t megabytes;
    bool box;
  };
  for (const Case c : {Case{300, false}, Case{1024, true}, Case{4096, true}, Case{40960, true}}) {
    SCOPED_TRACE(std::to_string(c.megabytes) + " MB");
    const Ending ending = RunOnce(root_ / "output.txt", [c] {
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::setenv("VORLANTA_ANSWER_BOXES", "1", 1);
      const rlimit limit{c.megabytes << 20, c.megabytes << 20};
      ::setrlimit(RLIMIT_AS, &limit);
    });
    EXPECT_EQ(ending.status, 255);
    const std::string limit = std::to_string(c.megabytes);
    const std::string line = "vorlanta: the address-space limit (" + limit +
                             " MB, ulimit -v) is below the 45056 MB that the web engine needs; "
                             "start the program with a higher limit or none\n";
    const std::string box =
        "BOX[错误|运行时出错!\n\n错误信息：可用的地址空间不足：限制为 " + limit +
        " MB，网页引擎至少需要 45056 MB。请放宽地址空间限制（ulimit -v）后再启动程序。"
        "\n]\n";
    EXPECT_EQ(ending.said, c.box ? line + box : line);
  }
}

}  // namespace
}  // namespace vorlanta
