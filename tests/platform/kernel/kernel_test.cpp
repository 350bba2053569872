// Kernel stand-in: global blocks, injected failures, recorded sleeps, platform id, UTF-16.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/global_block.h"
#include "platform/kernel/kernel_testing.h"
#include "platform/kernel/unicode.h"
#include "platform/kernel/winbase.h"

using namespace kernel::testing;

// Counts are compared with one taken at the start, so blocks already live elsewhere in the process
// do not disturb the test.
TEST(GlobalMemory, ZeroInitBlocksAreCountedAndReleased) {
  const auto before = live_global_blocks();
  auto* p = static_cast<unsigned char*>(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 4096));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(p[i], 0) << i;
  EXPECT_EQ(GlobalSize(p), 4096u);
  EXPECT_EQ(live_global_blocks(), before + 1);
  // GlobalFree answers null for success and hands the handle back for failure; the tests below
  // rely on both.
  EXPECT_EQ(GlobalFree(p), nullptr);
  EXPECT_EQ(live_global_blocks(), before);
}

TEST(GlobalMemory, FreeOfNullUnknownOrFreedBlockFailsSafely) {
  EXPECT_EQ(GlobalFree(nullptr), nullptr);
  // The address of a local variable was never handed out by GlobalAlloc, so it must be refused
  // without being touched.
  int local = 0;
  EXPECT_EQ(GlobalFree(&local), &local);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  void* p = GlobalAlloc(GPTR, 8);
  ASSERT_EQ(GlobalFree(p), nullptr);
  EXPECT_EQ(GlobalFree(p), p);  // double free is reported, not fatal
}

TEST(GlobalMemory, ZeroByteAndOversizedAndMoveableRequests) {
  // A request for no bytes still yields a block with an address, which has to be freed like any
  // other.
  void* empty = GlobalAlloc(GPTR, 0);
  EXPECT_NE(empty, nullptr);
  GlobalFree(empty);
  // The cast comes before the shift because shifting a plain int by 40 is undefined; the request
  // is for 2^40 bytes.
  EXPECT_EQ(GlobalAlloc(GPTR, SIZE_T{1} << 40), nullptr);
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 16), nullptr);
}

TEST(GlobalMemory, NthAllocationFailsOnceOnly) {
  // Counting starts with this object: allocation 1 succeeds, 2 returns null, and 3 succeeds again
  // although the object is still in scope.
  ScopedAllocFailure fail(2);
  void* a = GlobalAlloc(GPTR, 16);
  EXPECT_FALSE(fail.happened());
  void* b = GlobalAlloc(GPTR, 16);
  void* c = GlobalAlloc(GPTR, 16);
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_NE(c, nullptr);
  EXPECT_TRUE(fail.happened());
  GlobalFree(a);
  GlobalFree(c);
}

TEST(GlobalMemory, LockOnAFixedBlockIsItsAddressAndFailsForAnythingElse) {
  void* p = GlobalAlloc(GPTR, 8);
  EXPECT_EQ(GlobalLock(p), p);
  EXPECT_EQ(GlobalLock(p), p);  // fixed blocks keep no lock count
  EXPECT_TRUE(GlobalUnlock(p));
  GlobalFree(p);
  // The last error is cleared before each failing call, so the code read afterwards must come from
  // that call and not from an earlier one.
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GlobalLock(p), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(GlobalUnlock(p));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(GlobalBlockGuard, FreesOnceWhetherEndedMovedResetOrReleased) {
  const auto before = live_global_blocks();
  {
    kernel::GlobalBlock a(GPTR, 16);
    kernel::GlobalBlock b(GPTR, 32);
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(a.size(), 16u);
    a = std::move(b);  // a's own block is freed, b's is taken
    EXPECT_FALSE(b.ok());
    EXPECT_EQ(a.size(), 32u);
    // Two blocks were live before the move; only the one that came from b is left.
    EXPECT_EQ(live_global_blocks(), before + 1);
    { kernel::GlobalBlock from_moved = std::move(b); }
    // Moving from the already empty b yields another empty guard, whose destructor must not free
    // the block a now holds.
    EXPECT_EQ(live_global_blocks(), before + 1);

    // After release the block is still live but has no owner, so the raw handle must be adopted or
    // freed by hand.
    HGLOBAL handed = a.release();
    EXPECT_EQ(live_global_blocks(), before + 1);
    kernel::GlobalBlock adopted = kernel::GlobalBlock::adopt(handed);
    adopted.reset();
    EXPECT_EQ(live_global_blocks(), before);
    adopted.reset();  // holds nothing: frees nothing
  }
  EXPECT_EQ(live_global_blocks(), before);

  // The very next allocation fails, which the guard reports through ok() and a size of zero.
  ScopedAllocFailure fail(1);
  kernel::GlobalBlock refused(GPTR, 8);
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.size(), 0u);
}

