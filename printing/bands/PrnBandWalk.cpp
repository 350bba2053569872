// The band walker both engines use: cuts a rectangle into tiles and hands each to a callback in reading
// order.
#include <limits>

#include "printing/bands/PrnBands.h"

namespace prn_bands {

namespace {

// Edges and counts in 64 bits: left + tile width may pass the 32-bit range near its ends.
bool tile_count(const TRect& area, std::int32_t tile_width, std::int32_t tile_height, std::int32_t& count) {
  count = 0;
  if (tile_width < 1 || tile_height < 1 || area.Right < area.Left || area.Bottom < area.Top) return false;
  const std::int64_t width = std::int64_t{area.Right} - area.Left;
  const std::int64_t height = std::int64_t{area.Bottom} - area.Top;
  const std::int64_t columns = (width + tile_width - 1) / tile_width;
  const std::int64_t rows = (height + tile_height - 1) / tile_height;
  // A side spans at most 2^32 - 1 units, so each factor is below 2^32 and their product may pass 2^63:
  // it is compared by division before it is formed.
  constexpr std::int64_t kMaxTiles = std::numeric_limits<std::int32_t>::max();
  if (rows != 0 && columns > kMaxTiles / rows) return false;
  count = static_cast<std::int32_t>(columns * rows);
  return true;
}

std::int32_t clipped_end(std::int64_t start, std::int32_t step, std::int32_t limit) {
  const std::int64_t end = start + step;
  return static_cast<std::int32_t>(end < limit ? end : limit);
}

}  // namespace

BOOL count_tiles(TRect Area, std::int32_t TileWidth, std::int32_t TileHeight, TPrnTileInfo* Info) {
  if (Info == nullptr) return 0;
  Info->TileNumber = 0;
  std::int32_t count = 0;
  const bool ok = tile_count(Area, TileWidth, TileHeight, count);
  Info->TileCount = count;
  return ok ? -1 : 0;
}

BOOL walk_tiles(TRect Area, std::int32_t TileWidth, std::int32_t TileHeight, TPrnTileCallback Callback,
                void* Job, std::intptr_t Extra) {
  if (Callback == nullptr) return 0;
  TPrnTileInfo info{};
  if (count_tiles(Area, TileWidth, TileHeight, &info) == 0) return 0;
  info.AreaRect = Area;
  info.NominalWidth = TileWidth;
  info.NominalHeight = TileHeight;
  info.Job = Job;
  info.Extra = Extra;

  for (std::int64_t top = Area.Top; top < Area.Bottom; top += TileHeight) {
    ++info.Row;
    info.Column = 0;
    info.TileRect.Top = static_cast<std::int32_t>(top);
    info.TileRect.Bottom = clipped_end(top, TileHeight, Area.Bottom);
    info.TileHeight = info.TileRect.Bottom - info.TileRect.Top;
    for (std::int64_t left = Area.Left; left < Area.Right; left += TileWidth) {
      info.TileRect.Left = static_cast<std::int32_t>(left);
      info.TileRect.Right = clipped_end(left, TileWidth, Area.Right);
      info.TileWidth = info.TileRect.Right - info.TileRect.Left;
      ++info.Column;
      ++info.TileNumber;
      if (Callback(&info) == 0) return 0;
    }
  }
  return -1;
}

}  // namespace prn_bands
