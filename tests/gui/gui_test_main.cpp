// SPDX-License-Identifier: MIT
// One application object for the whole test binary; death tests re-run the binary.
#include <gtest/gtest.h>

#include "preview/toolkit_start.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();  // listing needs no display
  const vorlanta::ToolkitStart toolkit(argc, argv);
  return RUN_ALL_TESTS();
}
