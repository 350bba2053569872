// Which source pixel each destination pixel takes, for the GDI's own stretching and for drivers.
#include "platform/gdi/dib/stretch_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One source index is expected for each destination pixel, so the list must hold dst entries: the
// loops index it without a bounds check.
struct MapCase {
  int src;
  int dst;
  std::vector<int> expected;
};

// The index is (d + 0.5) * src / dst rounded down. For 10 to 3 that is 1.67, 5 and 8.33, giving 1,
// 5 and 8.
TEST(StretchMap, GdiMappingTakesThePixelUnderEachDestinationCentre) {
  const MapCase cases[] = {
      {4, 4, {0, 1, 2, 3}},
      {2, 5, {0, 0, 1, 1, 1}},  // (d + 0.5) * 2 / 5: 0.2 0.6 1.0 1.4 1.8
      {3, 7, {0, 0, 1, 1, 1, 2, 2}},
      {1, 3, {0, 0, 0}},
      {5, 2, {1, 3}},  // shrinking keeps the centre pixel: 1.25, 3.75
      {10, 3, {1, 5, 8}},
  };
  for (const auto& c : cases) {
    for (int d = 0; d < c.dst; ++d) {
      EXPECT_EQ(gdi::stretch_source_index(d, c.src, c.dst), c.expected[static_cast<std::size_t>(d)])
          << c.src << " -> " << c.dst << " at " << d;
    }
  }
}

// Spans are half-open. Each must start where the one before ended and the final one must end at
// src, so no source pixel is skipped or taken twice. dst stays at or below src, which leaves every
// span at least one pixel.
TEST(StretchMap, ShrinkingSpansPartitionTheSourceAndHoldTheKeptPixel) {
  for (int src = 1; src <= 40; ++src) {
    for (int dst = 1; dst <= src; ++dst) {
      int next = 0;
      for (int d = 0; d < dst; ++d) {
        const auto span = gdi::stretch_source_span(d, src, dst);
        EXPECT_EQ(span.first, next) << src << " -> " << dst << " at " << d;
        EXPECT_LT(span.first, span.last);
        const int kept = gdi::stretch_source_index(d, src, dst);
        EXPECT_TRUE(kept >= span.first && kept < span.last);
        next = span.last;
      }
      EXPECT_EQ(next, src);
    }
  }
}

// Here the index is d * src / dst rounded down. For 5 to 2 that is 0 and 2.5, giving 0 and 2 where
// the GDI mapping gives 1 and 3.
TEST(StretchMap, DriverMappingFloorsWithoutTheHalfPixel) {
  const MapCase cases[] = {{2, 5, {0, 0, 0, 1, 1}}, {5, 2, {0, 2}}, {3, 3, {0, 1, 2}}};
  for (const auto& c : cases) {
    for (int d = 0; d < c.dst; ++d)
      EXPECT_EQ(gdi::driver_source_index(d, c.src, c.dst), c.expected[static_cast<std::size_t>(d)]);
  }
  // Sizes whose products pass 2^31 stay exact.
  EXPECT_EQ(gdi::driver_source_index(99999, 100000, 100000), 99999);
  // 99999 * 100000 is 9,999,900,000, which a 32-bit product cannot hold.
  EXPECT_EQ(gdi::stretch_source_index(99999, 100000, 100000), 99999);
}

// The run is narrowed in place to source pixels 0 to limit - 1, and the result tells whether any
// remain. In the mirrored case source pixels 2 and 3 land on the right half, so destination 4 to 7
// is kept.
TEST(StretchMap, DriverRunsAreNarrowedToTheSourceThatExists) {
  struct Case {
    gdi::AxisRun run;
    bool mirror;
    std::int64_t limit;
    bool any;
    gdi::AxisRun fitted;
  };
  const Case cases[] = {
      {{10, 4, 0, 4}, false, 4, true, {10, 4, 0, 4}},   // inside: unchanged
      {{10, 4, -2, 4}, false, 4, true, {12, 2, 0, 2}},  // starts before the source
      {{0, 8, 2, 4}, false, 4, true, {0, 4, 2, 2}},     // doubles, runs past the end
      {{0, 8, 2, 4}, true, 4, true, {4, 4, 2, 2}},      // the same, mirrored
      {{0, 4, 5, 4}, false, 4, false, {}},              // entirely outside
  };
  for (const auto& c : cases) {
    gdi::AxisRun r = c.run;
    ASSERT_EQ(gdi::fit_driver_axis(r, c.mirror, c.limit), c.any);
    // With nothing left there is no fitted run to compare.
    if (!c.any) continue;
    EXPECT_EQ(r.dest_first, c.fitted.dest_first);
    EXPECT_EQ(r.dest_len, c.fitted.dest_len);
    EXPECT_EQ(r.src_first, c.fitted.src_first);
    EXPECT_EQ(r.src_len, c.fitted.src_len);
    // Every destination pixel of the fitted run maps inside its source run.
    for (std::int64_t d = 0; d < r.dest_len; ++d) {
      // Positions are measured in the original run and scaled by its full lengths, so narrowing
      // must not shift which source pixel a destination pixel takes. Mirrored, d = 0 gives m = 7 -
      // 4 = 3 and s = 2 + 3 * 4 / 8 = 3, inside 2 to 3.
      const std::int64_t m = c.mirror ? c.run.dest_len - 1 - (r.dest_first - c.run.dest_first + d)
                                      : r.dest_first - c.run.dest_first + d;
      const std::int64_t s = c.run.src_first + gdi::driver_source_index(m, c.run.src_len, c.run.dest_len);
      EXPECT_GE(s, r.src_first);
      EXPECT_LT(s, r.src_first + r.src_len);
    }
  }
}

}  // namespace
