// The band walker, through both engines' names: tile order and edges, counting, stopping, bad arguments,
// and 64-bit edges and counts.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "printing/PrnDib.h"
#include "printing/PrnForm.h"

namespace {

struct Engine {
  const char* name;
  BOOL (*count)(TRect, std::int32_t, std::int32_t, TPrnTileInfo*);
  BOOL (*walk)(TRect, std::int32_t, std::int32_t, TPrnTileCallback, void*, std::intptr_t);
};

const Engine kEngines[] = {{"PrnDib", PrnDibCountTiles, PrnDibWalkTiles},
                           {"PrnForm", PrnFormCountTiles, PrnFormWalkTiles}};

struct Visit {
  TRect tile;
  std::int32_t column, row, width, height, number, count;
};

struct Recorder {
  std::vector<Visit> visits;
  std::int32_t stop_at = 0;  // tile number whose callback answers stop
};

std::int32_t record(TPrnTileInfo* info) {
  auto* r = static_cast<Recorder*>(info->Job);
  EXPECT_EQ(info->Extra, 77);
  r->visits.push_back({info->TileRect, info->Column, info->Row, info->TileWidth, info->TileHeight,
                       info->TileNumber, info->TileCount});
  return info->TileNumber == r->stop_at ? 0 : 1;
}

class Walk : public ::testing::TestWithParam<Engine> {
 protected:
  BOOL walk(TRect area, std::int32_t w, std::int32_t h, Recorder& r) const {
    return GetParam().walk(area, w, h, record, &r, 77);
  }
  BOOL count(TRect area, std::int32_t w, std::int32_t h, TPrnTileInfo* info) const {
    return GetParam().count(area, w, h, info);
  }
};

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

}  // namespace

