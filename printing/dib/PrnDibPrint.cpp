// The image printer's entry: checks, the private header copy, RLE expansion, band size, palette and the walk.
#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/gdi/gdi_guards.h"
#include "platform/kernel/global_block.h"
#include "printing/PrnDib.h"
#include "printing/bands/PrnBands.h"

namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The blocks of one print: the header copy, then the decoded rows, freed in reverse on every path.
struct PrintBlocks {
  kernel::GlobalBlock header;
  kernel::GlobalBlock decoded;
};

// The palette selected into the caller's DC for the walk: the one given, or one made from the image on a
// palette device. The previous palette goes back before a palette made here is deleted.
struct WalkPalette {
  gdi::OwnedObject<HPALETTE> created;
  gdi::SelectedPalette selected;
};

void select_palette(const TPrnDibJob& job, const void* header, HPALETTE given, BOOL force_background,
                    BOOL make_palette, WalkPalette& palette) {
  HPALETTE chosen = given;
  if (given != nullptr) {
    if (PrnDibIsPaletteDevice(job.DC) == 0) return;
  } else {
    if (make_palette == 0 || PrnDibIsPaletteDevice(job.DC) == 0) return;
    palette.created.reset(PrnDibCreatePalette(header));
    chosen = palette.created.get();
    if (chosen == nullptr) return;
  }
  palette.selected = gdi::SelectedPalette(job.DC, chosen, force_background);
  RealizePalette(job.DC);
}

// A stage's outcome: go on to the next stage, or end the print with this result.
constexpr std::int32_t kGoOn = 1;

// ---- Header: the private copy in the 40-byte form, with the image's sizes.
std::int32_t copy_header(const void* Header, PrintBlocks& blocks, TPrnDibImage& image) {
  image.HeaderSize = PrnDibGetHeaderSizes(Header, image.ColorCount, image.MaskCount, image.ImageSize,
                                          image.RowStride, image.TopDown);
  if (image.HeaderSize < 1 || image.ImageSize < 1 || image.RowStride < 1) return BAD_PARAMETER;

  blocks.header = kernel::GlobalBlock::adopt(PrnDibGlobalAlloc(static_cast<std::size_t>(image.HeaderSize)));
  if (!blocks.header.ok()) return MEMORY_ALLOC_FAILED;
  image.Header = static_cast<BITMAPINFOHEADER*>(blocks.header.get());

  if (PrnDibIsCoreHeader(Header) != 0) {
    if (PrnDibCoreToInfoHeader(Header, image.Header, image.ColorCount, image.ImageSize) == 0) {
      return MEMORY_READ_FAILED;
    }
    return kGoOn;
  }
  std::memcpy(image.Header, Header, static_cast<std::size_t>(image.HeaderSize));
  // The copy holds at most 2^bpp table entries; a larger biClrUsed must not send the GDI past it.
  if (image.Header->biClrUsed > static_cast<DWORD>(image.ColorCount)) {
    image.Header->biClrUsed = static_cast<DWORD>(image.ColorCount);
  }
  if (image.Header->biClrImportant > image.Header->biClrUsed) image.Header->biClrImportant = 0;
  return kGoOn;
}

struct Placement {
  std::int32_t dest_x, dest_y, dest_width, dest_height;
  std::int32_t source_x, source_y, source_width, source_height;
  TRect clip;
};

// ---- Geometry: the destination, what of it the clip leaves, and the source rectangle. In 64 bits, so
// that no sum that wraps can pass: a source rectangle outside the image or a destination edge beyond
// the 32-bit range is a bad parameter.
std::int32_t place(const Placement& p, TPrnDibJob& job) {
  const BITMAPINFOHEADER& header = *job.Image.Header;
  const std::int64_t image_width = header.biWidth;
  const std::int64_t image_height =
      header.biHeight < 0 ? -std::int64_t{header.biHeight} : std::int64_t{header.biHeight};
  const std::int64_t source_right = std::int64_t{p.source_x} + p.source_width;
  const std::int64_t source_bottom = std::int64_t{p.source_y} + p.source_height;
  const std::int64_t dest_right = std::int64_t{p.dest_x} + p.dest_width;
  const std::int64_t dest_bottom = std::int64_t{p.dest_y} + p.dest_height;
  if (image_width < source_right || image_height < source_bottom || dest_right > kInt32Max ||
      dest_bottom > kInt32Max) {
    return BAD_PARAMETER;
  }

  job.DestRect = TRect(p.dest_x, p.dest_y, static_cast<std::int32_t>(dest_right),
                       static_cast<std::int32_t>(dest_bottom));
  job.ClipRect = p.clip;
  job.PrintRect =
      TRect(std::max(job.DestRect.Left, p.clip.Left), std::max(job.DestRect.Top, p.clip.Top),
            std::min(job.DestRect.Right, p.clip.Right), std::min(job.DestRect.Bottom, p.clip.Bottom));
  if (job.DestRect.IsEmpty() || job.PrintRect.IsEmpty()) return 0;
  job.SourceRect = TRect(p.source_x, p.source_y, static_cast<std::int32_t>(source_right),
                         static_cast<std::int32_t>(source_bottom));
  job.InvScaleX = static_cast<double>(p.source_width) / p.dest_width;
  job.InvScaleY = static_cast<double>(p.source_height) / p.dest_height;
  return kGoOn;
}

