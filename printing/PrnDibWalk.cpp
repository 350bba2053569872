// The image printer's band walker: cuts a rectangle into tiles and hands each to a callback in reading order.
#include <limits>

#include "printing/PrnDib.h"

namespace {

// Edges and counts in 64 bits: left + tile width may pass the 32-bit range near its ends.
bool count_tiles(const TRect& area, std::int32_t tile_width, std::int32_t tile_height, std::int32_t& count) {
  count = 0;
  if (tile_width < 1 || tile_height < 1 || area.Right < area.Left || area.Bottom < area.Top) return false;
  const std::int64_t width = std::int64_t{area.Right} - area.Left;
  const std::int64_t height = std::int64_t{area.Bottom} - area.Top;
  const std::int64_t columns = (width + tile_width - 1) / tile_width;
  const std::int64_t rows = (height + tile_height - 1) / tile_height;
  // Each factor can reach 2^32, so the product is bounded by division before it is formed.
  constexpr std::int64_t kMaxTiles = std::numeric_limits<std::int32_t>::max();
  if (rows != 0 && columns > kMaxTiles / rows) return false;
  const std::int64_t total = columns * rows;
  count = static_cast<std::int32_t>(total);
  return true;
}

std::int32_t clipped_end(std::int64_t start, std::int32_t step, std::int32_t limit) {
  const std::int64_t end = start + step;
  return static_cast<std::int32_t>(end < limit ? end : limit);
}

}  // namespace

BOOL PrnDibCountTiles(TRect Area, std::int32_t TileWidth, std::int32_t TileHeight, TPrnTileInfo* Info) {
  if (Info == nullptr) return 0;
  Info->TileNumber = 0;
  std::int32_t count = 0;
  const bool ok = count_tiles(Area, TileWidth, TileHeight, count);
  Info->TileCount = count;
  return ok ? -1 : 0;
}

BOOL PrnDibWalkTiles(TRect Area, std::int32_t TileWidth, std::int32_t TileHeight, TPrnTileCallback Callback,
                     void* Job, std::intptr_t Extra) {
  if (Callback == nullptr) return 0;
  TPrnTileInfo info{};
  if (PrnDibCountTiles(Area, TileWidth, TileHeight, &info) == 0) return 0;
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
