// The image printer's band builders: resample one tile into a band DIB and send it with StretchDIBits or a
// DDB.
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/kernel/winbase.h"
#include "platform/user/message_box.h"
#include "printing/PrnDib.h"

namespace {

constexpr const char* kCaption = "TVantorellImagePrinter";
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// Progress is reported after band rows 0, 64, 128, ... and after each band.
constexpr std::int32_t kProgressRowInterval = 64;

enum class Sampling { AtDestination, AtSource };

// One axis of a band: its pixel count, where it is drawn in logical units, and which source pixel
// each band pixel takes: origin + (base + j * step) * num div den, exact in 64-bit integers.
struct AxisPlan {
  std::int64_t count = 0;
  std::int64_t draw_start = 0;
  std::int64_t draw_length = 0;
  std::int64_t factor = 1;
  std::int64_t origin = 0;
  std::int64_t base = 0;
  std::int64_t step = 1;
  std::int64_t num = 1;
  std::int64_t den = 1;

  std::int64_t source(std::int64_t j) const { return origin + (base + j * step) * num / den; }
};

// First builder: a grid of factor-sized cells anchored at the destination's corner, so that the page
// never depends on where a band or a poster page starts. Cell k covers destination offsets k*f to
// k*f + f - 1 and takes the source pixel of offset k*f, that is source + k*f*S div D; the band holds
// every cell that meets the tile and is drawn over those whole cells, clipped to the tile. A factor
// beyond the destination's length gives the same single cell as the length itself, and keeps the
// drawn cells near the destination.
AxisPlan plan_at_destination(std::int64_t tile_start, std::int64_t tile_end, std::int64_t dest_start,
                             std::int64_t dest_length, std::int64_t source_start, std::int64_t source_length,
                             std::int32_t reduction) {
  AxisPlan p;
  p.factor = std::clamp<std::int64_t>(reduction, 1, dest_length);
  const std::int64_t a = tile_start - dest_start;
  const std::int64_t b = tile_end - dest_start;
  const std::int64_t first_cell = a / p.factor;
  const std::int64_t end_cell = (b + p.factor - 1) / p.factor;
  p.count = end_cell - first_cell;
  p.draw_start = dest_start + first_cell * p.factor;
  p.draw_length = p.count * p.factor;
  p.origin = source_start;
  p.base = first_cell * p.factor;
  p.step = p.factor;
  p.num = source_length;
  p.den = dest_length;
  return p;
}

// Second builder: every f-th source pixel whose footprint [s*D/S, (s+1)*D/S) meets the tile, from
// floor(a*S/D) up to ceil(b*S/D), drawn over those pixels' footprint and clipped to the tile, so that
// no source row or column is lost at a band seam.
AxisPlan plan_at_source(std::int64_t tile_start, std::int64_t tile_end, std::int64_t dest_start,
                        std::int64_t dest_length, std::int64_t source_start, std::int64_t source_length,
                        std::int32_t reduction) {
  AxisPlan p;
  p.factor = std::max<std::int64_t>(reduction, 1);
  const std::int64_t a = tile_start - dest_start;
  const std::int64_t b = tile_end - dest_start;
  const std::int64_t first = a * source_length / dest_length;
  const std::int64_t end = (b * source_length + dest_length - 1) / dest_length;
  p.count = std::max<std::int64_t>((end - first + p.factor - 1) / p.factor, 1);
  p.draw_start = dest_start + (first * dest_length + source_length - 1) / source_length;
  p.draw_length = dest_start + (end * dest_length + source_length - 1) / source_length - p.draw_start;
  p.origin = source_start;
  p.base = first;
  p.step = p.factor;
  return p;
}

struct BandPlan {
  AxisPlan x;
  AxisPlan y;
  std::int64_t stride = 0;
  std::int64_t bytes = 0;
};

bool plan_band(const TPrnDibJob& job, const TPrnTileInfo& info, Sampling sampling, BandPlan& band) {
  const TPrnDibSettings& s = PrnDibSettings;
  const TRect& d = job.DestRect;
  const TRect& src = job.SourceRect;
  const auto plan = sampling == Sampling::AtDestination ? plan_at_destination : plan_at_source;
  band.x = plan(info.TileRect.Left, info.TileRect.Right, d.Left, std::int64_t{d.Right} - d.Left, src.Left,
                std::int64_t{src.Right} - src.Left, s.ReductionX);
  band.y = plan(info.TileRect.Top, info.TileRect.Bottom, d.Top, std::int64_t{d.Bottom} - d.Top, src.Top,
                std::int64_t{src.Bottom} - src.Top, s.ReductionY);
  band.stride = (band.x.count * job.Image.Header->biBitCount + 31) / 32 * 4;
  band.bytes = band.stride * band.y.count;
  // The band must be describable by a 32-bit header and drawable in 32-bit coordinates.
  const auto fits = [](std::int64_t v) { return v >= kInt32Min && v <= kInt32Max; };
  return band.x.count <= kInt32Max && band.y.count <= kInt32Max && band.bytes <= kInt32Max &&
         fits(band.x.draw_start) && fits(band.x.draw_start + band.x.draw_length) && fits(band.y.draw_start) &&
         fits(band.y.draw_start + band.y.draw_length);
}

void show_error(const char* text) {
  if (PrnDibSettings.ShowErrors == 0) return;
  try {
    MessageBoxA(PrnDibSettings.MessageOwner, text, kCaption, MB_OK);
  } catch (...) {
    // A box that cannot be shown changes nothing about the band's outcome.
  }
}

// The band's two blocks, released bits first on every path.
struct BandBlocks {
  void* header = nullptr;
  void* bits = nullptr;
  ~BandBlocks() { release(); }
  void release() {
    PrnDibGlobalFree(bits);
    PrnDibGlobalFree(header);
    bits = nullptr;
    header = nullptr;
  }
};

// Copies the sampled pixels of one source row into a band row. `contiguous` says that the columns
// are consecutive (a band at the source's own size), where whole-byte pixels copy as one block.
void copy_pixels(const BYTE* src, BYTE* dst, const std::vector<std::int64_t>& columns, int bpp,
                 bool contiguous) {
  const std::size_t w = columns.size();
  if (contiguous && bpp >= 8 && w != 0) {
    const std::size_t bytes = static_cast<std::size_t>(bpp / 8);
    std::memcpy(dst, src + static_cast<std::size_t>(columns[0]) * bytes, w * bytes);
    return;
  }
  switch (bpp) {
    case 1:
      for (std::size_t j = 0; j < w; ++j) {
        const std::int64_t s = columns[j];
        if ((src[s / 8] >> (7 - s % 8)) & 1) dst[j / 8] |= static_cast<BYTE>(0x80 >> (j % 8));
      }
      break;
    case 4:
      for (std::size_t j = 0; j < w; ++j) {
        const std::int64_t s = columns[j];
        const BYTE nibble = s % 2 == 0 ? src[s / 2] >> 4 : src[s / 2] & 0x0F;
        dst[j / 2] |= j % 2 == 0 ? static_cast<BYTE>(nibble << 4) : nibble;
      }
      break;
    case 8:
      for (std::size_t j = 0; j < w; ++j) dst[j] = src[columns[j]];
      break;
    case 16:
      for (std::size_t j = 0; j < w; ++j) std::memcpy(dst + 2 * j, src + 2 * columns[j], 2);
      break;
    case 24:
      for (std::size_t j = 0; j < w; ++j) std::memcpy(dst + 3 * j, src + 3 * columns[j], 3);
      break;
    default:
      for (std::size_t j = 0; j < w; ++j) std::memcpy(dst + 4 * j, src + 4 * columns[j], 4);
      break;
  }
}

bool report_progress(const TPrnDibJob& job, const TPrnTileInfo& info) {
  return job.Callback == nullptr || job.Callback(info.TileNumber, info.TileCount, job.UserData) != 0;
}

// Fills the band's rows top to bottom (band row 0 is stored last). False when the progress callback
// asked to stop.
bool build_rows(const TPrnDibJob& job, const TPrnTileInfo& info, const BandPlan& band, BYTE* bits) {
  const TPrnDibImage& image = job.Image;
  std::vector<std::int64_t> columns(static_cast<std::size_t>(band.x.count));
  for (std::int64_t j = 0; j < band.x.count; ++j) columns[static_cast<std::size_t>(j)] = band.x.source(j);
  // Steps between sampled columns differ by at most one, so a span of count - 1 means every step is 1.
  const bool contiguous = band.x.count > 0 && columns.back() - columns.front() == band.x.count - 1;

  const std::int64_t h = band.y.count;
  std::int64_t previous = -1;
  for (std::int64_t i = 0; i < h; ++i) {
    BYTE* dst = bits + (h - 1 - i) * band.stride;
    const std::int64_t row = band.y.source(i);
    if (row == previous) {
      std::memcpy(dst, dst + band.stride, static_cast<std::size_t>(band.stride));  // band row i - 1
    } else {
      copy_pixels(image.FirstRow + row * image.RowStep, dst, columns, image.Header->biBitCount, contiguous);
      previous = row;
    }
    if (i % kProgressRowInterval == 0 && !report_progress(job, info)) return false;
  }
  return true;
}

// Narrows the DC's clip to the tile for drawing that overhangs it; restores the DC afterwards.
class TileClip {
 public:
  TileClip(HDC dc, const TRect& tile, bool needed) : m_dc(dc) {
    if (!needed) return;
    m_level = SaveDC(dc);
    m_ok = m_level != 0 && IntersectClipRect(dc, tile.Left, tile.Top, tile.Right, tile.Bottom) != ERROR;
  }
  ~TileClip() {
    if (m_level != 0) RestoreDC(m_dc, m_level);
  }
  TileClip(const TileClip&) = delete;
  TileClip& operator=(const TileClip&) = delete;
  bool ok() const { return m_ok; }