// ---- Rows: the caller's, read in place, or an RLE stream expanded into a block of this call.
std::int32_t prepare_rows(const void* Header, const void* Bits, PrintBlocks& blocks, TPrnDibJob& job) {
  TPrnDibImage& image = job.Image;
  const DWORD compression = image.Header->biCompression;
  if (compression == BI_RLE8 || compression == BI_RLE4) {
    job.OwnsDecodedBits = -1;
    // Not zero-filled: each decoder sets every byte of the block, the pixels the stream skips white.
    blocks.decoded = kernel::GlobalBlock(GMEM_FIXED, static_cast<SIZE_T>(image.ImageSize));
    if (!blocks.decoded.ok()) return MEMORY_ALLOC_FAILED;
    image.Bits = static_cast<BYTE*>(blocks.decoded.get());
    if (PrnDibDecodeRle(Header, static_cast<const BYTE*>(Bits), &image) == 0) return MEMORY_READ_FAILED;
  } else {
    // The caller's rows are only ever read.
    image.Bits = static_cast<BYTE*>(const_cast<void*>(Bits));
  }
  PrnDibGetRowOrigin(image.Bits, image.ImageSize, image.RowStride, image.TopDown, image.FirstRow,
                     image.RowStep);
  if (image.FirstRow == nullptr || image.RowStep == 0) return BAD_PARAMETER;
  return kGoOn;
}

// ---- Walk: screen-sized bands through the chosen builder, with the palette selected meanwhile.
std::int32_t walk_bands(TPrnDibJob& job, const void* Header, HPALETTE Palette, BOOL ForceBackground,
                        BOOL MakePalette) {
  std::int32_t band_width = 0;
  std::int32_t band_height = 0;
  if (!prn_bands::band_size(job.DC, job.Image.Header->biBitCount, band_width, band_height)) {
    return USER_ABORT_OR_OTHER_ERROR;
  }
  WalkPalette palette;
  select_palette(job, Header, Palette, ForceBackground, MakePalette, palette);

  job.DdbActive = PrnDibSettings.UseDdb != 0 ? -1 : 0;
  const TPrnTileCallback builder =
      PrnDibSettings.WinStretch != 0 ? PrnDibCustomFormTileCallbackFn2 : PrnDibCustomFormTileCallbackFn;
  const BOOL finished = PrnDibWalkTiles(job.PrintRect, band_width, band_height, builder, &job, 0);
  return finished != 0 ? 1 : USER_ABORT_OR_OTHER_ERROR;
}

std::int32_t print_dib(HDC DC, const Placement& placement, const void* Header, const void* Bits,
                       HPALETTE Palette, BOOL ForceBackground, BOOL MakePalette, TPrnProgressFn Progress,
                       void* UserData) {
  if (PrnDibValidateHeader(Header) == 0 || Bits == nullptr || placement.source_x < 0 ||
      placement.source_y < 0 || placement.source_width < 1 || placement.source_height < 1 ||
      placement.dest_width < 1 || placement.dest_height < 1) {
    return BAD_PARAMETER;
  }
  // The band block and the fallback's bitmap, made by the first band that needs them and reused by
  // the rest; released after the walk, on every path.
  prn_bands::BandScratch scratch;
  TPrnDibJob job{};
  job.Scratch = &scratch;
  PrintBlocks blocks;
  if (const std::int32_t r = copy_header(Header, blocks, job.Image); r != kGoOn) return r;
  if (const std::int32_t r = place(placement, job); r != kGoOn) return r;
  if (const std::int32_t r = prepare_rows(Header, Bits, blocks, job); r != kGoOn) return r;
  job.DC = DC;
  job.Callback = Progress;
  job.UserData = UserData;
  return walk_bands(job, Header, Palette, ForceBackground, MakePalette);
}

}  // namespace

std::int32_t PrnDibPrint(HDC DC, std::int32_t DestX, std::int32_t DestY, std::int32_t DestWidth,
                         std::int32_t DestHeight, std::int32_t SourceX, std::int32_t SourceY,
                         std::int32_t SourceWidth, std::int32_t SourceHeight, const void* Header,
                         const void* Bits, HPALETTE Palette, BOOL ForceBackground, BOOL MakePalette,
                         TRect ClipRect, TPrnProgressFn Progress, void* UserData) {
  // The builders catch their own faults; anything else that escapes ends the print as "other error"
  // after the guards above have released the blocks and the palette.
  try {
    const Placement placement{DestX,   DestY,       DestWidth,    DestHeight, SourceX,
                              SourceY, SourceWidth, SourceHeight, ClipRect};
    return print_dib(DC, placement, Header, Bits, Palette, ForceBackground, MakePalette, Progress, UserData);
  } catch (...) {
    return USER_ABORT_OR_OTHER_ERROR;
  }
}
