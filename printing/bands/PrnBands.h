// The band pipeline both printing engines share: the tile walker, band sizing, the exact axis planner
// and the output of one band with its device-dependent fallback.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_guards.h"
#include "platform/gdi/wingdi.h"
#include "platform/kernel/global_block.h"
#include "printing/PrnTypes.h"

namespace prn_bands {

/// The settings each engine starts with: no message boxes, StretchDIBits first, no sleep, no reduction,
/// the bands sampled by the engine.
inline constexpr TPrnBandSettings kDefaultSettings{
    .ShowErrors = 0,
    .UseDdb = 0,
    .SleepAfterBlt = -1,
    .MessageOwner = nullptr,
    .ReductionX = 1,
    .ReductionY = 1,
    .WinStretch = 0,
};

// ---------------------------------------------------------------------------------------------
// Tile walker.

/// Sets Info's TileNumber to 0 and TileCount to the number of tiles a walk with the same arguments
/// visits. False for a nil record, a tile size below 1, a reversed area, or more than 2^31 - 1 tiles.
BOOL count_tiles(TRect Area, std::int32_t TileWidth, std::int32_t TileHeight, TPrnTileInfo* Info);

/// Calls Callback for every tile of Area in reading order. True when every tile was handed over;
/// false when the arguments are bad (before any callback) or a callback returned zero.
BOOL walk_tiles(TRect Area, std::int32_t TileWidth, std::int32_t TileHeight, TPrnTileCallback Callback,
                void* Job, std::intptr_t Extra);

// ---------------------------------------------------------------------------------------------
// Band size.

/// The most bytes a band may hold on a driver without banding support.
constexpr std::int64_t kNonBandingBandBytes = 65503;

/// Bands as wide and as high as the screen; on a device without RC_BANDING only as many rows of
/// `bits_per_pixel` as fit kNonBandingBandBytes, which is 0 (a walk that refuses to start) for a
/// screen too wide for one such row. False when the screen cannot be asked or has no width.
bool band_size(HDC dc, int bits_per_pixel, std::int32_t& width, std::int32_t& height);

// ---------------------------------------------------------------------------------------------
// Axis planner.

enum class Sampling {
  /// The band has destination resolution divided by the reduction R, on a grid of R-unit cells
  /// anchored at the destination's edge: cell k covers offsets kR .. kR + R - 1 and shows source pixel
  /// floor(kR * S / D). A band holds every cell that meets its tile, so no pixel of the page depends
  /// on where a band or a poster page starts.
  AtDestination,
  /// The band holds every R-th source pixel whose footprint [p * D / S, (p + 1) * D / S) meets the
  /// tile, each drawn over the footprint of the R pixels it stands for; the driver stretches.
  AtSource,
};

/// One axis of one band. Destination offsets count from the destination's left (top) edge, source
/// pixels from the source rectangle's left (top) edge.
struct BandAxis {
  std::int64_t first = 0;             // first source pixel the band's samples lie in
  std::int32_t span = 0;              // source pixels from `first` up to and including the last sample
  std::vector<std::int32_t> samples;  // per band pixel: the source pixel it shows, relative to `first`
  std::int64_t factor = 1;            // destination cells (AtDestination) or source pixels per band pixel
  std::int64_t draw_start = 0;        // where the band's pixels are drawn; may overhang the tile
  std::int64_t draw_end = 0;
  std::int32_t count() const { return static_cast<std::int32_t>(samples.size()); }
};

/// Plans one axis for the tile [tile_start, tile_end) (0 <= start < end <= dest_size) of a destination
/// dest_size units long (below 2^32) showing source_size pixels (below 2^31); a reduction below 1 is
/// used as 1. Every product stays below 2^63. False when the arguments are out of range or a band size
/// does not fit a signed 32-bit value.
bool plan_axis(std::int64_t tile_start, std::int64_t tile_end, std::int64_t dest_size,
               std::int64_t source_size, std::int32_t reduction, Sampling sampling, BandAxis& axis);

/// Bytes of one row of a DIB: ((width * bits + 31) / 32) * 4, in 64 bits.
constexpr std::int64_t dib_stride(std::int64_t width, int bits_per_pixel) {
  return (width * bits_per_pixel + 31) / 32 * 4;
}

// ---------------------------------------------------------------------------------------------
// Sending a band.

/// One band ready for the device: a packed DIB and where it goes, in logical units of the DC.
struct BandOutput {
  const BITMAPINFO* header = nullptr;
  const void* bits = nullptr;
  std::int32_t width = 0;   // band pixels
  std::int32_t height = 0;  // band pixels; StretchDIBits must report exactly this many lines
  std::int64_t x = 0;       // the drawn rectangle: may overhang the tile, whose clip then bounds it
  std::int64_t y = 0;
  std::int64_t draw_width = 0;
  std::int64_t draw_height = 0;
  bool bitblt = false;  // the fallback copies 1:1 with BitBlt rather than StretchBlt
};

/// What the bands of one job reuse instead of making their own: one band block, and the fallback's
/// device-dependent bitmap with its memory DC. Everything is released when the scratch ends.
class BandScratch {
 public:
  /// A block of at least `bytes` bytes whose contents are undefined (the caller writes every byte it
  /// sends); nullptr when memory runs out. A larger request frees the old block before it allocates,
  /// so the job never holds two.
  void* band_block(std::int64_t bytes);

