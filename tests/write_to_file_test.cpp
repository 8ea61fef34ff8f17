// SPDX-License-Identifier: MIT
#include "core/write_to_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/file_descriptor.h"
#include "core/narrow_codec.h"
#include "core/text_operations.h"
#include "other_users.h"
#include "temp_folder.h"

namespace vorlanta {
namespace {

namespace fs = std::filesystem;

// Runs WriteToFile, and WriteFileReplacing where the reason for a refusal matters, against real
// files in a temporary folder made anew for each test. The fixture hands names over in the narrow
// encoding and then looks at the folder through the file system's UTF-8 names. The derived
// fixtures cover what may stand at the name already: links are replaced by a file of their own,
// while pipes and sockets are refused. Further tests make the writing itself fail, through a size
// limit in a child process or a small full file system, and check that the earlier file survives
// whole.
class WriteToFileTest : public ::testing::Test {
 protected:
  // Converts the whole path, folder included, since WriteToFile takes narrow names and converts
  // them back for the file system.
  [[nodiscard]] Text NameOf(const std::string& utf8_leaf) const {
    return Text(narrow::FromUtf8((folder_ / utf8_leaf).string()));
  }
  // A file that can't be opened reads as an empty string, so only a comparison with non-empty
  // content also shows that the file is there.
  [[nodiscard]] std::string Read(const std::string& utf8_leaf) const {
    std::ifstream in(folder_ / utf8_leaf, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Put(const std::string& utf8_leaf, const std::string& content) const {
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // test goes on.
    std::ofstream(folder_ / utf8_leaf, std::ios::binary) << content;
  }

  // Must stay declared before folder_, which is initialised from it.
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
  // The sets are passed by address, so they are named variables that live through the call.
  EXPECT_TRUE(WriteToFile(NameOf("f"), {&a, &ByteSet::Empty(), &c}));
  EXPECT_EQ(Read("f"), "abc");
}

TEST_F(WriteToFileTest, EmptyNameTouchesNothing) {
  EXPECT_FALSE(WriteToFile(Text(), ToBytes(Text("x"))));
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(WriteToFileTest, EmptyByteSetLeavesAZeroByteFile) {
  // Old content is there first, so a call that did nothing for an empty set would leave a size
  // other than zero.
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
  // Only the file loses its write right; the folder keeps its own, so a new file could still be
  // put in this one's place. The refusal has to come from the file's mode.
  fs::permissions(folder_ / "f", fs::perms::owner_read | fs::perms::group_read);
  EXPECT_FALSE(WriteToFile(NameOf("f"), ToBytes(Text("new"))));
  EXPECT_EQ(Read("f"), "keep me");
}

TEST_F(WriteToFileTest, FileLockedByAnotherOpenerIsRefusedAndKept) {
  Put("f", "keep me");
  // An flock lock belongs to the opened file, not to the process, so a second opening in this same
  // process is enough to conflict with the writer's.
  FileDescriptor holder(::open((folder_ / "f").c_str(), O_RDONLY));
  ASSERT_GE(holder.get(), 0);
  ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);
  EXPECT_FALSE(WriteToFile(NameOf("f"), ToBytes(Text("new"))));
  EXPECT_EQ(Read("f"), "keep me");
  // Closing the descriptor releases the lock. The same write then succeeds, which shows that the
  // lock alone had stopped it.
  holder.Reset();
  EXPECT_TRUE(WriteToFile(NameOf("f"), ToBytes(Text("new"))));
  EXPECT_EQ(Read("f"), "new");
}

TEST_F(WriteToFileTest, FileLockedByAnotherProcessWithFcntlIsRefused) {
  Put("f", "keep me");
  const std::optional<Pipe> ready = OpenPipe();
  ASSERT_TRUE(ready);
  // An fcntl lock belongs to the process and never conflicts with that process's own requests, so
  // a child has to hold it.
  const pid_t child = ::fork();
  if (child == 0) {
    // A write lock needs a descriptor that is open for writing.
    const int fd = ::open((folder_ / "f").c_str(), O_RDWR);
    // The zeroed start and length cover the whole file: a length of zero reaches to its end,
    // however far it grows.
    struct flock region {};
    region.l_type = F_WRLCK;
    region.l_whence = SEEK_SET;
    ::fcntl(fd, F_SETLKW, &region);
    (void)!::write(ready->write_end.get(), "x", 1);
    ::pause();
    ::_exit(0);
  }
  char signal = 0;
  // Blocks until the child reports, which it does after its lock call has returned. Without this
  // wait the write could come before the lock.
  ASSERT_EQ(::read(ready->read_end.get(), &signal, 1), 1);
  EXPECT_FALSE(WriteToFile(NameOf("f"), ToBytes(Text("new"))));
  EXPECT_EQ(Read("f"), "keep me");
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

// A new file needs a folder that this process may write: the superuser may write one without
// write bits, as the system lets it.
TEST_F(WriteToFileTest, AMissingFolderIsRefusedAndAWriteProtectedOneAsTheSystemSays) {
  EXPECT_FALSE(WriteToFile(NameOf("no-such-folder/f"), ToBytes(Text("x"))));
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  const bool superuser = ::geteuid() == 0;
  EXPECT_EQ(WriteToFile(NameOf("f"), ToBytes(Text("x"))), superuser);
  EXPECT_EQ(fs::exists(folder_ / "f"), superuser);
}

// A file of one's own in a folder that one may not write is written where it is, as any program
// writing it would write it: the same file, emptied first.
TEST_F(WriteToFileTest, AWritableFileInAFolderThatMayNotBeWrittenIsWrittenInPlace) {
  Put("演示.htm", "a much longer old page");
  const auto inode = [this] {
    struct stat info {};
    ::stat((folder_ / "演示.htm").c_str(), &info);
    return info.st_ino;
  };
  const ino_t before = inode();
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_TRUE(WriteToFile(NameOf("演示.htm"), ToBytes(Text("new"))));
  EXPECT_EQ(Read("演示.htm"), "new");
  if (::geteuid() != 0) {
    EXPECT_EQ(inode(), before);
  }
}

TEST_F(WriteToFileTest, ANamedPipeWithoutReaderIsRefusedAtOnce) {
  // A plain opening for writing would wait here until a reader came, so the call also has to
  // return at all.
  ASSERT_EQ(::mkfifo((folder_ / "pipe").c_str(), 0666), 0);
  EXPECT_FALSE(WriteToFile(NameOf("pipe"), ToBytes(Text("x"))));
}

TEST_F(WriteToFileTest, ANewFileIsWrittenWhateverModeTheUmaskGivesIt) {
  // Under this mask a file created with 0666 ends up as 0444, with no write right even for its
  // owner. The mask holds for the whole process, so it is put back before anything else is
  // checked.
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
    // symlink_status looks at the name itself; a check that follows links would accept a link to a
    // regular file.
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
  // A relative target is resolved from the link's own folder, so this one leads to the same
  // victim.
  fs::create_symlink("victim.txt", folder_ / "演示.htm");
  EXPECT_TRUE(Write("演示.htm"));
  EXPECT_EQ(Read("victim.txt"), "the user's own file");
  ExpectAFileOfItsOwn("演示.htm");
}

TEST_F(WriteToFileReplacesTest, ADanglingSymbolicLinkCreatesNothingAtItsTarget) {
  // The target does not exist, and opening the link for writing with creation allowed would make
  // it.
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
  // Nothing may be put into the folder that the link pointed to, not even under a temporary name.
  EXPECT_TRUE(fs::is_empty(folder_ / "sub"));
  ExpectAFileOfItsOwn("to-folder");
  ExpectAFileOfItsOwn("to-device");
}

TEST_F(WriteToFileReplacesTest, ASecondHardLinkToAnotherFile) {
  Put("victim.txt", "the user's own file");
  // Both names now stand for one file, so writing in place would change the victim too. Afterwards
  // its link count is back to one, because the other name has moved to a new file.
  fs::create_hard_link(folder_ / "victim.txt", folder_ / "演示.htm");
  EXPECT_TRUE(Write("演示.htm"));
  EXPECT_EQ(Read("victim.txt"), "the user's own file");
  EXPECT_EQ(fs::hard_link_count(folder_ / "victim.txt"), 1U);
  ExpectAFileOfItsOwn("演示.htm");
}

TEST_F(WriteToFileReplacesTest, AnExistingFileKeepsItsPermissionsAndANewOneGetsTheUmasks) {
  Put("演示.htm", "old");
  // Mode 0604, which differs from the 0644 of a new file under the common mask 022, so a file made
  // anew without copying the old mode would show.
  fs::permissions(folder_ / "演示.htm",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  EXPECT_TRUE(Write("演示.htm"));
  EXPECT_EQ(fs::status(folder_ / "演示.htm").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  const mode_t previous = ::umask(027);
  EXPECT_TRUE(Write("new.htm"));
  ::umask(previous);
  // 0666 without the bits of 027 is 0640.
  EXPECT_EQ(fs::status(folder_ / "new.htm").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(WriteToFileReplacesTest, NothingIsLeftBesideTheFile) {
  for (int round = 0; round < 3; ++round) EXPECT_TRUE(Write("演示.htm"));
  // Three writes of one name must leave one entry; a working file left behind would raise the
  // count.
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
    // Without O_NONBLOCK this opening would itself wait for a writer. The child then reports 'r'
    // if the pipe is open and 'x' if not.
    const int fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    (void)!::write(ready->write_end.get(), fd >= 0 ? "r" : "x", 1);
    ::pause();
    ::_exit(0);
  }
  char state = 0;
  ASSERT_EQ(::read(ready->read_end.get(), &state, 1), 1);
  // Goes on only with a reader present; without one this would be the simpler case of a pipe
  // nobody has opened.
  ASSERT_EQ(state, 'r');

  const ByteSet page = ToBytes(Text(std::string(1 << 20, 'x')));  // far more than a pipe holds
  EXPECT_FALSE(WriteToFile(NameOf("演示.htm"), page));

  // Whatever had been written would still sit in the pipe: a second reader drains it.
  FileDescriptor drain(::open(pipe.c_str(), O_RDONLY | O_NONBLOCK));
  ASSERT_GE(drain.get(), 0);
  char byte = 0;
  // An empty pipe gives 0 when no writer has it open and -1 when one has; a result of 1 would mean
  // that a byte was sent.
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
  // The path must be shorter than the array, so that a zero of the cleared address still ends it
  // after the copy.
  ASSERT_LT(name.native().size(), sizeof address.sun_path);
  std::copy(name.native().begin(), name.native().end(), address.sun_path);
  // Binding is what creates the socket's entry in the folder; nothing has to listen on it.
  ASSERT_EQ(::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_FALSE(Write("演示.htm"));
  EXPECT_TRUE(fs::is_socket(name));
}

TEST(WriteToFile, ADeviceIsNoFile) {
  // /dev/null and /dev/zero accept writes and /dev/full fails them, yet all must be refused. The
  // empty set shows that the refusal does not depend on a write failing.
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
    // Status 2 keeps a limit that could not be set apart from the results, 1 for written and 0 for
    // refused.
    if (::setrlimit(RLIMIT_FSIZE, &size_limit) != 0) ::_exit(2);
    ::_exit(WriteToFile(Text(narrow::FromUtf8(path)), byte_sets) ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that was ended by a signal gives -1, which matches none of the expected results.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(WriteToFileTest, FailingWritesGiveFalse) {
  const ByteSet abc = ToBytes(Text("abc"));
  // With a limit of zero even the first byte fails.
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
  // The limit falls inside the third set: "first" takes five of the eight bytes, and "second"
  // needs six where three are left. The failure thus comes after some bytes were already accepted.
  EXPECT_EQ(WriteUnderFileSizeLimit((folder_ / "f").string(), 8,
                                    {&ByteSet::Empty(), &first, &second, &third}),
            0);
  EXPECT_EQ(Read("f"), "the previous page");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
  // A new file that could not be written whole is not made at all.
  EXPECT_EQ(WriteUnderFileSizeLimit((folder_ / "g").string(), 8, {&first, &second}), 0);
  EXPECT_FALSE(fs::exists(folder_ / "g"));
}

// A write cut short (the process killed midway) leaves its hidden new file beside the page. The
// next look removes those whose process is gone, and nothing else.
TEST_F(WriteToFileTest, LeftoversOfWritesWhoseProcessIsGoneAreRemoved) {
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string gone = std::to_string(ended);
  const std::string alive = std::to_string(::getpid());
  const std::vector<std::string> removed{".演示.htm." + gone + "-17"};
  const std::vector<std::string> kept{"演示.htm",
                                      ".演示.htm." + alive + "-3",
                                      ".演示.htm.1-4",
                                      ".other.htm." + gone + "-5",
                                      ".演示.htm." + gone + "-x",
                                      ".演示.htm." + gone,
                                      "演示.htm." + gone + "-6"};
  for (const auto& name : removed) Put(name, "cut short");
  for (const auto& name : kept) Put(name, "keep");
  fs::create_directory(folder_ / (".演示.htm." + gone + "-8"));

  RemoveLeftoversBeside(Folder{Text(), folder_.string()}.File("\xD1\xDD\xCA\xBE.htm"));
  for (const auto& name : removed) EXPECT_FALSE(fs::exists(folder_ / name)) << name;
  for (const auto& name : kept) EXPECT_EQ(Read(name), "keep") << name;
  EXPECT_TRUE(fs::is_directory(folder_ / (".演示.htm." + gone + "-8")));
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
    if (mounted_) {
      EXPECT_EQ(std::system(("umount '" + folder_.string() + "'").c_str()), 0);
    }
    WriteToFileTest::TearDown();
  }
  bool mounted_ = false;
};

TEST_F(FullFileSystemTest, ThePreviousPageStaysWholeAndTheFailureSaysTheDiskIsFull) {
  const std::string previous(20 << 10, 'p');
  ASSERT_TRUE(WriteToFile(NameOf("演示.htm"), ToBytes(Text(previous))));
  // 61440 bytes would fit into the 65536 alone, but not beside the 20480 of the previous page,
  // which has to stay until the new one is whole.
  const ByteSet too_large = ToBytes(Text(std::string(60 << 10, 'n')));
  const WriteOutcome full = WriteFileReplacing(NameOf("演示.htm"), {&too_large});
  EXPECT_FALSE(full.written());
  EXPECT_EQ(full.step, WriteStep::kWriting);
  EXPECT_EQ(full.error, ENOSPC);
  EXPECT_EQ(Read("演示.htm"), previous);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
  // The failed attempt must have given its space back, or even this small page would find no room.
  EXPECT_TRUE(WriteToFile(NameOf("演示.htm"), ToBytes(Text("small"))));
  EXPECT_EQ(Read("演示.htm"), "small");
}

// Each refusal says which step refused and, where the system did, why.
TEST_F(WriteToFileTest, ARefusalNamesItsStepAndTheSystemsReason) {
  const ByteSet bytes = ToBytes(Text("x"));
  // Only the step is checked: an empty name is refused with no reason from the system to compare.
  EXPECT_EQ(WriteFileReplacing(Text(), {&bytes}).step, WriteStep::kName);
  fs::create_directory(folder_ / "sub");
  const WriteOutcome folder = WriteFileReplacing(NameOf("sub"), {&bytes});
  EXPECT_EQ(folder.step, WriteStep::kKind);
  EXPECT_EQ(folder.error, EISDIR);
  // The missing part is the folder, so the step is kFolder, although the name as a whole does not
  // exist either.
  const WriteOutcome missing = WriteFileReplacing(NameOf("no-such-folder/f"), {&bytes});
  EXPECT_EQ(missing.step, WriteStep::kFolder);
  EXPECT_EQ(missing.error, ENOENT);
  Put("ro", "keep");
  fs::permissions(folder_ / "ro", fs::perms::owner_read);
  const WriteOutcome read_only = WriteFileReplacing(NameOf("ro"), {&bytes});
  EXPECT_EQ(read_only.step, WriteStep::kReadOnly);
  EXPECT_EQ(read_only.error, EACCES);
  Put("locked", "keep");
  // The holder has to stay open until the call below, since closing it would release the lock.
  const FileDescriptor holder(::open((folder_ / "locked").c_str(), O_RDONLY));
  ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);
  EXPECT_EQ(WriteFileReplacing(NameOf("locked"), {&bytes}).step, WriteStep::kInUse);
}

// Folders and pages of several users, written as one of them: what any program of that user
// writing the page would get, and the page keeps its owner, group and mode. Where the test runs as
// the superuser, who can make such folders and act as each user; skipped elsewhere.
using testing::kNobody;
using testing::kNogroup;
constexpr uid_t kSomeoneElse = 64321;  // a user of the test's own, in no account database

struct Owner {
  uid_t user;
  gid_t group;
};

struct UsersCase {
  const char* name;
  Owner folder_owner;
  mode_t folder_mode;
  // The page before the write: absent, or a file of this owner and mode holding "old page", or a
  // link to such a file ("victim.txt") beside it.
  enum Page { kAbsent, kFile, kHardLink, kSymbolicLink } page;
  Owner page_owner;
  mode_t page_mode;
  Owner writer;
  bool written;
};

void PrintTo(const UsersCase& row, std::ostream* out) { *out << row.name; }

class WriteToFileAsUsersTest : public WriteToFileTest,
                               public ::testing::WithParamInterface<UsersCase> {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to act as other users";
    fs::permissions(folder_, fs::perms(0755));
    if (const std::string why = testing::WhyOtherUsersCannotReach(folder_);
        GetParam().writer.user != 0 && !why.empty()) {
      GTEST_SKIP() << why;
    }
  }

  // The outcome of the write as `writer`, in a child process that has become that user.
  static WriteOutcome WriteAs(const Owner& writer, const fs::path& page) {
    const std::optional<Pipe> answer = OpenPipe();
    if (!answer) return {WriteStep::kName, -1};
    const pid_t child = ::fork();
    if (child == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(writer.group) != 0 ||
          ::setuid(writer.user) != 0) {
        ::_exit(1);
      }
      const WriteOutcome outcome =
          WriteFileReplacing(Text(narrow::FromUtf8(page.string())), std::string_view("new"));
      (void)!::write(answer->write_end.get(), &outcome, sizeof outcome);
      ::_exit(0);
    }
    WriteOutcome outcome{WriteStep::kName, -1};
    const_cast<Pipe&>(*answer).write_end.Reset();
    if (::read(answer->read_end.get(), &outcome, sizeof outcome) != sizeof outcome) {
      outcome = {WriteStep::kName, -1};
    }
    ::waitpid(child, nullptr, 0);
    return outcome;
  }

  static struct stat StatusOf(const fs::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
  }

  static void Own(const fs::path& path, const Owner& owner, mode_t mode) {
    ASSERT_EQ(::lchown(path.c_str(), owner.user, owner.group), 0) << path;
    if (!fs::is_symlink(path)) {
      ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
    }
  }
};

TEST_P(WriteToFileAsUsersTest, ThePageIsWrittenAsThatUsersOtherProgramsWouldWriteIt) {
  const UsersCase& c = GetParam();
  const fs::path folder = folder_ / "folder";
  fs::create_directory(folder);
  const fs::path page = folder / "演示.htm";
  const fs::path victim = folder / "victim.txt";
  if (c.page != UsersCase::kAbsent) {
    std::ofstream(c.page == UsersCase::kFile ? page : victim, std::ios::binary) << "old page";
  }
  if (c.page == UsersCase::kHardLink) fs::create_hard_link(victim, page);
  if (c.page == UsersCase::kSymbolicLink) fs::create_symlink(victim, page);
  if (c.page != UsersCase::kAbsent) {
    Own(c.page == UsersCase::kFile ? page : victim, c.page_owner, c.page_mode);
  }
  Own(folder, c.folder_owner, c.folder_mode);
  const struct stat before = StatusOf(c.page == UsersCase::kFile ? page : victim);

  const WriteOutcome outcome = WriteAs(c.writer, page);
  EXPECT_EQ(outcome.written(), c.written)
      << "step " << static_cast<int>(outcome.step) << ", errno " << outcome.error;
  if (c.page == UsersCase::kHardLink || c.page == UsersCase::kSymbolicLink) {
    // A link at the name is never written through.
    EXPECT_EQ(Read("folder/victim.txt"), "old page");
  }
  if (!c.written) return;
  EXPECT_EQ(Read("folder/演示.htm"), "new");
  if (c.page == UsersCase::kFile) {
    const struct stat after = StatusOf(page);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
            c.page == UsersCase::kFile || c.page == UsersCase::kAbsent ? 1 : 2);
}

constexpr Owner kRoot{0, 0};
constexpr Owner kNobodyUser{kNobody, kNogroup};
constexpr Owner kAnotherUser{kSomeoneElse, kSomeoneElse};

INSTANTIATE_TEST_SUITE_P(
    Rows, WriteToFileAsUsersTest,
    ::testing::Values(UsersCase{"a user's page in a folder of root's", kRoot, 0755,
                                UsersCase::kFile, kNobodyUser, 0644, kNobodyUser, true},
                      UsersCase{"another user's open page in a sticky folder", kRoot, 01777,
                                UsersCase::kFile, kNobodyUser, 0666, kAnotherUser, true},
                      UsersCase{"root's open page in a folder anyone may write", kRoot, 0777,
                                UsersCase::kFile, Owner{0, kNogroup}, 0666, kNobodyUser, true},
                      UsersCase{"the superuser's new page in a folder without write bits", kRoot,
                                0555, UsersCase::kAbsent, kRoot, 0, kRoot, true},
                      UsersCase{"the superuser's page in a folder without write bits", kRoot, 0555,
                                UsersCase::kFile, kRoot, 0640, kRoot, true},
                      UsersCase{"a user's new page in a folder of root's", kRoot, 0755,
                                UsersCase::kAbsent, kRoot, 0, kNobodyUser, false},
                      UsersCase{"a hard link in a folder of root's", kRoot, 0755,
                                UsersCase::kHardLink, kNobodyUser, 0666, kNobodyUser, false},
                      UsersCase{"a symbolic link in a folder of root's", kRoot, 0755,
                                UsersCase::kSymbolicLink, kNobodyUser, 0666, kNobodyUser, false}),
    [](const ::testing::TestParamInfo<UsersCase>& row) {
      std::string name;
      for (const char* c = row.param.name; *c != '\0'; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
      }
      return name;
    });

}  // namespace
}  // namespace vorlanta
