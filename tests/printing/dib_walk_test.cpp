// The image printer's band walker: tile order and edges, counting, stopping, and 64-bit edges and counts.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "printing/PrnDib.h"

namespace {

// Tests pass `record` to the walker with a Recorder as the job pointer; each callback appends one
// Visit, and the test examines the list after the walk returns. The counting function is checked
// separately, on a TPrnTileInfo filled by the test. Both functions answer nonzero for success and
// 0 for refusal, and a walk also answers 0 when the callback stopped it.
struct Visit {
  TRect tile;
  std::int32_t column, row, width, height, number, count;
};

struct Recorder {
  std::vector<Visit> visits;
  // Tile numbers start at 1, so the default 0 never stops a walk.
  std::int32_t stop_at = 0;  // tile number whose callback answers stop
};

// Nonzero asks for the next tile and 0 ends the walk. Extra must arrive as the 77 that each walk
// passes in.
std::int32_t record(TPrnTileInfo* info) {
  auto* r = static_cast<Recorder*>(info->Job);
  EXPECT_EQ(info->Extra, 77);
  r->visits.push_back({info->TileRect, info->Column, info->Row, info->TileWidth, info->TileHeight,
                       info->TileNumber, info->TileCount});
  return info->TileNumber == r->stop_at ? 0 : 1;
}

}  // namespace

