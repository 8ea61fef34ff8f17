// SPDX-License-Identifier: MIT
#include "core/run_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/text_operations.h"
#include "core/write_to_file.h"
#include "temp_folder.h"

namespace vorlanta {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNarrowPage = "/\xD1\xDD\xCA\xBE.htm";  // "/演示.htm"
constexpr std::string_view kUtf8Page = "/演示.htm";

// Each test fixes the run directory; none leaves it behind.
class RunDirectoryTest : public ::testing::Test {
 protected:
  void TearDown() override { FixRunDirectory(""); }
};

// The executable's path as the file system gives it, and what the run directory becomes: its
// narrow text, and the file system's name for the page beside the executable.
TEST_F(RunDirectoryTest, KeepsTheFileSystemsOwnBytesForTheExecutablesFolder) {
  struct Case {
    std::string native_executable;
    std::string narrow_folder;
    std::string native_folder;
  };
  const Case cases[] = {
      {"/opt/vorlanta/bin/vorlanta", "/opt/vorlanta/bin", "/opt/vorlanta/bin"},
      {"/home/演示/glow 1/vorlanta", "/home/\xD1\xDD\xCA\xBE/glow 1", "/home/演示/glow 1"},
      {"/home/😀/vorlanta", "/home/\x94\x39\xFC\x36", "/home/😀"},
      // A Latin-1 "café": the byte 0xE9 is no UTF-8 and shows as '?' in the narrow text only.
      {"/tmp/caf\xE9/vorlanta", "/tmp/caf?", "/tmp/caf\xE9"},
      {"/tmp/\xFF\xFE/x\xE9\xE9y/vorlanta",
       "/tmp/?"
       "?/x?"
       "?y",
       "/tmp/\xFF\xFE/x\xE9\xE9y"},
      {"/tmp/caf\xE9/\xE9/vorlanta\xE9", "/tmp/caf?/?", "/tmp/caf\xE9/\xE9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.native_executable);
    FixRunDirectoryFromNative(c.native_executable);
    EXPECT_EQ(GetRunDirectory().view(), c.narrow_folder);
    EXPECT_EQ(ToNativePath(JoinTexts(GetRunDirectory(), kNarrowPage).view()),
              c.native_folder + std::string(kUtf8Page));
    EXPECT_EQ(ToNativePath(GetRunDirectory().view()), c.native_folder);
  }
}

TEST_F(RunDirectoryTest, AnExecutableInTheRootFolderHasTheEmptyRunDirectory) {
  FixRunDirectoryFromNative("/vorlanta");
  EXPECT_TRUE(GetRunDirectory().empty());
  EXPECT_EQ(ToNativePath(kNarrowPage), kUtf8Page);
  FixRunDirectoryFromNative("vorlanta");
  EXPECT_TRUE(GetRunDirectory().empty());
}

// Only the run directory itself, or a path inside it, takes its bytes; every other path is
// converted as it stands, a folder that merely begins with the same letters included.
TEST_F(RunDirectoryTest, OtherPathsAreConvertedAsTheyStand) {
  FixRunDirectoryFromNative("/tmp/caf\xE9/vorlanta");
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/tmp/caf?x/a", "/tmp/caf?x/a"},
      {"/tmp/caf", "/tmp/caf"},
      {"/tmp/other/\xD1\xDD\xCA\xBE.htm", "/tmp/other/演示.htm"},
      {"\xD1\xDD\xCA\xBE.htm", "演示.htm"},
      {"/tmp/caf?/", "/tmp/caf\xE9/"},
  };
  for (const auto& [narrow, native] : cases) EXPECT_EQ(ToNativePath(narrow), native) << narrow;
}

// A run directory fixed from narrow text has the plain conversion as its own bytes.
TEST_F(RunDirectoryTest, ANarrowRunDirectoryIsConvertedPlainly) {
  FixRunDirectory("/home/\xD1\xDD\xCA\xBE/vorlanta");
  EXPECT_EQ(ToNativePath(JoinTexts(GetRunDirectory(), kNarrowPage).view()), "/home/演示/演示.htm");
}

// The page reaches a real folder named with the byte 0xE9, and no other folder is made.
TEST_F(RunDirectoryTest, ThePageIsWrittenIntoTheRealFolderWhoseNameIsNoUtf8) {
  const testing::TempFolder temp("rundir");
  const fs::path& root = temp.path();
  const fs::path folder = root / "caf\xE9";
  fs::create_directory(folder);
  FixRunDirectoryFromNative((folder / "vorlanta").native());

  EXPECT_TRUE(WriteToFile(JoinTexts(GetRunDirectory(), kNarrowPage), ToBytes(Text("<b>x</b>"))));
  std::ifstream in(folder / "演示.htm", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "<b>x</b>");
  std::vector<fs::path> entries(fs::directory_iterator(root), fs::directory_iterator{});
  EXPECT_EQ(entries, std::vector<fs::path>{folder});
}

}  // namespace
}  // namespace vorlanta
