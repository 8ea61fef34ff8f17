// SPDX-License-Identifier: MIT
#include "core/write_to_file.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "core/file_descriptor.h"
#include "core/narrow_codec.h"
#include "core/text_operations.h"
#include "temp_folder.h"

namespace vorlanta {
namespace {

namespace fs = std::filesystem;

class WriteToFileTest : public ::testing::Test {
 protected:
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

  testing::TempFolder temp_{"write"};
  const fs::path folder_ = temp_.path();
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
  FileDescriptor holder(::open((folder_ / "f").c_str(), O_RDONLY));
  ASSERT_GE(holder.get(), 0);
  ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);
  EXPECT_FALSE(WriteToFile(NameOf("f"), ToBytes(Text("new"))));
  EXPECT_EQ(Read("f"), "keep me");
  holder.Reset();
  EXPECT_TRUE(WriteToFile(NameOf("f"), ToBytes(Text("new"))));
  EXPECT_EQ(Read("f"), "new");
}

TEST_F(WriteToFileTest, FileLockedByAnotherProcessWithFcntlIsRefused) {
  Put("f", "keep me");
  const std::optional<Pipe> ready = OpenPipe();
  ASSERT_TRUE(ready);
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open((folder_ / "f").c_str(), O_RDWR);
    struct flock region {};
    region.l_type = F_WRLCK;
    region.l_whence = SEEK_SET;
    ::fcntl(fd, F_SETLKW, &region);
    (void)!::write(ready->write_end.get(), "x", 1);
    ::pause();
    ::_exit(0);
  }
  char signal = 0;
  ASSERT_EQ(::read(ready->read_end.get(), &signal, 1), 1);
  EXPECT_FALSE(WriteToFile(NameOf("f"), ToBytes(Text("new"))));
  EXPECT_EQ(Read("f"), "keep me");
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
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

// What stands at the page's name when it is no plain file. Each is refused with false, nothing is
// written, and it is left as it was.
class WriteToFileRefusesTest : public WriteToFileTest {
 protected:
  [[nodiscard]] bool Write(const std::string& utf8_leaf) const {
    return WriteToFile(NameOf(utf8_leaf), ToBytes(Text("<b>\xCA\xC7</b>")));
  }
};

// A link at the page's name gets a file of its own in its place; what it pointed to, or the file
// that the other name shares, is left as it was.
class WriteToFileReplacesTest : public WriteToFileTest {
 protected:
  [[nodiscard]] bool Write(const std::string& utf8_leaf) const {
    return WriteToFile(NameOf(utf8_leaf), ToBytes(Text(kPage)));
  }
  // A regular file of its own, with one name, holding the page.
  void ExpectAFileOfItsOwn(const std::string& utf8_leaf) const {
    const fs::path name = folder_ / utf8_leaf;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name))) << utf8_leaf;
    EXPECT_EQ(fs::hard_link_count(name), 1U) << utf8_leaf;
    EXPECT_EQ(Read(utf8_leaf), kPage) << utf8_leaf;
  }
  static constexpr const char* kPage = "<b>\xCA\xC7</b>";
};

TEST_F(WriteToFileReplacesTest, ASymbolicLinkToAnotherFileWhoseContentIsKept) {
  Put("victim.txt", "the user's own file");
  fs::create_symlink(folder_ / "victim.txt", folder_ / "演示.htm");
  EXPECT_TRUE(Write("演示.htm"));
  EXPECT_EQ(Read("victim.txt"), "the user's own file");
  ExpectAFileOfItsOwn("演示.htm");
  // Also when the link is relative.
  fs::remove(folder_ / "演示.htm");
  fs::create_symlink("victim.txt", folder_ / "演示.htm");
  EXPECT_TRUE(Write("演示.htm"));
  EXPECT_EQ(Read("victim.txt"), "the user's own file");
  ExpectAFileOfItsOwn("演示.htm");
}

TEST_F(WriteToFileReplacesTest, ADanglingSymbolicLinkCreatesNothingAtItsTarget) {
  fs::create_symlink(folder_ / "made-by-the-link", folder_ / "演示.htm");
  EXPECT_TRUE(Write("演示.htm"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder_ / "made-by-the-link")));
  ExpectAFileOfItsOwn("演示.htm");
}

