// The image printer's band builders: resample one tile into a band DIB and send it with StretchDIBits or a
// DDB.
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/gdi/dib/row_gather.h"
#include "platform/kernel/global_block.h"
#include "printing/PrnDib.h"
#include "printing/bands/PrnBands.h"

namespace {

constexpr const char* kCaption = "TVantorellImagePrinter";
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Progress is reported after band rows 0, 64, 128, ... and after each band.
constexpr std::int32_t kProgressRowInterval = 64;

using prn_bands::BandAxis;
using prn_bands::Sampling;

prn_bands::BandDevice device_of(const TPrnDibJob& job) {
  return prn_bands::BandDevice{job.DC, &PrnDibSettings, kCaption, true, job.Scratch};
}

struct BandPlan {
  BandAxis x;
  BandAxis y;
  std::int64_t stride = 0;
  std::int64_t bytes = 0;
};

bool plan_band(const TPrnDibJob& job, const TPrnTileInfo& info, Sampling sampling, BandPlan& band) {
  const TPrnDibSettings& s = PrnDibSettings;
  const TRect& d = job.DestRect;
  const TRect& src = job.SourceRect;
  if (!prn_bands::plan_axis(std::int64_t{info.TileRect.Left} - d.Left,
                            std::int64_t{info.TileRect.Right} - d.Left, std::int64_t{d.Right} - d.Left,
                            std::int64_t{src.Right} - src.Left, s.ReductionX, sampling, band.x) ||
      !prn_bands::plan_axis(std::int64_t{info.TileRect.Top} - d.Top,
                            std::int64_t{info.TileRect.Bottom} - d.Top, std::int64_t{d.Bottom} - d.Top,
                            std::int64_t{src.Bottom} - src.Top, s.ReductionY, sampling, band.y)) {
    return false;
  }
  band.stride = prn_bands::dib_stride(band.x.count(), job.Image.Header->biBitCount);
  band.bytes = band.stride * band.y.count();
  // The band must be describable by a 32-bit header.
  return band.bytes <= kInt32Max;
}

// The band's two blocks, released bits first on every path.
struct BandBlocks {
  kernel::GlobalBlock header;
  kernel::GlobalBlock bits;
};

// Copies the sampled pixels of one source row into a band row and clears the rest of the row, padding
// included: the band block is not zeroed beforehand. Whole-byte pixels go through the band's gather
// plan, which starts loading `next`, the source row copied after this one (or null).
// 1- and 4-bit pixels are merged into their bytes here.
void copy_pixels(const BYTE* src, const BYTE* next, BYTE* dst, std::int64_t stride,
                 const std::vector<std::int64_t>& columns, const gdi::RowGather& gather, int bpp) {
  const std::size_t w = columns.size();
  const std::size_t used = (w * static_cast<std::size_t>(bpp) + 7) / 8;
  if (bpp >= 8) {
    std::memset(dst + used, 0, static_cast<std::size_t>(stride) - used);
    gather.gather(src, dst, next);
    return;
  }
  std::memset(dst, 0, static_cast<std::size_t>(stride));
  if (bpp == 1) {
    for (std::size_t j = 0; j < w; ++j) {
      const std::int64_t s = columns[j];
      if ((src[s / 8] >> (7 - s % 8)) & 1) dst[j / 8] |= static_cast<BYTE>(0x80 >> (j % 8));
    }
    return;
  }
  for (std::size_t j = 0; j < w; ++j) {
    const std::int64_t s = columns[j];
    const BYTE nibble = s % 2 == 0 ? src[s / 2] >> 4 : src[s / 2] & 0x0F;
    dst[j / 2] |= j % 2 == 0 ? static_cast<BYTE>(nibble << 4) : nibble;
  }
}

bool report_progress(const TPrnDibJob& job, const TPrnTileInfo& info) {
  return job.Callback == nullptr || job.Callback(info.TileNumber, info.TileCount, job.UserData) != 0;
}

// Fills the band's rows top to bottom (band row 0 is stored last). False when the progress callback
// asked to stop.
bool build_rows(const TPrnDibJob& job, const TPrnTileInfo& info, const BandPlan& band, BYTE* bits) {
  const TPrnDibImage& image = job.Image;
  const std::int64_t left = job.SourceRect.Left + band.x.first;
  std::vector<std::int64_t> columns(band.x.samples.size());
  for (std::size_t j = 0; j < columns.size(); ++j) columns[j] = left + band.x.samples[j];
  // The columns are the same for every row of the band: the gather is planned once for them.
  const int bpp = image.Header->biBitCount;
  const gdi::RowGather gather =
      bpp >= 8 ? gdi::RowGather(columns, bpp / 8, image.RowStride) : gdi::RowGather();

  const std::int64_t h = band.y.count();
  const std::int64_t top = job.SourceRect.Top + band.y.first;
  std::int64_t previous = -1;
  for (std::int64_t i = 0; i < h; ++i) {
    BYTE* dst = bits + (h - 1 - i) * band.stride;
    const std::int64_t row = top + band.y.samples[static_cast<std::size_t>(i)];
    if (row == previous) {
      std::memcpy(dst, dst + band.stride, static_cast<std::size_t>(band.stride));  // band row i - 1
    } else {
      // The band's next row that takes another source row.
      std::size_t next = static_cast<std::size_t>(i) + 1;
      while (next < band.y.samples.size() && top + band.y.samples[next] == row) ++next;
      const BYTE* next_src = next < band.y.samples.size()
                                 ? image.FirstRow + (top + band.y.samples[next]) * image.RowStep
                                 : nullptr;
      copy_pixels(image.FirstRow + row * image.RowStep, next_src, dst, band.stride, columns, gather, bpp);
      previous = row;
    }
    if (i % kProgressRowInterval == 0 && !report_progress(job, info)) return false;
  }
  return true;
}

std::int32_t build_and_send(TPrnTileInfo& info, TPrnDibJob& job, Sampling sampling) {
  const TPrnDibImage& image = job.Image;
  BandPlan band;
  if (!plan_band(job, info, sampling, band)) return 0;

  BandBlocks blocks;
  blocks.header = kernel::GlobalBlock::adopt(PrnDibGlobalAlloc(static_cast<std::size_t>(image.HeaderSize)));
  if (!blocks.header.ok()) return 0;
  std::memcpy(blocks.header.get(), image.Header, static_cast<std::size_t>(image.HeaderSize));
  auto* header = static_cast<BITMAPINFOHEADER*>(blocks.header.get());
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = band.x.count();
  header->biHeight = band.y.count();
  header->biPlanes = 1;
  header->biSizeImage = static_cast<DWORD>(band.bytes);

  BYTE* bits = nullptr;
  if (job.Scratch != nullptr) {
    bits = static_cast<BYTE*>(job.Scratch->band_block(band.bytes));
  } else {
    blocks.bits = kernel::GlobalBlock::adopt(PrnDibGlobalAlloc(static_cast<std::size_t>(band.bytes)));
    bits = static_cast<BYTE*>(blocks.bits.get());
  }
  if (bits == nullptr) return 0;
  if (!build_rows(job, info, band, bits)) return 0;

  const TRect& d = job.DestRect;
  prn_bands::BandOutput out;
  out.header = static_cast<const BITMAPINFO*>(blocks.header.get());
  out.bits = bits;
  out.width = band.x.count();
  out.height = band.y.count();
  out.x = d.Left + band.x.draw_start;
  out.y = d.Top + band.y.draw_start;
  out.draw_width = band.x.draw_end - band.x.draw_start;
  out.draw_height = band.y.draw_end - band.y.draw_start;
  out.bitblt = sampling == Sampling::AtDestination && band.x.factor == 1 && band.y.factor == 1;
  const bool printed = prn_bands::send_band(device_of(job), out, info.TileRect, job.DdbActive);
  blocks.bits.reset();
  blocks.header.reset();

  if (!printed || !report_progress(job, info)) return 0;
  return -1;
}

std::int32_t run_builder(TPrnTileInfo* info, Sampling sampling, const char* fault_text) {
  if (info == nullptr || info->Job == nullptr) return 0;
  auto& job = *static_cast<TPrnDibJob*>(info->Job);
  try {
    return build_and_send(*info, job, sampling);
  } catch (...) {
    // A fault in the builder or in the caller's progress callback: the band's blocks and the DC's
    // state are already released by their guards.
    prn_bands::show_error(device_of(job), fault_text);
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
