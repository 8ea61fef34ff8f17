#include "codegen/write_to_file.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "codegen/text_operations.h"
#include "platform/narrow_codec.h"

namespace vorlanta {
namespace {

namespace fs = std::filesystem;

class WriteToFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vorlanta-write-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder_);
  }

  [[nodiscard]] Text NameOf(const std::string& utf8_leaf) const {
    return Text(narrow::FromUtf8((folder_ / utf8_leaf).string()));
  }
  [[nodiscard]] std::string Read(const std::string& utf8_leaf) const {
    std::ifstream in(folder_ / utf8_leaf, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Put(const std::string& utf8_leaf, const std::string& content) const {
    std::ofstream(folder_ / utf8_leaf, std::ios::binary) << content;
  }

  fs::path folder_;
};

TEST_F(WriteToFileTest, WritesTheBytesUnderTheNarrowNameConvertedForTheFileSystem) {
  const ByteSet bytes = ToBytes(Text("<b>\xCA\xC7</b>"));
  EXPECT_TRUE(WriteToFile(NameOf("演示.htm"), bytes));
  EXPECT_EQ(Read("演示.htm"), "<b>\xCA\xC7</b>");
}

TEST_F(WriteToFileTest, WritesSeveralByteSetsInOrderAndSkipsEmptyOnes) {
  const ByteSet a = ToBytes(Text("ab"));
  const ByteSet c = ToBytes(Text("c"));
  EXPECT_TRUE(WriteToFile(NameOf("f"), {&a, &ByteSet::Empty(), &c}));
  EXPECT_EQ(Read("f"), "abc");
}

TEST_F(WriteToFileTest, EmptyNameTouchesNothing) {
  EXPECT_FALSE(WriteToFile(Text(), ToBytes(Text("x"))));
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(WriteToFileTest, EmptyByteSetLeavesAZeroByteFile) {
  Put("f", "old content");
  EXPECT_TRUE(WriteToFile(NameOf("f"), ByteSet::Empty()));
  EXPECT_EQ(fs::file_size(folder_ / "f"), 0U);
}

TEST_F(WriteToFileTest, SecondWriteReplacesTheFirst) {
  EXPECT_TRUE(WriteToFile(NameOf("f"), ToBytes(Text("a much longer first content"))));
  EXPECT_TRUE(WriteToFile(NameOf("f"), ToBytes(Text("second"))));
  EXPECT_EQ(Read("f"), "second");
}

TEST_F(WriteToFileTest, ReadOnlyFileIsRefusedAndKept) {
  Put("f", "keep me");
  fs::permissions(folder_ / "f", fs::perms::owner_read | fs::perms::group_read);
  EXPECT_FALSE(WriteToFile(NameOf("f"), ToBytes(Text("new"))));
  EXPECT_EQ(Read("f"), "keep me");
}

TEST_F(WriteToFileTest, FileLockedByAnotherOpenerIsRefusedAndKept) {
  Put("f", "keep me");
  const int holder = ::open((folder_ / "f").c_str(), O_RDONLY);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  EXPECT_FALSE(WriteToFile(NameOf("f"), ToBytes(Text("new"))));
  EXPECT_EQ(Read("f"), "keep me");
  ::close(holder);
  EXPECT_TRUE(WriteToFile(NameOf("f"), ToBytes(Text("new"))));
  EXPECT_EQ(Read("f"), "new");
}

TEST_F(WriteToFileTest, FileLockedByAnotherProcessWithFcntlIsRefused) {
  Put("f", "keep me");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open((folder_ / "f").c_str(), O_RDWR);
    struct flock region {};
    region.l_type = F_WRLCK;
    region.l_whence = SEEK_SET;
    ::fcntl(fd, F_SETLKW, &region);
    (void)!::write(ready[1], "x", 1);
    ::pause();
    ::_exit(0);
  }
  char signal = 0;
  ASSERT_EQ(::read(ready[0], &signal, 1), 1);
  EXPECT_FALSE(WriteToFile(NameOf("f"), ToBytes(Text("new"))));
  EXPECT_EQ(Read("f"), "keep me");
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(WriteToFileTest, MissingOrWriteProtectedFolderIsRefused) {
  EXPECT_FALSE(WriteToFile(NameOf("no-such-folder/f"), ToBytes(Text("x"))));
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(WriteToFile(NameOf("f"), ToBytes(Text("x"))));
  EXPECT_FALSE(fs::exists(folder_ / "f"));
}

TEST_F(WriteToFileTest, ANamedPipeWithoutReaderIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo((folder_ / "pipe").c_str(), 0666), 0);
  EXPECT_FALSE(WriteToFile(NameOf("pipe"), ToBytes(Text("x"))));
}

TEST_F(WriteToFileTest, ANewFileIsWrittenWhateverModeTheUmaskGivesIt) {
  const mode_t previous = ::umask(0222);
  EXPECT_TRUE(WriteToFile(NameOf("f"), ToBytes(Text("new"))));
  ::umask(previous);
  EXPECT_EQ(Read("f"), "new");
}

TEST_F(WriteToFileTest, AFolderIsNoFile) {
  fs::create_directory(folder_ / "sub");
  EXPECT_FALSE(WriteToFile(NameOf("sub"), ToBytes(Text("x"))));
}

TEST(WriteToFile, FailingWritesGiveFalse) {
  // Every write to this device fails with "no space left".
  EXPECT_FALSE(WriteToFile(Text("/dev/full"), ToBytes(Text("abc"))));
  // With nothing to write, nothing can fail.
  EXPECT_TRUE(WriteToFile(Text("/dev/full"), ByteSet::Empty()));
}

TEST(WriteToFile, FailureMidwayStopsAndReportsFalse) {
  const ByteSet first = ToBytes(Text("first"));
  const ByteSet second = ToBytes(Text("second"));
  EXPECT_FALSE(WriteToFile(Text("/dev/full"), {&ByteSet::Empty(), &first, &second}));
}

}  // namespace
}  // namespace vorlanta
