// The image printer's entry: checks, the private header copy, RLE expansion, band size, palette and the walk.
#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/user/draw.h"
#include "printing/PrnDib.h"

namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Drivers without banding support are handed bands of at most this many bytes.
constexpr std::int64_t kNonBandingBandBytes = 65503;

// The blocks of one print, freed on every path: the decoded rows first, then the header block.
struct PrintBlocks {
  void* header = nullptr;
  void* decoded = nullptr;
  ~PrintBlocks() {
    PrnDibGlobalFree(decoded);
    PrnDibGlobalFree(header);
  }
};

// A palette selected into the caller's DC for the walk: the previous one goes back, a palette this
// call created is deleted afterwards. Declared after PrintBlocks, so it is undone before they are freed.
struct SelectedPalette {
  HDC dc = nullptr;
  HPALETTE previous = nullptr;
  HPALETTE created = nullptr;
  bool selected = false;
  ~SelectedPalette() {
    if (selected) SelectPalette(dc, previous, FALSE);
    if (created != nullptr) DeleteObject(created);
  }
};

// The screen's size sets the band size: a band never covers more than a screen of the destination.
bool band_size(HDC dc, int bits_per_pixel, std::int32_t& width, std::int32_t& height) {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return false;
  width = GetDeviceCaps(screen, HORZRES);
  height = GetDeviceCaps(screen, VERTRES);
  ReleaseDC(nullptr, screen);
  if (width < 1) return false;
  if ((GetDeviceCaps(dc, RASTERCAPS) & RC_BANDING) == 0) {
    const std::int64_t row_bytes = (std::int64_t{bits_per_pixel} * width + 31) / 32 * 4;
    if (row_bytes < 1) return false;
    height = static_cast<std::int32_t>(kNonBandingBandBytes / row_bytes);
  }
  return true;
}

void select_palette(const TPrnDibJob& job, const void* header, HPALETTE given, BOOL force_background,
                    BOOL make_palette, SelectedPalette& selection) {
  HPALETTE palette = given;
  if (given != nullptr) {
    if (PrnDibIsPaletteDevice(job.DC) == 0) return;
  } else {
    if (make_palette == 0 || PrnDibIsPaletteDevice(job.DC) == 0) return;
    palette = PrnDibCreatePalette(header);
    if (palette == nullptr) return;
    selection.created = palette;
  }
  selection.dc = job.DC;
  selection.previous = SelectPalette(job.DC, palette, force_background);
  selection.selected = true;
  RealizePalette(job.DC);
}

