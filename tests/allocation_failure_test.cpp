#include <gtest/gtest.h>

#include "core/memory.h"
#include "core/replace_subtext.h"
#include "core/text_operations.h"

namespace vorlanta {
namespace {

// Without the program's error box, a failed request is reported on standard error and the
// process ends with status -1 (255 as the parent sees it).
TEST(AllocationFailureDeathTest, ReportsTheSizeAskedForAndEndsWithMinusOne) {
  EXPECT_EXIT(
      {
        const Text a("abc");
        FailNextAllocationForTesting();
        (void)JoinTexts(a, a);
      },
      ::testing::ExitedWithCode(255), "\xB7\xD6\xC5\xE4 7 \xD7\xD6\xBD\xDA");
}

TEST(AllocationFailureDeathTest, ReportsAFailedWorkingBuffer) {
  EXPECT_EXIT(
      {
        const Text source("a b c");
        const Text search(" ");
        FailNextAllocationForTesting();
        (void)ReplaceAll(source, search, Text());
      },
      ::testing::ExitedWithCode(255), "\xB7\xD6\xC5\xE4 [0-9]+ ");
}

}  // namespace
}  // namespace vorlanta
