// The exact axis planner: pages independent of band and poster cuts, every source pixel under a tile
// held with WinStretch at one scale for every band, and no overflow at the extremes of the 32-bit plane.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "printing/bands/PrnBands.h"

using prn_bands::BandAxis;
using prn_bands::plan_axis;
using prn_bands::Sampling;

namespace {

struct AxisCase {
  std::int64_t source, dest;
  std::int32_t reduction;
};

// The source pixel that each destination offset shows when the axis is cut into tiles of `tile` units,
// checking each band's own bounds on the way.
std::vector<std::int64_t> page_of(const AxisCase& c, std::int64_t tile) {
  std::vector<std::int64_t> page(static_cast<std::size_t>(c.dest), -1);
  for (std::int64_t a = 0; a < c.dest; a += tile) {
    const std::int64_t b = std::min(a + tile, c.dest);
    BandAxis axis;
    EXPECT_TRUE(plan_axis(a, b, c.dest, c.source, c.reduction, Sampling::AtDestination, axis));
    EXPECT_LE(axis.draw_start, a);
    EXPECT_GE(axis.draw_end, b);
    const std::int64_t cell = (axis.draw_end - axis.draw_start) / axis.count();
    EXPECT_EQ(cell * axis.count(), axis.draw_end - axis.draw_start);
    for (std::int32_t i = 0; i < axis.count(); ++i) {
      const std::int32_t s = axis.samples[static_cast<std::size_t>(i)];
      EXPECT_TRUE(s >= 0 && s < axis.span);
      for (std::int64_t d = axis.draw_start + i * cell; d < axis.draw_start + (i + 1) * cell; ++d) {
        if (d >= a && d < b) page[static_cast<std::size_t>(d)] = axis.first + s;
      }
    }
  }
  return page;
}

using Wide = unsigned __int128;  // the tests' oracle: wide enough for any product of two sizes

std::int64_t oracle_floor(Wide n, Wide d) { return static_cast<std::int64_t>(n / d); }
std::int64_t oracle_ceil(Wide n, Wide d) { return static_cast<std::int64_t>((n + d - 1) / d); }

}  // namespace

TEST(BandAxis, PageIsTheSameForEveryBandSizeAndAnchoredAtTheDestination) {
  const AxisCase cases[] = {{500, 3000, 1}, {189, 2100, 1}, {640, 2370, 1}, {640, 2370, 2},
                            {3000, 500, 3}, {7, 7, 1},      {100, 37, 5},   {1, 40, 4}};
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source << " -> " << c.dest << " / " << c.reduction);
    const std::vector<std::int64_t> whole = page_of(c, c.dest);
    for (std::int64_t d = 0; d < c.dest; ++d) {
      const std::int64_t cell_start = d / c.reduction * c.reduction;
      ASSERT_EQ(whole[static_cast<std::size_t>(d)], cell_start * c.source / c.dest) << "offset " << d;
    }
    for (std::int64_t tile : {1, 11, 300, 1920}) EXPECT_EQ(page_of(c, tile), whole) << "tile " << tile;
  }
}

TEST(BandAxis, AtSourceHoldsEverySourcePixelUnderItsTileAtOneScale) {
  const AxisCase cases[] = {{640, 2370, 1}, {4, 4000, 1}, {480, 1777, 1}, {3000, 500, 1},
                            {640, 2370, 3}, {10, 100, 3}, {37, 101, 4},   {3000, 500, 7}};
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source << " -> " << c.dest << " / " << c.reduction);
    for (std::int64_t tile : {11, 1920}) {
      std::vector<bool> reached(static_cast<std::size_t>(c.source), false);
      for (std::int64_t a = 0; a < c.dest; a += tile) {
        const std::int64_t b = std::min(a + tile, c.dest);
        BandAxis axis;
        ASSERT_TRUE(plan_axis(a, b, c.dest, c.source, c.reduction, Sampling::AtSource, axis));
        EXPECT_LE(axis.draw_start, a);
        EXPECT_GE(axis.draw_end, b);
        for (std::int32_t s : axis.samples) {
          ASSERT_LT(s, axis.span);
          for (std::int32_t k = 0; k < c.reduction && axis.first + s + k < c.source; ++k) {
            reached[static_cast<std::size_t>(axis.first + s + k)] = true;
          }
        }
        // Each band pixel stands for R source pixels and is drawn over their footprint: the band starts
        // where its first pixel does and spans count * R pixels at the destination's scale, so a band
        // whose last pixel stands for fewer pixels is not squeezed to the tile.
        EXPECT_EQ(axis.draw_start, (axis.first * c.dest + c.source - 1) / c.source);
        const std::int64_t end = axis.first + std::int64_t{axis.count()} * c.reduction;
        EXPECT_EQ(axis.draw_end, (end * c.dest + c.source - 1) / c.source) << "tile at " << a;
      }
      for (std::int64_t p = 0; p < c.source; ++p) EXPECT_TRUE(reached[static_cast<std::size_t>(p)]) << p;
    }
  }
}

