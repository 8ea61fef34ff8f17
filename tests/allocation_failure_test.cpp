#include <gtest/gtest.h>

#include "core/memory.h"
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

}  // namespace
}  // namespace vorlanta