 private:
  HDC m_dc;
  int m_level = 0;
  bool m_ok = true;
};

// The memory DC and device-dependent bitmap of the fallback, released in the platform's order.
struct DdbObjects {
  HDC mem = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  ~DdbObjects() {
    if (previous != nullptr) SelectObject(mem, previous);
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (mem != nullptr) DeleteDC(mem);
  }
};

struct Drawn {
  int x, y, width, height;
};

// The fallback: the band as a bitmap compatible with the device, blitted or stretched. A memory DC or
// bitmap that cannot be made or selected counts as a failed blit.
bool blit_ddb(HDC dc, const BITMAPINFO* header, const BYTE* bits, const Drawn& to, int w, int h,
              bool bitblt) {
  DdbObjects ddb;
  ddb.mem = CreateCompatibleDC(dc);
  if (ddb.mem == nullptr) return false;
  ddb.bitmap = CreateDIBitmap(dc, &header->bmiHeader, CBM_INIT, bits, header, DIB_RGB_COLORS);
  if (ddb.bitmap == nullptr) return false;
  ddb.previous = SelectObject(ddb.mem, ddb.bitmap);
  if (ddb.previous == nullptr) return false;
  if (bitblt) return BitBlt(dc, to.x, to.y, w, h, ddb.mem, 0, 0, SRCCOPY) != 0;
  return StretchBlt(dc, to.x, to.y, to.width, to.height, ddb.mem, 0, 0, w, h, SRCCOPY) != 0;
}

bool send_band(TPrnDibJob& job, const TPrnTileInfo& info, const BandPlan& band, const BITMAPINFO* header,
               const BYTE* bits, Sampling sampling) {
  const TRect& tile = info.TileRect;
  const Drawn to{static_cast<int>(band.x.draw_start), static_cast<int>(band.y.draw_start),
                 static_cast<int>(band.x.draw_length), static_cast<int>(band.y.draw_length)};
  const int w = static_cast<int>(band.x.count);
  const int h = static_cast<int>(band.y.count);
  const bool reduced = band.x.factor != 1 || band.y.factor != 1;
  const bool covers_tile_exactly =
      to.x == tile.Left && to.y == tile.Top && to.width == info.TileWidth && to.height == info.TileHeight;
  const bool bitblt = sampling == Sampling::AtDestination
                          ? !reduced
                          : !reduced && covers_tile_exactly && w == info.TileWidth && h == info.TileHeight;

  TileClip clip(job.DC, tile, !covers_tile_exactly);
  if (!clip.ok()) return false;

  if (job.DdbActive == 0) {
    if (StretchDIBits(job.DC, to.x, to.y, to.width, to.height, 0, 0, w, h, bits, header, DIB_RGB_COLORS,
                      SRCCOPY) == h) {
      return true;
    }
    // The driver refused: this band and every later one of the job go through a DDB.
    job.DdbActive = -1;
    show_error(reduced ? "StretchDIBits failed! Trying StretchBlt" : "StretchDIBits failed! Trying BitBlt");
  }
  if (blit_ddb(job.DC, header, bits, to, w, h, bitblt)) return true;
  show_error(bitblt ? "BitBlt failed" : "StretchBlt failed");
  return false;
}

std::int32_t build_and_send(TPrnTileInfo& info, TPrnDibJob& job, Sampling sampling) {
  const TPrnDibImage& image = job.Image;
  BandPlan band;
  if (!plan_band(job, info, sampling, band)) return 0;

  BandBlocks blocks;
  blocks.header = PrnDibGlobalAlloc(static_cast<std::size_t>(image.HeaderSize));
  if (blocks.header == nullptr) return 0;
  std::memcpy(blocks.header, image.Header, static_cast<std::size_t>(image.HeaderSize));
  auto* header = static_cast<BITMAPINFOHEADER*>(blocks.header);
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = static_cast<LONG>(band.x.count);
  header->biHeight = static_cast<LONG>(band.y.count);
  header->biPlanes = 1;
  header->biSizeImage = static_cast<DWORD>(band.bytes);

  blocks.bits = PrnDibGlobalAlloc(static_cast<std::size_t>(band.bytes));
  if (blocks.bits == nullptr) return 0;
  auto* bits = static_cast<BYTE*>(blocks.bits);
  if (!build_rows(job, info, band, bits)) return 0;

  const bool printed =
      send_band(job, info, band, static_cast<const BITMAPINFO*>(blocks.header), bits, sampling);
  // The sleep follows every output attempt, printed or not.
  if (PrnDibSettings.SleepAfterBlt >= 0) Sleep(static_cast<DWORD>(PrnDibSettings.SleepAfterBlt));
  GdiFlush();
  blocks.release();

  if (!printed || !report_progress(job, info)) return 0;
  return -1;
}

std::int32_t run_builder(TPrnTileInfo* info, Sampling sampling, const char* fault_text) {
  if (info == nullptr || info->Job == nullptr) return 0;
  try {
    return build_and_send(*info, *static_cast<TPrnDibJob*>(info->Job), sampling);
  } catch (...) {
    // A fault in the builder or in the caller's progress callback: the band's blocks and the DC's
    // state are already released by their guards.
    show_error(fault_text);
    return 0;
  }
}

}  // namespace

std::int32_t PrnDibCustomFormTileCallbackFn(TPrnTileInfo* Info) {
  return run_builder(Info, Sampling::AtDestination, "PrnDibCustomFormTileCallbackFn Exception");
}

std::int32_t PrnDibCustomFormTileCallbackFn2(TPrnTileInfo* Info) {
  return run_builder(Info, Sampling::AtSource, "PrnDibCustomFormTileCallbackFn2 Exception");
}
