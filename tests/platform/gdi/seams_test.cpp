// The test seams: call recording on a DC and injected failures.
#include <gtest/gtest.h>

#include "platform/gdi/gdi_testing.h"
#include "tests/platform/gdi/gdi_fixture.h"

using gdi_test::DibDc;
using gdi_test::make_header;

namespace {

// Recording is switched on for each DC separately, so both are armed before the first blit. PatBlt
// touches one DC and BitBlt two, which is why the lists hold two entries and one.
TEST(Seams, RecordsCallsWithArgumentsAndResults) {
  DibDc d(4, 4, 32);
  DibDc src(4, 4, 32);
  gdi::testing::record_calls(d.dc, true);
  gdi::testing::record_calls(src.dc, true);
  PatBlt(d.dc, 1, 2, 3, 4, WHITENESS);
  BitBlt(d.dc, 0, 0, 2, 2, src.dc, 1, 1, SRCCOPY);
  const auto calls = gdi::testing::recorded_calls(d.dc);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].op, "PatBlt");
  // The arguments are widened to 64-bit integers in call order, with the DC handle itself first.
  EXPECT_EQ(calls[0].args,
            (std::vector<std::int64_t>{reinterpret_cast<std::intptr_t>(d.dc), 1, 2, 3, 4, WHITENESS}));
  EXPECT_EQ(calls[0].result, TRUE);
  EXPECT_EQ(calls[1].op, "BitBlt");
  // The source DC records the blit too.
  const auto src_calls = gdi::testing::recorded_calls(src.dc);
  ASSERT_EQ(src_calls.size(), 1u);
  EXPECT_EQ(src_calls[0].op, "BitBlt");
  // The two earlier entries are cleared first, so an empty list at the end shows that nothing was
  // added while recording was off.
  gdi::testing::clear_recorded_calls(d.dc);
  gdi::testing::record_calls(d.dc, false);
  PatBlt(d.dc, 0, 0, 1, 1, BLACKNESS);
  EXPECT_TRUE(gdi::testing::recorded_calls(d.dc).empty());
}

// The count starts when the failure is armed: with 2, three blits return 1, 0, 1.
TEST(Seams, FailsTheNthCallOnlyOrEveryCallUntilDisarmed) {
  DibDc d(2, 2, 32);
  auto h = make_header(1, 1, 32);
  const DWORD pixel = 0x00FF0000;
  // One scan line is copied, so success returns 1 and an injected failure 0.
  auto blit = [&] {
    return StretchDIBits(d.dc, 0, 0, 1, 1, 0, 0, 1, 1, &pixel, h.info(), DIB_RGB_COLORS, SRCCOPY);
  };
  gdi::testing::record_calls(d.dc, true);
  gdi::testing::fail_call(d.dc, "StretchDIBits", 2);
  EXPECT_EQ(blit(), 1);
  EXPECT_EQ(blit(), 0);
  EXPECT_EQ(blit(), 1);
  const auto calls = gdi::testing::recorded_calls(d.dc);
  ASSERT_EQ(calls.size(), 3u);
  // A failed call is still recorded, with the result its caller saw.
  EXPECT_EQ(calls[1].result, 0);

  gdi::testing::fail_all_calls(d.dc, "StretchDIBits");
  EXPECT_EQ(blit(), 0);
  EXPECT_EQ(blit(), 0);
  EXPECT_TRUE(PatBlt(d.dc, 0, 0, 1, 1, WHITENESS));  // other functions are untouched
  // A count of 0 disarms the function, ending the failure of every call.
  gdi::testing::fail_call(d.dc, "StretchDIBits", 0);
  EXPECT_EQ(blit(), 1);
}

// Without a count only the next call fails. The source pixel is not black, so a copy that went
// through despite the failure would show against the black destination.
TEST(Seams, InjectedBlitFailureLeavesThePixelsAlone) {
  DibDc d(1, 1, 32);
  DibDc src(1, 1, 32);
  SetPixel(src.dc, 0, 0, RGB(1, 2, 3));
  gdi::testing::fail_call(d.dc, "BitBlt");
  EXPECT_FALSE(BitBlt(d.dc, 0, 0, 1, 1, src.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(d.dc, 0, 0), RGB(0, 0, 0));
  EXPECT_TRUE(BitBlt(d.dc, 0, 0, 1, 1, src.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(d.dc, 0, 0), RGB(1, 2, 3));
}

TEST(Seams, GdiFlushIsCounted) {
  // Compared as a difference, so flushes counted before this test do not matter.
  const auto before = gdi::testing::gdi_flush_count();
  EXPECT_TRUE(GdiFlush());
  EXPECT_TRUE(GdiFlush());
  EXPECT_EQ(gdi::testing::gdi_flush_count(), before + 2);
}

}  // namespace