TEST(GlobalBlockGuard, LockIsDroppedBeforeTheBlockIsFreed) {
  const auto before = live_global_blocks();
  SetLastError(ERROR_SUCCESS);
  {
    kernel::GlobalBlock block(GPTR, 4);
    // Declared after the block, so it is destroyed first; the reverse order would unlock memory
    // that is already freed.
    kernel::GlobalLocked locked(block.get());
    ASSERT_TRUE(locked.ok());
    locked.as<unsigned char>()[3] = 7;
    // The lock passes to the new guard and the old one holds null, so only one of them unlocks at
    // the end of the scope.
    kernel::GlobalLocked moved = std::move(locked);
    EXPECT_EQ(locked.data(), nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(block.get())[3], 7);
  }
  // Unlocking a block already freed would have set ERROR_INVALID_HANDLE.
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_EQ(live_global_blocks(), before);

  kernel::GlobalLocked early(nullptr);
  EXPECT_FALSE(early.ok());
  int not_a_block = 0;
  kernel::GlobalLocked refused(&not_a_block);
  EXPECT_FALSE(refused.ok());
}

TEST(SleepSeam, RecordsInsteadOfSleeping) {
  // A real Sleep(1000000) would hold the test for almost 17 minutes; the recorder keeps the
  // durations in call order, zero included.
  ScopedSleepRecorder rec;
  Sleep(1000000);
  Sleep(0);
  ASSERT_EQ(rec.calls().size(), 2u);
  EXPECT_EQ(rec.calls()[0], 1000000u);
  EXPECT_EQ(rec.calls()[1], 0u);
}

TEST(Version, ReportsNtUnlessOverridden) {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
  {
    ScopedPlatformId win9x(VER_PLATFORM_WIN32_WINDOWS);
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_WINDOWS);
  }
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
  // The structure's size must be filled in before the call; 4 bytes cannot hold even the fields
  // read above, so the call is refused.
  info.dwOSVersionInfoSize = 4;
  EXPECT_FALSE(GetVersionExW(&info));
}

TEST(Unicode, RoundTripsAndReplacesBadInput) {
  const std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a, e-acute, euro, emoji
  const std::u16string w = kernel::to_utf16(s);
  // Four characters need five units, since the emoji lies beyond U+FFFF and takes a surrogate
  // pair.
  EXPECT_EQ(w.size(), 5u);
  EXPECT_EQ(kernel::to_utf8(w), s);
  EXPECT_EQ(kernel::to_utf16("\xFF"
                             "a"),
            u"\uFFFDa");
  // The first two bytes of a three-byte sequence: each becomes a replacement character of its own,
  // not one for the pair.
  EXPECT_EQ(kernel::to_utf16("\xE2\x82"), u"\uFFFD\uFFFD");
  // A high surrogate without its partner has no UTF-8 form, so it is written as the three bytes of
  // U+FFFD.
  EXPECT_EQ(kernel::to_utf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
  EXPECT_EQ(kernel::wide_length(u"abc"), 3u);
  EXPECT_EQ(kernel::wide_length(nullptr), 0u);
}

TEST(SimdLevel, ACapLowersTheLevelForItsScopeOnly) {
  using kernel::SimdLevel;
  const SimdLevel full = kernel::simd_level();
  {
    kernel::testing::ScopedSimdCap portable(SimdLevel::Portable);
    EXPECT_EQ(kernel::simd_level(), SimdLevel::Portable);
    {
      // A wider cap inside a narrower one still answers no more than the processor runs.
      kernel::testing::ScopedSimdCap wide(SimdLevel::Avx2);
      EXPECT_EQ(kernel::simd_level(), full);
    }
    // Leaving the inner scope brings back the outer cap, not the uncapped level.
    EXPECT_EQ(kernel::simd_level(), SimdLevel::Portable);
  }
  EXPECT_EQ(kernel::simd_level(), full);
}
