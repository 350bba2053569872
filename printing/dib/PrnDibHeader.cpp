// The image printer's header analysis: validation, sizes, the core-to-info conversion and row origin.
#include <cstring>
#include <limits>

#include "printing/PrnDib.h"

namespace {

// Turns a caller's bitmap header, in the 12-byte core form or the 40-byte info form, into checked
// sizes and a row layout. The size field selects the form for both validation and the size
// calculation, and both refuse a header of another size. The converter takes the colour count and
// image size from that calculation and rewrites a core header in the info form. The row origin
// then turns image size, stride and direction into a first-row pointer and a signed step, so rows
// can be read top to bottom in either layout.
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Headers are read by copying: a caller's header may sit at any byte offset of its block.
DWORD size_field(const void* header) {
  DWORD size = 0;
  std::memcpy(&size, header, sizeof size);
  return size;
}

BITMAPINFOHEADER read_info(const void* header) {
  BITMAPINFOHEADER info;
  std::memcpy(&info, header, sizeof info);
  return info;
}

BITMAPCOREHEADER read_core(const void* header) {
  BITMAPCOREHEADER core;
  std::memcpy(&core, header, sizeof core);
  return core;
}

// Rounds a row up to a whole number of DWORDs: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
// DWORDs, 12 bytes.
std::int64_t stride_of(std::int64_t width, std::int64_t bits_per_pixel) {
  return (width * bits_per_pixel + 31) / 32 * 4;
}

// A table entry beyond 2^bpp can never be indexed, so such entries never count.
std::int64_t capped_color_count(std::int64_t count, int bits_per_pixel) {
  // Above 8 bits pixels hold colours rather than indices, so the count has no limit from the
  // depth.
  if (bits_per_pixel > 8) return count;
  const std::int64_t limit = std::int64_t{1} << bits_per_pixel;
  return count < limit ? count : limit;
}

bool valid_core(const BITMAPCOREHEADER& core) {
  const int bpp = core.bcBitCount;
  return core.bcWidth >= 1 && core.bcHeight >= 1 && core.bcPlanes == 1 &&
         (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24);
}

bool valid_info(const BITMAPINFOHEADER& info) {
  const int bpp = info.biBitCount;
  if (info.biWidth < 1 || info.biHeight == 0 || info.biPlanes != 1) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  // The codes run from BI_RGB (0) to BI_BITFIELDS (3), so one comparison keeps out the higher ones
  // such as BI_JPEG and BI_PNG.
  if (info.biCompression > BI_BITFIELDS) return false;
  if (info.biCompression == BI_RGB) return true;
  // Any form but BI_RGB must state its byte size and be stored bottom-up; a negative height passes
  // with BI_RGB alone.
  return info.biSizeImage != 0 && info.biHeight > 0;
}

}  // namespace

BOOL PrnDibIsCoreHeader(const void* Header) {
  return Header != nullptr && size_field(Header) == sizeof(BITMAPCOREHEADER) ? -1 : 0;
}

BOOL PrnDibValidateHeader(const void* Header) {
  if (Header == nullptr) return 0;
  // Only the four size bytes are read before the form is known, so a 12-byte core header is not
  // read as 40 bytes.
  switch (size_field(Header)) {
    case sizeof(BITMAPCOREHEADER):
      return valid_core(read_core(Header)) ? -1 : 0;
    case sizeof(BITMAPINFOHEADER):
      return valid_info(read_info(Header)) ? -1 : 0;
    default:
      return 0;
  }
}