TEST_F(WriteToFileReplacesTest, ASymbolicLinkToAFolderOrADevice) {
  fs::create_directory(folder_ / "sub");
  fs::create_symlink(folder_ / "sub", folder_ / "to-folder");
  fs::create_symlink("/dev/null", folder_ / "to-device");
  EXPECT_TRUE(Write("to-folder"));
  EXPECT_TRUE(Write("to-device"));
  EXPECT_TRUE(fs::is_empty(folder_ / "sub"));
  ExpectAFileOfItsOwn("to-folder");
  ExpectAFileOfItsOwn("to-device");
}

TEST_F(WriteToFileReplacesTest, ASecondHardLinkToAnotherFile) {
  Put("victim.txt", "the user's own file");
  fs::create_hard_link(folder_ / "victim.txt", folder_ / "演示.htm");
  EXPECT_TRUE(Write("演示.htm"));
  EXPECT_EQ(Read("victim.txt"), "the user's own file");
  EXPECT_EQ(fs::hard_link_count(folder_ / "victim.txt"), 1U);
  ExpectAFileOfItsOwn("演示.htm");
}

TEST_F(WriteToFileReplacesTest, AnExistingFileKeepsItsPermissionsAndANewOneGetsTheUmasks) {
  Put("演示.htm", "old");
  fs::permissions(folder_ / "演示.htm",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  EXPECT_TRUE(Write("演示.htm"));
  EXPECT_EQ(fs::status(folder_ / "演示.htm").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  const mode_t previous = ::umask(027);
  EXPECT_TRUE(Write("new.htm"));
  ::umask(previous);
  EXPECT_EQ(fs::status(folder_ / "new.htm").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(WriteToFileReplacesTest, NothingIsLeftBesideTheFile) {
  for (int round = 0; round < 3; ++round) EXPECT_TRUE(Write("演示.htm"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// A reader in another process that never reads: a write would wait for it for ever. The call must
// come back (the test would hang otherwise) with nothing sent down the pipe.
TEST_F(WriteToFileRefusesTest, ANamedPipeWhoseReaderNeverReads) {
  const fs::path pipe = folder_ / "演示.htm";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  const std::optional<Pipe> ready = OpenPipe();
  ASSERT_TRUE(ready);
  const pid_t reader = ::fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    const int fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    (void)!::write(ready->write_end.get(), fd >= 0 ? "r" : "x", 1);
    ::pause();
    ::_exit(0);
  }
  char state = 0;
  ASSERT_EQ(::read(ready->read_end.get(), &state, 1), 1);
  ASSERT_EQ(state, 'r');

  const ByteSet page = ToBytes(Text(std::string(1 << 20, 'x')));  // far more than a pipe holds
  EXPECT_FALSE(WriteToFile(NameOf("演示.htm"), page));

  // Whatever had been written would still sit in the pipe: a second reader drains it.
  FileDescriptor drain(::open(pipe.c_str(), O_RDONLY | O_NONBLOCK));
  ASSERT_GE(drain.get(), 0);
  char byte = 0;
  EXPECT_LE(::read(drain.get(), &byte, 1), 0);
  drain.Reset();
  ::kill(reader, SIGKILL);
  ::waitpid(reader, nullptr, 0);
}

TEST_F(WriteToFileRefusesTest, ASocket) {
  const fs::path name = folder_ / "演示.htm";
  const FileDescriptor listener(::socket(AF_UNIX, SOCK_STREAM, 0));
  ASSERT_GE(listener.get(), 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(name.native().size(), sizeof address.sun_path);
  std::copy(name.native().begin(), name.native().end(), address.sun_path);
  ASSERT_EQ(::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_FALSE(Write("演示.htm"));
  EXPECT_TRUE(fs::is_socket(name));
}

TEST(WriteToFile, ADeviceIsNoFile) {
  for (const char* device : {"/dev/null", "/dev/full", "/dev/zero"}) {
    EXPECT_FALSE(WriteToFile(Text(device), ToBytes(Text("abc")))) << device;
    EXPECT_FALSE(WriteToFile(Text(device), ByteSet::Empty())) << device;
  }
}

// A regular file whose writes fail: the process may write no more than `limit` bytes into any
// file. Run in a child so the limit ends with it; its exit status carries the results.
int WriteUnderFileSizeLimit(const std::string& path, rlim_t limit,
                            std::initializer_list<const ByteSet*> byte_sets) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of ending the process
    const rlimit size_limit{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &size_limit) != 0) ::_exit(2);
    ::_exit(WriteToFile(Text(narrow::FromUtf8(path)), byte_sets) ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(WriteToFileTest, FailingWritesGiveFalse) {
  const ByteSet abc = ToBytes(Text("abc"));
  EXPECT_EQ(WriteUnderFileSizeLimit((folder_ / "f").string(), 0, {&abc}), 0);
  // With nothing to write, nothing can fail.
  EXPECT_EQ(WriteUnderFileSizeLimit((folder_ / "g").string(), 0, {&ByteSet::Empty()}), 1);
  EXPECT_EQ(fs::file_size(folder_ / "g"), 0U);
}

TEST_F(WriteToFileTest, AFailureMidwayLeavesThePreviousFileWholeAndNothingBesideIt) {
  Put("f", "the previous page");
  const ByteSet first = ToBytes(Text("first"));
  const ByteSet second = ToBytes(Text("second"));
  const ByteSet third = ToBytes(Text("third"));
  EXPECT_EQ(WriteUnderFileSizeLimit((folder_ / "f").string(), 8,
                                    {&ByteSet::Empty(), &first, &second, &third}),
            0);
  EXPECT_EQ(Read("f"), "the previous page");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
  // A new file that could not be written whole is not made at all.
  EXPECT_EQ(WriteUnderFileSizeLimit((folder_ / "g").string(), 8, {&first, &second}), 0);
  EXPECT_FALSE(fs::exists(folder_ / "g"));
}

// A file system that is full: a small one of its own, where the system lets this process mount
// one (the superuser), else the test is skipped and the size limit above stands in for it.
class FullFileSystemTest : public WriteToFileTest {
 protected:
  void SetUp() override {
    WriteToFileTest::SetUp();
    const std::string options = "size=64k";
    mounted_ = ::geteuid() == 0 && std::system(("mount -t tmpfs -o " + options + " tmpfs '" +
                                                folder_.string() + "' 2>/dev/null")
                                                   .c_str()) == 0;
    if (!mounted_) GTEST_SKIP() << "no small file system can be mounted here";
  }
  void TearDown() override {
    if (mounted_ && std::system(("umount '" + folder_.string() + "'").c_str()) != 0) {
      ADD_FAILURE() << "the small file system could not be unmounted";
    }
    WriteToFileTest::TearDown();
  }
  bool mounted_ = false;
};

TEST_F(FullFileSystemTest, ThePreviousPageStaysWholeAndTheFailureSaysTheDiskIsFull) {
  const std::string previous(20 << 10, 'p');
  ASSERT_TRUE(WriteToFile(NameOf("演示.htm"), ToBytes(Text(previous))));
  const ByteSet too_large = ToBytes(Text(std::string(60 << 10, 'n')));
  const WriteOutcome full = WriteFileReplacing(NameOf("演示.htm"), {&too_large});
  EXPECT_FALSE(full.written());
  EXPECT_EQ(full.step, WriteStep::kWriting);
  EXPECT_EQ(full.error, ENOSPC);
  EXPECT_EQ(Read("演示.htm"), previous);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
  EXPECT_TRUE(WriteToFile(NameOf("演示.htm"), ToBytes(Text("small"))));
  EXPECT_EQ(Read("演示.htm"), "small");
}

// Each refusal says which step refused and, where the system did, why.
TEST_F(WriteToFileTest, ARefusalNamesItsStepAndTheSystemsReason) {
  const ByteSet bytes = ToBytes(Text("x"));
  EXPECT_EQ(WriteFileReplacing(Text(), {&bytes}).step, WriteStep::kName);
  fs::create_directory(folder_ / "sub");
  const WriteOutcome folder = WriteFileReplacing(NameOf("sub"), {&bytes});
  EXPECT_EQ(folder.step, WriteStep::kKind);
  EXPECT_EQ(folder.error, EISDIR);
  const WriteOutcome missing = WriteFileReplacing(NameOf("no-such-folder/f"), {&bytes});
  EXPECT_EQ(missing.step, WriteStep::kFolder);
  EXPECT_EQ(missing.error, ENOENT);
  Put("ro", "keep");
  fs::permissions(folder_ / "ro", fs::perms::owner_read);
  const WriteOutcome read_only = WriteFileReplacing(NameOf("ro"), {&bytes});
  EXPECT_EQ(read_only.step, WriteStep::kReadOnly);
  EXPECT_EQ(read_only.error, EACCES);
  Put("locked", "keep");
  const FileDescriptor holder(::open((folder_ / "locked").c_str(), O_RDONLY));
  ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);
  EXPECT_EQ(WriteFileReplacing(NameOf("locked"), {&bytes}).step, WriteStep::kInUse);
}

}  // namespace
}  // namespace vorlanta
