// The image printer's settings, setters and memory blocks.
#include <gtest/gtest.h>

#include "platform/kernel/kernel_testing.h"
#include "printing/PrnDib.h"

// Checks the shared settings record through its setters, then the allocation helpers against the
// kernel's count of live blocks. The settings outlive a test, so the first checks need a process
// where nothing has changed them yet, and the test puts back what it altered before it ends.
TEST(DibSettings, DefaultsAndSetters) {
  const TPrnDibSettings& s = PrnDibSettings;
  EXPECT_EQ(s.ShowErrors, 0);
  EXPECT_EQ(s.UseDdb, 0);
  EXPECT_EQ(s.SleepAfterBlt, -1);
  EXPECT_EQ(s.MessageOwner, nullptr);
  EXPECT_EQ(s.ReductionX, 1);
  EXPECT_EQ(s.ReductionY, 1);
  EXPECT_EQ(s.WinStretch, 0);

  // Any non-zero flag is stored as the system's true.
  PrnDibSetShowErrors(5);
  PrnDibSetUseDdb(5);
  PrnDibSetWinStretch(-1);
  EXPECT_EQ(s.ShowErrors, -1);
  EXPECT_EQ(s.UseDdb, -1);
  EXPECT_EQ(s.WinStretch, -1);
  PrnDibSetShowErrors(0);
  PrnDibSetUseDdb(0);
  PrnDibSetWinStretch(0);
  EXPECT_EQ(s.ShowErrors | s.UseDdb | s.WinStretch, 0);

  PrnDibSetSleepAfterBlt(0);
  EXPECT_EQ(s.SleepAfterBlt, 0);
  PrnDibSetReduction(0, -3);  // stored unchecked
  EXPECT_EQ(s.ReductionX, 0);
  EXPECT_EQ(s.ReductionY, -3);

  HWND a = reinterpret_cast<HWND>(0x1234);
  HWND b = reinterpret_cast<HWND>(0x5678);
  // Each call returns the owner it replaces, so the last one both checks b and restores null. The
  // made-up handles are only compared here.
  EXPECT_EQ(PrnDibSetMessageOwner(a), nullptr);
  EXPECT_EQ(PrnDibSetMessageOwner(b), a);
  EXPECT_EQ(PrnDibSetMessageOwner(nullptr), b);

  PrnDibSetSleepAfterBlt(-1);
  PrnDibSetReduction(1, 1);
}

TEST(DibSettings, MemoryBlocksAreZeroFilledAndFreedOnce) {
  using namespace kernel::testing;
  // Counting from a baseline keeps blocks that were already live out of the result.
  const auto before = live_global_blocks();
  auto* p = static_cast<unsigned char*>(PrnDibGlobalAlloc(100));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], 0);
  EXPECT_EQ(live_global_blocks(), before + 1);
  EXPECT_EQ(PrnDibGlobalFree(p), nullptr);
  EXPECT_EQ(live_global_blocks(), before);
  EXPECT_EQ(PrnDibGlobalFree(nullptr), nullptr);

  ScopedAllocFailure fail(1);
  EXPECT_EQ(PrnDibGlobalAlloc(16), nullptr);
  // Shows that the null came from the forced failure.
  EXPECT_TRUE(fail.happened());
}
