// Fuzzes the band walker: for any destination, clip and band size, the tiles of a walk cover every
// pixel of destination-within-clip exactly once, in reading order, with the counts the record claims.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "fuzz/byte_reader.h"
#include "fuzz/fuzz_check.h"
#include "printing/PrnDib.h"

namespace {

// Areas up to this many pixels are checked pixel by pixel; larger ones by how their tiles abut.
constexpr std::int64_t kBitmapLimit = 1 << 16;
// Long walks are stopped after this many tiles to keep each input fast.
constexpr std::int64_t kTileLimit = 100000;

struct Walk {
  TRect area{};
  std::int32_t tile_width = 0;
  std::int32_t tile_height = 0;
  std::int64_t columns = 0;
  std::int64_t rows = 0;
  std::int32_t stop_at = 0;  // the callback answers zero on this tile number (0: never)
  std::int32_t seen = 0;
  std::int64_t expected_count = 0;
  std::vector<std::uint8_t> covered;  // per pixel, when the area is small
};

std::int64_t width_of(const TRect& r) { return std::int64_t{r.Right} - r.Left; }
std::int64_t height_of(const TRect& r) { return std::int64_t{r.Bottom} - r.Top; }

std::int32_t on_tile(TPrnTileInfo* info) {
  auto* walk = static_cast<Walk*>(info->Job);
  FUZZ_CHECK(walk != nullptr && info->Extra == 0x5eed);
  ++walk->seen;
  FUZZ_CHECK(info->TileNumber == walk->seen);
  FUZZ_CHECK(info->TileCount == walk->expected_count);
  FUZZ_CHECK(info->NominalWidth == walk->tile_width && info->NominalHeight == walk->tile_height);
  const TRect& a = walk->area;
  const TRect& t = info->TileRect;
  FUZZ_CHECK(info->AreaRect.Left == a.Left && info->AreaRect.Top == a.Top &&
             info->AreaRect.Right == a.Right && info->AreaRect.Bottom == a.Bottom);

  // Reading order: tile number n sits at row (n - 1) div columns, column (n - 1) mod columns.
  const std::int64_t index = info->TileNumber - 1;
  const std::int64_t row = index / walk->columns;
  const std::int64_t column = index % walk->columns;
  FUZZ_CHECK(info->Row == row + 1 && info->Column == column + 1);
  FUZZ_CHECK(std::int64_t{t.Left} == a.Left + column * walk->tile_width);
  FUZZ_CHECK(std::int64_t{t.Top} == a.Top + row * walk->tile_height);
  FUZZ_CHECK(std::int64_t{t.Right} ==
             std::min<std::int64_t>(std::int64_t{t.Left} + walk->tile_width, a.Right));
  FUZZ_CHECK(std::int64_t{t.Bottom} ==
             std::min<std::int64_t>(std::int64_t{t.Top} + walk->tile_height, a.Bottom));
  FUZZ_CHECK(t.Left < t.Right && t.Top < t.Bottom);
  FUZZ_CHECK(info->TileWidth == width_of(t) && info->TileHeight == height_of(t));
  // Only the last column and the last row may be narrower than the nominal size.
  FUZZ_CHECK(info->TileWidth == walk->tile_width || column == walk->columns - 1);
  FUZZ_CHECK(info->TileHeight == walk->tile_height || row == walk->rows - 1);

  if (!walk->covered.empty()) {
    const std::int64_t w = width_of(a);
    for (std::int64_t y = t.Top; y < t.Bottom; ++y) {
      for (std::int64_t x = t.Left; x < t.Right; ++x) {
        auto& cell = walk->covered[static_cast<std::size_t>((y - a.Top) * w + (x - a.Left))];
        FUZZ_CHECK(cell == 0);
        cell = 1;
      }
    }
  }
  return info->TileNumber == walk->stop_at ? 0 : 1;
}

TRect intersect(const TRect& a, const TRect& b) {
  return TRect{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
               std::min(a.Bottom, b.Bottom)};
}

std::int32_t coordinate(fuzzing::ByteReader& in, int scale) {
  switch (scale) {
    case 0:
      return static_cast<std::int32_t>(in.range(-300, 300));
    case 1:
      return static_cast<std::int32_t>(in.range(-100000, 100000));
    default:
      return in.int32();
  }
}

std::int32_t tile_size(fuzzing::ByteReader& in, int scale) {
  return scale == 2 ? in.int32() : static_cast<std::int32_t>(in.range(-2, 400));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::ByteReader in({data, size});
  const int scale = static_cast<int>(in.range(0, 2));
  const bool raw_area = in.boolean();  // hand the walker any rectangle, reversed ones included

  Walk walk;
  const TRect dest{coordinate(in, scale), coordinate(in, scale), coordinate(in, scale),
                   coordinate(in, scale)};
  const TRect clip{coordinate(in, scale), coordinate(in, scale), coordinate(in, scale),
                   coordinate(in, scale)};
  walk.area = raw_area ? dest : intersect(dest, clip);
  walk.tile_width = tile_size(in, scale);
  walk.tile_height = tile_size(in, scale);
  walk.stop_at = static_cast<std::int32_t>(in.range(0, 64));

  const TRect& a = walk.area;
  const bool valid = walk.tile_width >= 1 && walk.tile_height >= 1 && a.Right >= a.Left && a.Bottom >= a.Top;
  if (valid) {
    walk.columns = (width_of(a) + walk.tile_width - 1) / walk.tile_width;
    walk.rows = (height_of(a) + walk.tile_height - 1) / walk.tile_height;
  }
  // Up to 2^32 columns by 2^32 rows: the product needs more than 64 bits.
  const unsigned __int128 count = static_cast<unsigned __int128>(walk.columns) * walk.rows;
  const bool countable =
      valid && count <= static_cast<unsigned __int128>(std::numeric_limits<std::int32_t>::max());
  walk.expected_count = countable ? static_cast<std::int64_t>(count) : 0;

  TPrnTileInfo counted{};
  counted.Column = 77;
  FUZZ_CHECK((PrnDibCountTiles(a, walk.tile_width, walk.tile_height, &counted) != 0) == countable);
  FUZZ_CHECK(counted.TileCount == walk.expected_count && counted.TileNumber == 0 && counted.Column == 77);

  if (countable && walk.expected_count > kTileLimit && (walk.stop_at == 0 || walk.stop_at > kTileLimit)) {
    walk.stop_at = static_cast<std::int32_t>(kTileLimit);
  }
  if (countable && width_of(a) <= kBitmapLimit && height_of(a) <= kBitmapLimit &&
      width_of(a) * height_of(a) <= kBitmapLimit) {
    walk.covered.assign(static_cast<std::size_t>(width_of(a) * height_of(a)), 0);
  }

  const BOOL finished = PrnDibWalkTiles(a, walk.tile_width, walk.tile_height, on_tile, &walk, 0x5eed);
  if (!countable) {
    FUZZ_CHECK(finished == 0 && walk.seen == 0);
    return 0;
  }
  const bool stopped = walk.stop_at != 0 && walk.stop_at <= walk.expected_count;
  FUZZ_CHECK((finished != 0) == !stopped);
  FUZZ_CHECK(walk.seen == (stopped ? walk.stop_at : walk.expected_count));
  if (!stopped) {
    FUZZ_CHECK(std::all_of(walk.covered.begin(), walk.covered.end(), [](std::uint8_t c) { return c == 1; }));
  }
  return 0;
}