TEST_P(Walk, TilesInReadingOrderCoverTheAreaExactly) {
  Recorder r;
  const TRect area(10, 20, 1010, 270);
  ASSERT_NE(walk(area, 300, 100, r), 0);
  ASSERT_EQ(r.visits.size(), 12u);
  for (std::size_t i = 0; i < r.visits.size(); ++i) {
    const Visit& v = r.visits[i];
    EXPECT_EQ(v.number, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(v.count, 12);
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

TEST_P(Walk, ExactDivisionAndOversizedTiles) {
  Recorder r;
  ASSERT_NE(walk(TRect(0, 0, 600, 200), 300, 100, r), 0);
  ASSERT_EQ(r.visits.size(), 4u);
  for (const Visit& v : r.visits) EXPECT_EQ(v.width * 1000 + v.height, 300 * 1000 + 100);

  r.visits.clear();
  ASSERT_NE(walk(TRect(-5, -5, 5, 5), 1000, 1000, r), 0);
  ASSERT_EQ(r.visits.size(), 1u);
  EXPECT_EQ(r.visits[0].tile, TRect(-5, -5, 5, 5));
}

TEST_P(Walk, BadArgumentsAndEmptyAreasCallNothing) {
  const struct {
    TRect area;
    std::int32_t w, h;
    bool ok;
  } cases[] = {
      {TRect(5, 0, 5, 100), 10, 10, true},           // zero width: valid, no tiles
      {TRect(0, 0, 100, 100), 0, 10, false},         // tile width 0
      {TRect(0, 0, 100, 100), 10, -1, false},        // tile height below 1
      {TRect(10, 0, 5, 100), 10, 10, false},         // reversed across
      {TRect(0, 10, 100, 5), 10, 10, false},         // reversed down
      {TRect(kMin, kMin, kMax, kMax), 1, 1, false},  // more than 2^31 - 1 tiles
  };
  for (const auto& c : cases) {
    Recorder r;
    EXPECT_EQ(walk(c.area, c.w, c.h, r) != 0, c.ok);
    EXPECT_TRUE(r.visits.empty());
  }
  Recorder r;
  EXPECT_EQ(GetParam().walk(TRect(0, 0, 100, 100), 10, 10, nullptr, &r, 77), 0);

  TPrnTileInfo info{};
  info.TileNumber = 9;
  EXPECT_NE(count(TRect(5, 0, 5, 100), 10, 10, &info), 0);
  EXPECT_EQ(info.TileCount, 0);
  EXPECT_EQ(info.TileNumber, 0);
  EXPECT_EQ(count(TRect(0, 0, 10, 10), 0, 10, &info), 0);
  EXPECT_EQ(count(TRect(0, 0, 10, 10), 1, 1, nullptr), 0);
}

TEST_P(Walk, CountTouchesOnlyNumberAndCount) {
  TPrnTileInfo info{};
  info.Column = 3;
  info.Job = &info;
  ASSERT_NE(count(TRect(0, 0, 1000, 250), 300, 100, &info), 0);
  EXPECT_EQ(info.TileCount, 12);
  EXPECT_EQ(info.Column, 3);
  EXPECT_EQ(info.Job, &info);
}

TEST_P(Walk, StopEndsTheWalkAtOnce) {
  Recorder r;
  r.stop_at = 5;
  EXPECT_EQ(walk(TRect(0, 0, 1000, 250), 300, 100, r), 0);
  ASSERT_EQ(r.visits.size(), 5u);
  EXPECT_EQ(r.visits.back().number, 5);
}

TEST_P(Walk, EdgesNearThe32BitLimitsNeitherWrapNorLoop) {
  Recorder r;
  // left + tile width passes 2^31 - 1: the one tile is clipped, not wrapped.
  ASSERT_NE(walk(TRect(kMax - 10, kMax - 10, kMax, kMax), 1000, 1000, r), 0);
  ASSERT_EQ(r.visits.size(), 1u);
  EXPECT_EQ(r.visits[0].tile, TRect(kMax - 10, kMax - 10, kMax, kMax));

  r.visits.clear();
  ASSERT_NE(walk(TRect(kMax - 150, 0, kMax, 10), 100, 100, r), 0);
  ASSERT_EQ(r.visits.size(), 2u);
  EXPECT_EQ(r.visits[1].tile.Right, kMax);
  EXPECT_EQ(r.visits[1].width, 50);

  // Over the full 32-bit range: 2^32 - 1 units wide in tiles of 2^31 - 1.
  r.visits.clear();
  ASSERT_NE(walk(TRect(kMin, 0, kMax, 1), kMax, 1, r), 0);
  ASSERT_EQ(r.visits.size(), 3u);
  EXPECT_EQ(r.visits[2].tile.Right, kMax);
  EXPECT_EQ(r.visits[2].width, 1);

  // More than 2^31 - 1 tiles: refused before any callback.
  r.visits.clear();
  TPrnTileInfo info{};
  EXPECT_EQ(count(TRect(0, 0, 65536, 65536), 1, 1, &info), 0);
  EXPECT_EQ(info.TileCount, 0);
  EXPECT_EQ(walk(TRect(0, 0, 65536, 65536), 1, 1, r), 0);
  EXPECT_TRUE(r.visits.empty());
  // The whole 32-bit plane in unit tiles: 2^64 tiles, a count past any 64-bit product.
  EXPECT_EQ(count(TRect(kMin, kMin, kMax, kMax), 1, 1, &info), 0);
  EXPECT_EQ(walk(TRect(kMin, kMin, kMax, kMax), 1, 1, r), 0);
  EXPECT_TRUE(r.visits.empty());
}

TEST_P(Walk, TheTileCountLimitIsExactAcrossAndDown) {
  // Each side spans up to 2^32 - 1 units, so a factor of the count reaches 2^32 - 1 (never 2^32); the
  // limit is the largest count a 32-bit TileCount holds, in either orientation.
  const struct {
    TRect area;
    std::int32_t w, h;
    std::int64_t tiles;  // -1: refused
  } cases[] = {
      {TRect(0, 0, kMax, 1), 1, 1, kMax},                  // 2^31 - 1 columns: the most there may be
      {TRect(0, 0, 1, kMax), 1, 1, kMax},                  // the same as rows
      {TRect(kMin, 0, 0, 1), 1, 1, -1},                    // 2^31 columns: one too many
      {TRect(0, kMin, 1, 0), 1, 1, -1},                    // 2^31 rows
      {TRect(kMin, 0, kMax, 1), 1, 1, -1},                 // 2^32 - 1 columns, the widest factor
      {TRect(0, kMin, 1, kMax), 1, 1, -1},                 // 2^32 - 1 rows
      {TRect(0, 0, 46340, 46341), 1, 1, 46340LL * 46341},  // just below 2^31 - 1
      {TRect(0, 0, 46341, 46340), 1, 1, 46340LL * 46341},
      {TRect(0, 0, 46341, 46341), 1, 1, -1},           // just above
      {TRect(kMin, kMin, kMax, kMax), kMax, kMax, 9},  // 3 x 3 over the whole plane
  };
  for (const auto& c : cases) {
    TPrnTileInfo info{};
    const BOOL ok = count(c.area, c.w, c.h, &info);
    EXPECT_EQ(ok != 0, c.tiles >= 0) << c.area.Left << "," << c.area.Top << " " << c.area.Right << ","
                                     << c.area.Bottom;
    EXPECT_EQ(info.TileCount, c.tiles >= 0 ? c.tiles : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(BothEngines, Walk, ::testing::ValuesIn(kEngines),
                         [](const auto& info) { return std::string(info.param.name); });