std::int32_t print_dib(HDC DC, std::int32_t DestX, std::int32_t DestY, std::int32_t DestWidth,
                       std::int32_t DestHeight, std::int32_t SourceX, std::int32_t SourceY,
                       std::int32_t SourceWidth, std::int32_t SourceHeight, const void* Header,
                       const void* Bits, HPALETTE Palette, BOOL ForceBackground, BOOL MakePalette,
                       TRect ClipRect, TPrnProgressFn Progress, void* UserData) {
  if (PrnDibValidateHeader(Header) == 0 || Bits == nullptr || SourceX < 0 || SourceY < 0 || SourceWidth < 1 ||
      SourceHeight < 1 || DestWidth < 1 || DestHeight < 1) {
    return BAD_PARAMETER;
  }

  TPrnDibJob job{};
  TPrnDibImage& image = job.Image;
  image.HeaderSize = PrnDibGetHeaderSizes(Header, image.ColorCount, image.MaskCount, image.ImageSize,
                                          image.RowStride, image.TopDown);
  if (image.HeaderSize < 1 || image.ImageSize < 1 || image.RowStride < 1) return BAD_PARAMETER;

  PrintBlocks blocks;
  blocks.header = PrnDibGlobalAlloc(static_cast<std::size_t>(image.HeaderSize));
  if (blocks.header == nullptr) return MEMORY_ALLOC_FAILED;
  image.Header = static_cast<BITMAPINFOHEADER*>(blocks.header);

  if (PrnDibIsCoreHeader(Header) != 0) {
    if (PrnDibCoreToInfoHeader(Header, image.Header, image.ColorCount, image.ImageSize) == 0) {
      return MEMORY_READ_FAILED;
    }
  } else {
    std::memcpy(image.Header, Header, static_cast<std::size_t>(image.HeaderSize));
    // The copy holds at most 2^bpp table entries; a larger biClrUsed must not send the GDI past it.
    if (image.Header->biClrUsed > static_cast<DWORD>(image.ColorCount)) {
      image.Header->biClrUsed = static_cast<DWORD>(image.ColorCount);
    }
    if (image.Header->biClrImportant > image.Header->biClrUsed) image.Header->biClrImportant = 0;
  }

  // In 64 bits, so that no sum that wraps can pass: a source rectangle outside the image or a
  // destination edge beyond the 32-bit range is a bad parameter.
  const std::int64_t image_width = image.Header->biWidth;
  const std::int64_t image_height = image.Header->biHeight < 0 ? -std::int64_t{image.Header->biHeight}
                                                               : std::int64_t{image.Header->biHeight};
  const std::int64_t source_right = std::int64_t{SourceX} + SourceWidth;
  const std::int64_t source_bottom = std::int64_t{SourceY} + SourceHeight;
  const std::int64_t dest_right = std::int64_t{DestX} + DestWidth;
  const std::int64_t dest_bottom = std::int64_t{DestY} + DestHeight;
  if (image_width < source_right || image_height < source_bottom || dest_right > kInt32Max ||
      dest_bottom > kInt32Max) {
    return BAD_PARAMETER;
  }

  job.DestRect =
      TRect(DestX, DestY, static_cast<std::int32_t>(dest_right), static_cast<std::int32_t>(dest_bottom));
  job.ClipRect = ClipRect;
  job.PrintRect =
      TRect(std::max(job.DestRect.Left, ClipRect.Left), std::max(job.DestRect.Top, ClipRect.Top),
            std::min(job.DestRect.Right, ClipRect.Right), std::min(job.DestRect.Bottom, ClipRect.Bottom));
  if (job.DestRect.IsEmpty() || job.PrintRect.IsEmpty()) return 0;
  job.SourceRect = TRect(SourceX, SourceY, static_cast<std::int32_t>(source_right),
                         static_cast<std::int32_t>(source_bottom));

  const DWORD compression = image.Header->biCompression;
  if (compression == BI_RLE8 || compression == BI_RLE4) {
    job.OwnsDecodedBits = -1;
    blocks.decoded = PrnDibGlobalAlloc(static_cast<std::size_t>(image.ImageSize));
    if (blocks.decoded == nullptr) return MEMORY_ALLOC_FAILED;
    image.Bits = static_cast<BYTE*>(blocks.decoded);
    if (PrnDibDecodeRle(Header, static_cast<const BYTE*>(Bits), &image) == 0) return MEMORY_READ_FAILED;
  } else {
    // The caller's rows are only ever read.
    image.Bits = static_cast<BYTE*>(const_cast<void*>(Bits));
  }

  PrnDibGetRowOrigin(image.Bits, image.ImageSize, image.RowStride, image.TopDown, image.FirstRow,
                     image.RowStep);
  if (image.FirstRow == nullptr || image.RowStep == 0) return BAD_PARAMETER;

  job.DC = DC;
  job.InvScaleX = static_cast<double>(SourceWidth) / DestWidth;
  job.InvScaleY = static_cast<double>(SourceHeight) / DestHeight;
  job.Callback = Progress;
  job.UserData = UserData;

  std::int32_t band_width = 0;
  std::int32_t band_height = 0;
  if (!band_size(DC, image.Header->biBitCount, band_width, band_height)) return USER_ABORT_OR_OTHER_ERROR;

  SelectedPalette palette;
  select_palette(job, Header, Palette, ForceBackground, MakePalette, palette);

  job.DdbActive = PrnDibSettings.UseDdb != 0 ? -1 : 0;
  const TPrnTileCallback builder =
      PrnDibSettings.WinStretch != 0 ? PrnDibCustomFormTileCallbackFn2 : PrnDibCustomFormTileCallbackFn;
  const BOOL finished = PrnDibWalkTiles(job.PrintRect, band_width, band_height, builder, &job, 0);
  return finished != 0 ? 1 : USER_ABORT_OR_OTHER_ERROR;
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
    return print_dib(DC, DestX, DestY, DestWidth, DestHeight, SourceX, SourceY, SourceWidth, SourceHeight,
                     Header, Bits, Palette, ForceBackground, MakePalette, ClipRect, Progress, UserData);
  } catch (...) {
    return USER_ABORT_OR_OTHER_ERROR;
  }
}
