// The form printer's copy of the band walker: order, edges, stopping, bad arguments, 64-bit limits.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "printing/PrnForm.h"

namespace {

// Collects the tiles of one walk and can end it early. Tile numbers start at 1, so the default
// stop_at of 0 matches no tile and the walk runs to its end.
struct Recorder {
  std::vector<TPrnTileInfo> visits;
  std::int32_t stop_at = 0;
};

BOOL record(TPrnTileInfo* info) {
  auto* r = static_cast<Recorder*>(info->Job);
  // Stored as a copy, so the checks after the walk do not depend on the walker's own record.
  r->visits.push_back(*info);
  return info->TileNumber == r->stop_at ? 0 : -1;
}

}  // namespace

TEST(FormWalk, TilesInReadingOrderCoverTheAreaExactly) {
  Recorder r;
  ASSERT_NE(PrnFormWalkTiles(TRect(10, 20, 1010, 270), 300, 100, record, &r, 0), 0);
  // An area of 1000 by 250 in tiles of 300 by 100 needs 4 columns and 3 rows, the last of each cut
  // short.
  ASSERT_EQ(r.visits.size(), 12u);
  for (std::size_t i = 0; i < r.visits.size(); ++i) {
    const TPrnTileInfo& v = r.visits[i];
    EXPECT_EQ(v.TileNumber, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(v.TileCount, 12);
    // For i = 5 this expects column 2 and row 2, with the tile's corner at (310, 120).
    EXPECT_EQ(v.Column, static_cast<std::int32_t>(i % 4 + 1));
    EXPECT_EQ(v.Row, static_cast<std::int32_t>(i / 4 + 1));
    EXPECT_EQ(v.TileRect.Left, 10 + 300 * static_cast<std::int32_t>(i % 4));
    EXPECT_EQ(v.TileRect.Top, 20 + 100 * static_cast<std::int32_t>(i / 4));
    EXPECT_EQ(v.TileWidth, v.TileRect.Right - v.TileRect.Left);
    EXPECT_EQ(v.TileHeight, v.TileRect.Bottom - v.TileRect.Top);
    // The nominal width stays 300 even in the last column, where TileWidth is 100.
    EXPECT_EQ(v.NominalWidth, 300);
    EXPECT_EQ(v.AreaRect, TRect(10, 20, 1010, 270));
  }
  EXPECT_EQ(r.visits[11].TileRect, TRect(910, 220, 1010, 270));
}

TEST(FormWalk, StopsAtOnceWhenTheCallbackSaysSo) {
  Recorder r;
  r.stop_at = 5;
  EXPECT_EQ(PrnFormWalkTiles(TRect(0, 0, 1000, 250), 300, 100, record, &r, 0), 0);
  // The tile that asks to stop is itself recorded, and none follows it.
  EXPECT_EQ(r.visits.size(), 5u);
}

TEST(FormWalk, RefusesBadArgumentsBeforeAnyCallback) {
  struct Case {
    TRect area;
    std::int32_t w, h;
    BOOL result;
  };
  const std::int32_t max = std::numeric_limits<std::int32_t>::max();
  const std::int32_t min = std::numeric_limits<std::int32_t>::min();
  const Case cases[] = {
      {TRect(0, 0, 0, 100), 10, 10, -1},     // zero width: valid, no tiles
      {TRect(0, 0, 100, 100), 0, 10, 0},     // tile width 0
      {TRect(0, 0, 100, 100), 10, -1, 0},    // tile height below 1
      {TRect(5, 0, 4, 100), 10, 10, 0},      // reversed
      {TRect(min, min, max, max), 1, 1, 0},  // more than 2^31 - 1 tiles
  };
  for (const Case& c : cases) {
    Recorder r;
    // An empty area counts as success, while the other cases return 0, the same value as a stopped
    // walk. The largest area is 2^32 - 1 wide, too much for 32 bits even before the tiles are
    // counted.
    EXPECT_EQ(PrnFormWalkTiles(c.area, c.w, c.h, record, &r, 0), c.result);
    EXPECT_TRUE(r.visits.empty());
  }
  EXPECT_EQ(PrnFormWalkTiles(TRect(0, 0, 10, 10), 5, 5, nullptr, nullptr, 0), 0);
  EXPECT_EQ(PrnFormCountTiles(TRect(0, 0, 10, 10), 5, 5, nullptr), 0);
}

TEST(FormWalk, EdgesNearThe32BitLimitDoNotWrap) {
  const std::int32_t max = std::numeric_limits<std::int32_t>::max();
  Recorder r;
  // The second tile starts at max - 50, so adding the tile width of 100 in 32 bits would overflow.
  // The edge has to be cut to the area instead, leaving a width of 50.
  ASSERT_NE(PrnFormWalkTiles(TRect(max - 150, 0, max, 10), 100, 100, record, &r, 0), 0);
  ASSERT_EQ(r.visits.size(), 2u);
  EXPECT_EQ(r.visits[1].TileRect.Right, max);
  EXPECT_EQ(r.visits[1].TileWidth, 50);
}