TEST(BandAxis, ExtremeSizesAreExactWithoutOverflow) {
  // Destinations up to 2^32 - 1 units and sources up to 2^31 - 1 pixels: a footprint's end reaches
  // (2S - 1) * D, past 2^63. The planner's results are compared with the same formulas in 128 bits;
  // a signed overflow on the way would stop the sanitised build.
  const std::int64_t max_dest = (std::int64_t{1} << 32) - 1;
  const std::int64_t max_source = (std::int64_t{1} << 31) - 1;
  const std::int64_t dests[] = {max_dest, max_dest - 1, 3'000'000'019, 1'000'003};
  const std::int64_t sources[] = {max_source, max_source - 2, 1'500'000'001, 7};
  const std::int32_t reductions[] = {1, 2, 7, 1 << 20, std::numeric_limits<std::int32_t>::max()};
  for (std::int64_t dest : dests) {
    for (std::int64_t source : sources) {
      for (std::int32_t reduction : reductions) {
        for (std::int64_t a : {std::int64_t{0}, dest / 3, dest - 1000, dest - 1}) {
          const std::int64_t b = std::min(a + 1000, dest);
          SCOPED_TRACE(testing::Message() << source << " -> " << dest << " / " << reduction << " at " << a);

          BandAxis at_dest;
          ASSERT_TRUE(plan_axis(a, b, dest, source, reduction, Sampling::AtDestination, at_dest));
          const std::int64_t r = std::min<std::int64_t>(reduction, dest);
          const std::int64_t first_cell = a / r;
          EXPECT_EQ(at_dest.first, oracle_floor(Wide(first_cell * r) * source, dest));
          EXPECT_EQ(at_dest.draw_start, first_cell * r);
          EXPECT_EQ(at_dest.draw_end, ((b - 1) / r + 1) * r);
          for (std::int32_t k = 0; k < at_dest.count(); ++k) {
            ASSERT_EQ(at_dest.first + at_dest.samples[static_cast<std::size_t>(k)],
                      oracle_floor(Wide((first_cell + k) * r) * source, dest));
          }
          EXPECT_LT(at_dest.first + at_dest.span - 1, source);

          BandAxis at_source;
          ASSERT_TRUE(plan_axis(a, b, dest, source, reduction, Sampling::AtSource, at_source));
          const std::int64_t rs = std::min<std::int64_t>(reduction, source);
          const std::int64_t first = oracle_floor(Wide(a) * source, dest);
          const std::int64_t end = oracle_ceil(Wide(b) * source, dest);
          const std::int64_t count = (end - first + rs - 1) / rs;
          EXPECT_EQ(at_source.first, first);
          EXPECT_EQ(at_source.count(), count);
          EXPECT_EQ(at_source.draw_start, oracle_ceil(Wide(first) * dest, source));
          EXPECT_EQ(at_source.draw_end, oracle_ceil(Wide(first + count * rs) * dest, source));
          EXPECT_LT(at_source.first + at_source.span - 1, source);
        }
      }
    }
  }
}

TEST(BandAxis, BadArgumentsAreRefused) {
  BandAxis axis;
  ASSERT_TRUE(
      plan_axis(0, 10, 10, 10, std::numeric_limits<std::int32_t>::max(), Sampling::AtDestination, axis));
  EXPECT_EQ(axis.count(), 1);
  EXPECT_EQ(axis.draw_end, 10);
  for (Sampling sampling : {Sampling::AtDestination, Sampling::AtSource}) {
    EXPECT_FALSE(plan_axis(5, 5, 10, 10, 1, sampling, axis));                      // empty tile
    EXPECT_FALSE(plan_axis(0, 11, 10, 10, 1, sampling, axis));                     // beyond the destination
    EXPECT_FALSE(plan_axis(-1, 5, 10, 10, 1, sampling, axis));                     // before it
    EXPECT_FALSE(plan_axis(0, 10, 10, 0, 1, sampling, axis));                      // no source
    EXPECT_FALSE(plan_axis(0, 10, std::int64_t{1} << 32, 10, 1, sampling, axis));  // wider than the plane
    EXPECT_FALSE(plan_axis(0, 10, 10, std::int64_t{1} << 31, 1, sampling, axis));  // a source past 32 bits
  }
}
