// SPDX-License-Identifier: MIT
#include "core/file_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

namespace vorlanta {
namespace {

int OpenNull() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

// Whether the process still has the descriptor open. Asked at once after a close, before
// anything else could open a file under the same number.
bool IsOpen(int descriptor) { return ::fcntl(descriptor, F_GETFD) != -1; }

TEST(FileDescriptor, ClosesWhatItHoldsWhenItGoes) {
  int number = -1;
  {
    const FileDescriptor file(OpenNull());
    number = file.get();
    ASSERT_TRUE(file.valid());
    EXPECT_TRUE(IsOpen(number));
  }
  EXPECT_FALSE(IsOpen(number));
}

TEST(FileDescriptor, AMoveHandsTheDescriptorOnAndTheSourceClosesNothing) {
  FileDescriptor first(OpenNull());
  const int number = first.get();
  {
    const FileDescriptor second(std::move(first));
    EXPECT_EQ(second.get(), number);
    EXPECT_FALSE(first.valid());  // NOLINT(bugprone-use-after-move): what a move leaves
    EXPECT_EQ(first.get(), -1);   // NOLINT(bugprone-use-after-move)
    first.Reset();                // closes nothing: the number is the second one's
    EXPECT_TRUE(IsOpen(number));
  }
  EXPECT_FALSE(IsOpen(number));
}

TEST(FileDescriptor, AMoveAssignmentClosesTheOneItReplaces) {
  FileDescriptor kept(OpenNull());
  FileDescriptor replaced(OpenNull());
  const int kept_number = kept.get();
  const int replaced_number = replaced.get();
  replaced = std::move(kept);
  EXPECT_FALSE(IsOpen(replaced_number));
  EXPECT_EQ(replaced.get(), kept_number);
  EXPECT_TRUE(IsOpen(kept_number));

  FileDescriptor& same = replaced;
  replaced = std::move(same);  // onto itself: it stays open
  EXPECT_EQ(replaced.get(), kept_number);
  EXPECT_TRUE(IsOpen(kept_number));
}

TEST(FileDescriptor, ReleaseGivesItUpWithoutClosing) {
  int number = -1;
  {
    FileDescriptor file(OpenNull());
    number = file.Release();
    EXPECT_FALSE(file.valid());
  }
  EXPECT_TRUE(IsOpen(number));
  ::close(number);
}

TEST(FileDescriptor, CloseSaysWhetherItClosedAndLeavesItEmpty) {
  FileDescriptor file(OpenNull());
  const int number = file.get();
  EXPECT_TRUE(file.Close());
  EXPECT_FALSE(file.valid());
  EXPECT_FALSE(IsOpen(number));
  errno = 0;
  EXPECT_FALSE(file.Close()) << "there is nothing left to close";
  EXPECT_EQ(errno, EBADF);
  EXPECT_FALSE(FileDescriptor().Close());
}

// The errno of a failure that led to the release must survive the release itself.
TEST(FileDescriptor, ResetKeepsTheErrnoOfWhatWentBefore) {
  FileDescriptor file(OpenNull());
  errno = ENOSPC;
  file.Reset(OpenNull());
  EXPECT_EQ(errno, ENOSPC);
  errno = EACCES;
  file.Reset();
  EXPECT_EQ(errno, EACCES);
  EXPECT_FALSE(file.valid());
}

TEST(OpenPipe, CarriesBytesAndEndsWhenTheWriteEndCloses) {
  std::optional<Pipe> pipe = OpenPipe();
  ASSERT_TRUE(pipe);
  for (const FileDescriptor* end : {&pipe->read_end, &pipe->write_end}) {
    ASSERT_TRUE(end->valid());
    EXPECT_NE(::fcntl(end->get(), F_GETFD) & FD_CLOEXEC, 0) << "a started program holds neither";
  }
  ASSERT_EQ(::write(pipe->write_end.get(), "ab", 2), 2);
  pipe->write_end.Reset();
  char bytes[4] = {};
  EXPECT_EQ(::read(pipe->read_end.get(), bytes, sizeof bytes), 2);
  EXPECT_STREQ(bytes, "ab");
  EXPECT_EQ(::read(pipe->read_end.get(), bytes, sizeof bytes), 0) << "the end of the pipe";
}

}  // namespace
}  // namespace vorlanta
