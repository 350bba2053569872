// The image printer's own pair of memory-block routines.
#include <gtest/gtest.h>

#include "platform/kernel/kernel_testing.h"
#include "printing/PrnDib.h"

TEST(DibMemory, BlocksAreZeroFilledAndFreedOnce) {
  using namespace kernel::testing;
  const auto before = live_global_blocks();
  // The count of live blocks, taken before and after, shows that the free really returned the
  // block. Freeing null is allowed.
  auto* p = static_cast<unsigned char*>(PrnDibGlobalAlloc(100));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], 0);
  EXPECT_EQ(live_global_blocks(), before + 1);
  EXPECT_EQ(PrnDibGlobalFree(p), nullptr);
  EXPECT_EQ(live_global_blocks(), before);
  EXPECT_EQ(PrnDibGlobalFree(nullptr), nullptr);

  // Makes the next allocation fail, which must give null rather than throw.
  ScopedAllocFailure fail(1);
  EXPECT_EQ(PrnDibGlobalAlloc(16), nullptr);
  EXPECT_TRUE(fail.happened());
}
