// SPDX-License-Identifier: MIT
#include "core/process_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace vorlanta {
namespace {

namespace fs = std::filesystem;

// Files written as the kernel writes its own, to read back through the reader.
class ProcessFilesTest : public ::testing::Test {
 protected:
  // mkdtemp fills in the X's in place, so the pattern has to be a writable array rather than a
  // pointer to a literal. The folder is remembered only once it has been made.
  void SetUp() override {
    char pattern[] = "/tmp/vorlanta-proc-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Each call writes under a new number, so a case never reads what an earlier one left. The
  // unnamed stream is destroyed at the end of its statement, which flushes and closes the file
  // before the caller gets the path.
  [[nodiscard]] std::string Put(const std::string& content) {
    const std::string path = (folder_ / std::to_string(++files_)).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

 private:
  fs::path folder_;
  // Starts again for each test, since gtest builds a new fixture for each; the first file is named
  // "1".
  int files_ = 0;
};

// Two decoys stand before the real VmSize line: a value that holds "VmSize:" and a longer name
// that ends in it. A plain search for the text would stop at "cat" or at 1 instead of 123456.
constexpr char kStatus[] =
    "Name:\tVmSize: cat\n"
    "State:\tS (sleeping)\n"
    "PPid:\t1\n"
    "XVmSize:\t1 kB\n"
    "VmSize:\t  123456 kB\n"
    "VmRSS:\t    5120 kB\n";

TEST_F(ProcessFilesTest, ReadsTheValueOfTheLineWithExactlyThatName) {
  struct Case {
    const char* what;
    std::string content;
    const char* name;
    // nullopt means that no line has the name; an empty string means that the line is there with
    // nothing after its colon, as "Pss:" gives.
    std::optional<std::string> value;
    // Can be nullopt where the value is not: "123456 kB" counts as 123456, but "S (sleeping)" has
    // no number to give.
    std::optional<long long> number;
  };
  const Case cases[] = {
      {"a line among others, not the one whose value or longer name holds the name", kStatus,
       "VmSize", "123456 kB", 123456},
      {"the last line, with no line break after it", "Rss: 8 kB\nPss:   42 kB", "Pss", "42 kB", 42},
      {"a longer name that starts with the name is another line", "Pss_Anon:  7 kB\nPss: 9 kB\n",
       "Pss", "9 kB", 9},
      {"only a longer name", "Pss_Anon:  7 kB\nPss_File:  1 kB\n", "Pss", std::nullopt,
       std::nullopt},
      {"no such line", kStatus, "VmSwap", std::nullopt, std::nullopt},
      {"blanks on both sides of the value", "VmSize: \t 77 kB \t\n", "VmSize", "77 kB", 77},
      {"the name padded out to its colon", "model name\t: Some CPU\n", "model name", "Some CPU",
       std::nullopt},
      {"a value that is no number", kStatus, "State", "S (sleeping)", std::nullopt},
      {"an empty value", "Pss:\nRss: 1 kB\n", "Pss", "", std::nullopt},
      {"an empty file", "", "Pss", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Put(c.content);
    EXPECT_EQ(ReadNamedLine(path, c.name), c.value);
    EXPECT_EQ(ReadNamedNumber(path, c.name), c.number);
  }
}

TEST_F(ProcessFilesTest, AFileThatCannotBeReadHasNoLines) {
  // Process folders in /proc are named by number, so this path cannot come to exist while the test
  // runs.
  EXPECT_EQ(ReadNamedLine("/proc/no-such-process/status", "PPid"), std::nullopt);
  EXPECT_EQ(ReadNamedNumber("/proc/no-such-process/status", "PPid"), std::nullopt);
  EXPECT_EQ(ReadProcessStat("/proc/no-such-process/stat"), std::nullopt);
}

TEST_F(ProcessFilesTest, ReadsTheStateAndTheParentAfterTheProgramsName) {
  struct Case {
    const char* what;
    std::string content;
    // Set or left out together with the parent: the loop checks only this one before it
    // dereferences both.
    std::optional<char> state;
    std::optional<pid_t> parent;
  };
  // The name may itself hold parentheses, so the fields count from the last closing one: in "42
  // (x) R 99) Z 7 42" the first would give R and 99, the last gives Z and 7.
  const Case cases[] = {
      {"a plain name", "1234 (bash) S 1000 1234 1234 34816 0\n", 'S', 1000},
      {"a name with spaces and parentheses", "42 (a) b) (c) Z 7 42 0 -1\n", 'Z', 7},
      {"a name that looks like the fields", "42 (x) R 99) Z 7 42\n", 'Z', 7},
      {"no parent after the state", "42 (cat) S\n", std::nullopt, std::nullopt},
      {"nothing after the name", "42 (cat)", std::nullopt, std::nullopt},
      {"no name", "42 cat S 7\n", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<ProcessStat> stat = ReadProcessStat(Put(c.content));
    // Must be an ASSERT: going on after a mismatch could dereference an empty expectation below.
    ASSERT_EQ(stat.has_value(), c.state.has_value());
    if (!stat) continue;
    EXPECT_EQ(stat->state, *c.state);
    EXPECT_EQ(stat->parent, *c.parent);
  }
}

TEST(ProcessFiles, NamesAProcesssFile) {
  EXPECT_EQ(ProcessFilePath(12, "smaps_rollup"), "/proc/12/smaps_rollup");
}

// The kernel's own files, of this process and of a child that has ended but is not yet
// collected.
TEST(ProcessFiles, ReadsWhatTheKernelSaysOfAProcess) {
  EXPECT_EQ(ReadNamedNumber(ProcessFilePath(getpid(), "status"), "PPid"), getppid());
  EXPECT_EQ(ReadNamedLine(ProcessFilePath(getpid(), "status"), "Pid"), std::to_string(getpid()));
  // A missing line becomes 0 and so fails the comparison.
  EXPECT_GT(ReadNamedNumber(ProcessFilePath(getpid(), "status"), "VmSize").value_or(0), 0);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // Ends the child at once, without running the rest of the tests or flushing output buffers
  // copied from the parent.
  if (child == 0) ::_exit(0);
  siginfo_t ended{};
  // Blocks until the child has ended, while WNOWAIT leaves it uncollected, so its /proc entry
  // stays as a zombie's. Both readings below need that entry and so come before waitpid, which
  // removes it.
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT), 0);
  const std::optional<ProcessStat> stat = ReadProcessStat(ProcessFilePath(child, "stat"));
  const std::vector<pid_t> ids = ProcessIds();
  ::waitpid(child, nullptr, 0);
  // Checked only after the child is collected, so that a failure here leaves no zombie behind.
  ASSERT_TRUE(stat);
  EXPECT_EQ(stat->state, 'Z');
  EXPECT_EQ(stat->parent, getpid());
  EXPECT_NE(std::find(ids.begin(), ids.end(), getpid()), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), child), ids.end());
}

}  // namespace
}  // namespace vorlanta
