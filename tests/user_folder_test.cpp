// SPDX-License-Identifier: MIT
#include "core/user_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "scoped_variable.h"
#include "temp_folder.h"

namespace vorlanta {
namespace {

namespace fs = std::filesystem;

// The environment variables the folder is found by, unset for each test and put back after it.
class UserFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(home_); }
  static mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
  }

  testing::ScopedVariable runtime_{"XDG_RUNTIME_DIR", std::nullopt};
  testing::ScopedVariable cache_{"XDG_CACHE_HOME", std::nullopt};
  testing::ScopedVariable home_variable_{"HOME", std::nullopt};
  testing::TempFolder temp_{"user-folder"};
  const fs::path home_ = temp_.path() / "home";
};

// Where it goes: the runtime folder first, then the cache folder, then the home's .cache; each
// made as the user's alone. A relative path in a variable counts as none.
TEST_F(UserFolderTest, TheRuntimeFolderThenTheCacheFolderThenTheHomesCache) {
  ::setenv("HOME", home_.c_str(), 1);
  ::setenv("XDG_CACHE_HOME", "relative/cache", 1);
  const UserFolder in_home = OwnFolderOfTheUser("vorlanta");
  EXPECT_EQ(in_home.path, (home_ / ".cache" / "vorlanta").string());
  EXPECT_EQ(ModeOf(home_ / ".cache"), 0700U);
  EXPECT_EQ(ModeOf(in_home.path), 0700U);

  const fs::path cache = temp_.path() / "cache";
  fs::create_directory(cache);
  ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  EXPECT_EQ(OwnFolderOfTheUser("vorlanta").path, (cache / "vorlanta").string());

  const fs::path runtime = temp_.path() / "runtime";
  fs::create_directory(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  const UserFolder in_runtime = OwnFolderOfTheUser("vorlanta");
  EXPECT_EQ(in_runtime.path, (runtime / "vorlanta").string());
  EXPECT_EQ(ModeOf(in_runtime.path), 0700U);
  EXPECT_TRUE(in_runtime.usable());
}

// What stands there already: a folder of the user's own that others could read is closed to
// them; a link, or a file, is not taken for the folder.
TEST_F(UserFolderTest, WhatStandsThereAlreadyIsTakenOnlyWhenItIsTheUsersOwnFolder) {
  const fs::path runtime = temp_.path() / "runtime";
  fs::create_directory(runtime);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

  fs::create_directory(runtime / "open");
  fs::permissions(runtime / "open", fs::perms(0755));
  EXPECT_EQ(OwnFolderOfTheUser("open").path, (runtime / "open").string());
  EXPECT_EQ(ModeOf(runtime / "open"), 0700U);

  fs::create_directory(temp_.path() / "elsewhere");
  fs::create_symlink(temp_.path() / "elsewhere", runtime / "link");
  const UserFolder link = OwnFolderOfTheUser("link");
  EXPECT_FALSE(link.usable());
  EXPECT_EQ(link.error, ENOTDIR);
  EXPECT_EQ(link.path, (runtime / "link").string()) << "the folder tried";

  { std::ofstream(runtime / "file") << "x"; }
  EXPECT_FALSE(OwnFolderOfTheUser("file").usable());
  if (::geteuid() == 0) {
    fs::create_directory(runtime / "theirs");
    ASSERT_EQ(::chown((runtime / "theirs").c_str(), 65534, 65534), 0);
    const UserFolder theirs = OwnFolderOfTheUser("theirs");
    EXPECT_FALSE(theirs.usable());
    EXPECT_EQ(theirs.error, EPERM);
  }
}

// A runtime folder that is gone, or another user's, is passed over for the cache folder.
TEST_F(UserFolderTest, ARuntimeFolderThatIsNoUsableFolderIsPassedOver) {
  ::setenv("HOME", home_.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (temp_.path() / "gone").c_str(), 1);
  EXPECT_EQ(OwnFolderOfTheUser("vorlanta").path, (home_ / ".cache" / "vorlanta").string());
}

}  // namespace
}  // namespace vorlanta