TEST(DibWalk, TilesInReadingOrderCoverTheAreaExactly) {
  Recorder r;
  const TRect area(10, 20, 1010, 270);
  // The area is 1000 x 250, so it takes 4 columns (300, 300, 300, 100) and 3 rows (100, 100, 50),
  // 12 tiles in all.
  ASSERT_NE(PrnDibWalkTiles(area, 300, 100, record, &r, 77), 0);
  ASSERT_EQ(r.visits.size(), 12u);
  for (std::size_t i = 0; i < r.visits.size(); ++i) {
    const Visit& v = r.visits[i];
    EXPECT_EQ(v.number, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(v.count, 12);
    // Columns and rows count from 1, columns fastest: i = 5 is column 2, row 2, with its corner at
    // (310, 120).
    EXPECT_EQ(v.column, static_cast<std::int32_t>(i % 4 + 1));
    EXPECT_EQ(v.row, static_cast<std::int32_t>(i / 4 + 1));
    EXPECT_EQ(v.tile.Left, 10 + 300 * static_cast<std::int32_t>(i % 4));
    EXPECT_EQ(v.tile.Top, 20 + 100 * static_cast<std::int32_t>(i / 4));
    EXPECT_EQ(v.width, v.tile.Right - v.tile.Left);
    EXPECT_EQ(v.height, v.tile.Bottom - v.tile.Top);
  }
  EXPECT_EQ(r.visits[3].width, 100);   // last column
  EXPECT_EQ(r.visits[11].height, 50);  // last row
  EXPECT_EQ(r.visits[11].tile, TRect(910, 220, 1010, 270));
}

TEST(DibWalk, ExactDivisionAndOversizedTiles) {
  Recorder r;
  ASSERT_NE(PrnDibWalkTiles(TRect(0, 0, 600, 200), 300, 100, record, &r, 77), 0);
  ASSERT_EQ(r.visits.size(), 4u);
  // Packs both sizes into one number, 300100 for a full tile, so a sliver left over by the exact
  // division would show up.
  for (const Visit& v : r.visits) EXPECT_EQ(v.width * 1000 + v.height, 300 * 1000 + 100);

  r.visits.clear();
  // A tile larger than the area is cut to the area, also with negative coordinates.
  ASSERT_NE(PrnDibWalkTiles(TRect(-5, -5, 5, 5), 1000, 1000, record, &r, 77), 0);
  ASSERT_EQ(r.visits.size(), 1u);
  EXPECT_EQ(r.visits[0].tile, TRect(-5, -5, 5, 5));
}

TEST(DibWalk, BadArgumentsAndEmptyAreas) {
  Recorder r;
  // An empty area counts as success, unlike the zero or negative tile sizes, reversed edges and
  // null callback that follow.
  EXPECT_NE(PrnDibWalkTiles(TRect(5, 0, 5, 100), 10, 10, record, &r, 77), 0);  // zero width: no tiles
  EXPECT_EQ(PrnDibWalkTiles(TRect(0, 0, 100, 100), 0, 10, record, &r, 77), 0);
  EXPECT_EQ(PrnDibWalkTiles(TRect(0, 0, 100, 100), 10, -1, record, &r, 77), 0);
  EXPECT_EQ(PrnDibWalkTiles(TRect(10, 0, 5, 100), 10, 10, record, &r, 77), 0);
  EXPECT_EQ(PrnDibWalkTiles(TRect(0, 10, 100, 5), 10, 10, record, &r, 77), 0);
  EXPECT_EQ(PrnDibWalkTiles(TRect(0, 0, 100, 100), 10, 10, nullptr, &r, 77), 0);
  // All the calls above share this recorder, so an empty list shows that none of them reached the
  // callback.
  EXPECT_TRUE(r.visits.empty());

  TPrnTileInfo info{};
  // A leftover value, to show that counting resets TileNumber to 0.
  info.TileNumber = 9;
  EXPECT_NE(PrnDibCountTiles(TRect(5, 0, 5, 100), 10, 10, &info), 0);
  EXPECT_EQ(info.TileCount, 0);
  EXPECT_EQ(info.TileNumber, 0);
  EXPECT_EQ(PrnDibCountTiles(TRect(0, 0, 10, 10), 0, 10, &info), 0);
  EXPECT_EQ(PrnDibCountTiles(TRect(0, 0, 10, 10), 1, 1, nullptr), 0);
}

TEST(DibWalk, CountTouchesOnlyNumberAndCount) {
  TPrnTileInfo info{};
  // Column and Job hold marks that counting must leave alone.
  info.Column = 3;
  info.Job = &info;
  ASSERT_NE(PrnDibCountTiles(TRect(0, 0, 1000, 250), 300, 100, &info), 0);
  EXPECT_EQ(info.TileCount, 12);
  EXPECT_EQ(info.Column, 3);
  EXPECT_EQ(info.Job, &info);
}

TEST(DibWalk, StopEndsTheWalkAtOnce) {
  Recorder r;
  r.stop_at = 5;
  // The area has 12 tiles; the callback answers 0 on the fifth, so tiles 6 to 12 are never visited
  // and the walk itself returns 0.
  EXPECT_EQ(PrnDibWalkTiles(TRect(0, 0, 1000, 250), 300, 100, record, &r, 77), 0);
  ASSERT_EQ(r.visits.size(), 5u);
  EXPECT_EQ(r.visits.back().number, 5);
}

TEST(DibWalk, EdgesNearThe32BitLimitsNeitherWrapNorLoop) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  Recorder r;
  // left + tile width passes 2^31 - 1: the one tile is clipped, not wrapped.
  ASSERT_NE(PrnDibWalkTiles(TRect(kMax - 10, kMax - 10, kMax, kMax), 1000, 1000, record, &r, 77), 0);
  ASSERT_EQ(r.visits.size(), 1u);
  EXPECT_EQ(r.visits[0].tile, TRect(kMax - 10, kMax - 10, kMax, kMax));

  // Over the full 32-bit range: 2^32 - 1 units wide in tiles of 2^31 - 1.
  r.visits.clear();
  ASSERT_NE(PrnDibWalkTiles(TRect(kMin, 0, kMax, 1), kMax, 1, record, &r, 77), 0);
  // 2^32 - 1 is twice 2^31 - 1 plus 1. The left edges are -2147483648, -1 and 2147483646, which
  // leaves one unit for the third tile. The width itself does not fit a signed 32-bit integer.
  ASSERT_EQ(r.visits.size(), 3u);
  EXPECT_EQ(r.visits[2].tile.Right, kMax);
  EXPECT_EQ(r.visits[2].width, 1);

  // More than 2^31 - 1 tiles: refused before any callback.
  r.visits.clear();
  TPrnTileInfo info{};
  // 65536 x 65536 is 2^32, which cut to 32 bits would be 0 and look like an empty area, so a
  // refusal here shows that the count is not wrapped.
  EXPECT_EQ(PrnDibCountTiles(TRect(0, 0, 65536, 65536), 1, 1, &info), 0);
  EXPECT_EQ(info.TileCount, 0);
  EXPECT_EQ(PrnDibWalkTiles(TRect(0, 0, 65536, 65536), 1, 1, record, &r, 77), 0);
  EXPECT_TRUE(r.visits.empty());
  // The whole 32-bit plane in unit tiles: 2^64 tiles, a count past any 64-bit product.
  EXPECT_EQ(PrnDibCountTiles(TRect(kMin, kMin, kMax, kMax), 1, 1, &info), 0);
  EXPECT_EQ(PrnDibWalkTiles(TRect(kMin, kMin, kMax, kMax), 1, 1, record, &r, 77), 0);
  EXPECT_TRUE(r.visits.empty());
}
