// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/memory.h"
#include "core/process_files.h"
#include "core/replace_subtext.h"
#include "core/text_operations.h"

namespace vorlanta {
namespace {

// Without the program's error box, a failed request is reported on standard error, in UTF-8 as a
// terminal reads it, and the process ends with status -1 (255 as the parent sees it).
TEST(AllocationFailureDeathTest, ReportsTheSizeAskedForAndEndsWithMinusOne) {
  EXPECT_EXIT(
      {
        const Text a("abc");
        FailNextAllocationForTesting();
        (void)JoinTexts(a, a);
      },
      ::testing::ExitedWithCode(255), "分配 7 字节内存失败!");
}

TEST(AllocationFailureDeathTest, ReportsAFailedWorkingBuffer) {
  EXPECT_EXIT(
      {
        const Text source("a b c");
        const Text search(" ");
        FailNextAllocationForTesting();
        (void)ReplaceAll(source, search, Text());
      },
      ::testing::ExitedWithCode(255), "分配 [0-9]+ 字节");
}

TEST(AllocationFailureDeathTest, AnUnknownSizeIsSaidToBeUnknown) {
  EXPECT_EXIT(ReportAllocationFailureOfUnknownSize(), ::testing::ExitedWithCode(255),
              "分配内存失败（大小未知）!");
}

// The address space in use now, from the kernel's own count.
std::size_t AddressSpaceInUse() {
  const long long kb = ReadNamedNumber(ProcessFilePath(getpid(), "status"), "VmSize").value_or(0);
  return static_cast<std::size_t>(kb) * 1024;
}

// Sets a reporter that looks for room, limits the address space to a little more than is in use,
// and allocates until it is gone.
[[noreturn]] void RunOutOfAddressSpace() {
  SetAllocationFailureReporter([](std::string_view) {
    void* room = std::malloc(32 << 20);  // what an error box might want, and more
    std::fputs(room != nullptr ? "room to report\n" : "no room to report\n", stderr);
    std::_Exit(room != nullptr ? 3 : 4);
  });
  rlimit limit{};
  limit.rlim_cur = AddressSpaceInUse() + (16 << 20);
  limit.rlim_max = RLIM_INFINITY;
  setrlimit(RLIMIT_AS, &limit);
  for (;;) (void)AllocateBlock(1 << 20).release();
}

// Where the address space runs out, the reporter still has room for what its message needs: the
// space held back since the reporter was set comes back before it is called.
TEST(AllocationFailureDeathTest, TheReporterHasRoomWhenTheAddressSpaceRanOut) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator maps terabytes of its own and ends the process itself";
#endif
  EXPECT_EXIT(RunOutOfAddressSpace(), ::testing::ExitedWithCode(3), "room to report");
}

// What can be reserved is what the limit on the address space leaves, and a reservation is given
// back at once: the room is still there for what is asked for next.
TEST(AllocationFailureDeathTest, WhatCanBeReservedIsWhatTheAddressSpaceLeaves) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator maps terabytes of its own";
#endif
  EXPECT_EXIT(
      {
        rlimit limit{};
        limit.rlim_cur = AddressSpaceInUse() + (96 << 20);
        limit.rlim_max = RLIM_INFINITY;
        setrlimit(RLIMIT_AS, &limit);
        const bool small = CanReserve(64 << 20);
        const bool again = CanReserve(64 << 20);
        const bool large = CanReserve(std::size_t{256} << 20);
        std::memset(AllocateBlock(48 << 20).get(), 1, 48 << 20);
        std::fprintf(stderr, "%s %s %s\n", small ? "small" : "-", again ? "again" : "-",
                     large ? "large" : "-");
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "^small again -\n$");
}

}  // namespace
}  // namespace vorlanta