  /// A memory DC holding a device-dependent bitmap compatible with `dc` that shows the band's pixels
  /// (as CreateDIBitmap with CBM_INIT would make it); nullptr when it cannot be made or filled. A
  /// bitmap is kept for each of the two latest band sizes and made only for a size not kept; it stays
  /// selected until the next call.
  HDC ddb_for(HDC dc, const BITMAPINFO* header, const void* bits, std::int32_t width, std::int32_t height);

 private:
  kernel::GlobalBlock m_block;
  struct Ddb {
    gdi::OwnedObject<HBITMAP> bitmap;
    std::int32_t width = 0;
    std::int32_t height = 0;
  };
  // The bitmaps of the two latest band sizes (a walk alternates full bands and the narrower last one
  // of each row), declared before their DC and selection so that they are deleted last.
  std::array<Ddb, 2> m_ddbs;
  std::size_t m_latest = 0;
  gdi::MemoryDC m_ddb_dc;
  gdi::SelectedObject m_selected;
  HDC m_ddb_reference = nullptr;
};

/// What the output of a band reads from its engine.
struct BandDevice {
  HDC dc = nullptr;
  const TPrnBandSettings* settings = nullptr;  // ShowErrors, MessageOwner, SleepAfterBlt
  const char* caption = nullptr;               // of the engine's message boxes
  bool flush = true;                           // GdiFlush after the band
  BandScratch* scratch = nullptr;              // the job's reused DDB; nullptr: one DDB per band
};

/// Sends the band clipped to Tile: StretchDIBits unless DdbActive; when the driver refuses that, sets
/// DdbActive for the rest of the job and draws the same band as a device-dependent bitmap. Then
/// sleeps SleepAfterBlt milliseconds (none when negative) and flushes, printed or not. True when the
/// band reached the device; a refused blit, a DDB or memory DC that cannot be made, a clip that cannot
/// be set, or a drawn rectangle beyond the 32-bit range is false. Message boxes name the call that
/// failed and the call tried next; a box that cannot be shown changes nothing. The DC's state is
/// restored on every path.
bool send_band(const BandDevice& device, const BandOutput& band, const TRect& tile, BOOL& DdbActive);

/// Shows `text` in a modal box with the engine's caption and owner when its ShowErrors is on.
void show_error(const BandDevice& device, const char* text);

}  // namespace prn_bands