std::int32_t PrnDibGetHeaderSizes(const void* Header, std::int32_t& ColorCount, std::int32_t& MaskCount,
                                  std::int32_t& ImageSize, std::int32_t& RowStride, BOOL& TopDown) {
  ColorCount = 0;
  MaskCount = 0;
  ImageSize = 0;
  RowStride = 0;
  TopDown = 0;
  if (Header == nullptr) return 0;

  // Everything in 64 bits: width x bits, stride x height and the table length can all pass 2^31, and
  // a size that does not fit the 32-bit fields is refused rather than wrapped.
  std::int64_t colors = 0;
  std::int64_t masks = 0;
  std::int64_t stride = 0;
  std::int64_t height = 0;
  bool top_down = false;
  switch (size_field(Header)) {
    case sizeof(BITMAPCOREHEADER): {
      const BITMAPCOREHEADER core = read_core(Header);
      const int bpp = core.bcBitCount;
      // A core header has no used-colour field: the depth alone fixes the table's length.
      colors = bpp == 1 ? 2 : bpp == 4 ? 16 : bpp == 8 ? 256 : 0;
      stride = stride_of(core.bcWidth, bpp);
      height = core.bcHeight;
      break;
    }
    case sizeof(BITMAPINFOHEADER): {
      const BITMAPINFOHEADER info = read_info(Header);
      const int bpp = info.biBitCount;
      switch (bpp) {
        case 1:
        case 4:
        case 8:
          // A biClrUsed of 0 stands for the full table, 256 entries at 8 bits.
          colors = info.biClrUsed != 0 ? std::int64_t{info.biClrUsed} : std::int64_t{1} << bpp;
          colors = capped_color_count(colors, bpp);
          break;
        case 16:
        case 32:
          masks = info.biCompression == BI_BITFIELDS ? 3 : 0;
          colors = info.biClrUsed;
          break;
        case 24:
          colors = info.biClrUsed;
          break;
        default:
          break;
      }
      // A negative width would give a negative stride, which the upper-limit checks below would
      // let through.
      if (info.biWidth < 0) return 0;
      stride = stride_of(info.biWidth, bpp);
      // Widened before the negation, because -2^31 has no positive 32-bit counterpart.
      height = info.biHeight < 0 ? -std::int64_t{info.biHeight} : std::int64_t{info.biHeight};
      top_down = info.biHeight < 0;
      break;
    }
    default:
      return 0;
  }

  // Stride first: with both factors below 2^31 the image size cannot overflow 64 bits.
  if (stride > kInt32Max) return 0;
  const std::int64_t image_size = stride * height;
  // The size is that of the 40-byte form even for a core header: 8 bits without masks and with 256
  // colours gives 40 + 0 + 1024 = 1064.
  const std::int64_t block_size = 40 + 4 * masks + 4 * colors;
  if (image_size > kInt32Max || block_size > kInt32Max) return 0;

  // The results are written only after the last check, so a refused header leaves all of them
  // zero.
  ColorCount = static_cast<std::int32_t>(colors);
  MaskCount = static_cast<std::int32_t>(masks);
  ImageSize = static_cast<std::int32_t>(image_size);
  RowStride = static_cast<std::int32_t>(stride);
  TopDown = top_down ? -1 : 0;
  return static_cast<std::int32_t>(block_size);
}

// Dest must hold 40 + 4 * ColorCount bytes. The form of CoreHeader is not tested here, so the
// caller does that first with PrnDibIsCoreHeader.
BOOL PrnDibCoreToInfoHeader(const void* CoreHeader, void* Dest, std::int32_t ColorCount,
                            std::int32_t ImageSize) {
  if (CoreHeader == nullptr || Dest == nullptr || ColorCount < 0) return 0;
  const BITMAPCOREHEADER core = read_core(CoreHeader);
  BITMAPINFOHEADER info{};
  info.biSize = sizeof(BITMAPINFOHEADER);
  info.biWidth = core.bcWidth;
  info.biHeight = core.bcHeight;
  info.biPlanes = 1;
  info.biBitCount = core.bcBitCount;
  info.biCompression = BI_RGB;
  info.biSizeImage = static_cast<DWORD>(ImageSize);
  info.biClrUsed = static_cast<DWORD>(ColorCount);
  info.biClrImportant = static_cast<DWORD>(ColorCount);
  auto* out = static_cast<BYTE*>(Dest);
  std::memcpy(out, &info, sizeof info);

  const auto* triples = static_cast<const BYTE*>(CoreHeader) + sizeof(BITMAPCOREHEADER);
  for (std::int32_t i = 0; i < ColorCount; ++i) {
    // Triples and RGBQUAD share the order blue, green, red; only the reserved byte is added. Entry
    // 2 moves from table byte 6 to byte 8.
    const RGBQUAD quad{triples[3 * i], triples[3 * i + 1], triples[3 * i + 2], 0};
    std::memcpy(out + sizeof info + 4 * static_cast<std::size_t>(i), &quad, sizeof quad);
  }
  return -1;
}

void PrnDibGetRowOrigin(BYTE* Bits, std::int32_t ImageSize, std::int32_t RowStride, BOOL TopDown,
                        BYTE*& FirstRow, std::int32_t& RowStep) {
  if (TopDown != 0) {
    FirstRow = Bits;
    RowStep = RowStride;
    return;
  }
  // The top row of a bottom-up image is stored last: with 5000 bytes and a stride of 100 it starts
  // at 4900 and the step is -100. Null bits stay null, which the printing code tests for.
  FirstRow = Bits == nullptr ? nullptr : Bits + (static_cast<std::ptrdiff_t>(ImageSize) - RowStride);
  RowStep = -RowStride;
}
