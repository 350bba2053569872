// The BMP reader: a file header, the packed DIB header block and the bits block, checked before allocation.
#include <cstring>
#include <limits>

#include "platform/kernel/global_block.h"
#include "printing/PrnUtils.h"

namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr WORD kBitmapMagic = 0x4D42;  // "BM"

// Frees whatever the reader holds unless the read succeeds and hands it over.
struct ReadBlocks {
  kernel::GlobalBlock header;
  kernel::GlobalBlock bits;
};

struct ImageGeometry {
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::int64_t image_size = 0;
};

std::int64_t stride_of(std::int64_t width, std::int64_t bits_per_pixel) {
  return (width * bits_per_pixel + 31) / 32 * 4;
}

// Interprets the header block; false when it is of an unknown kind or shorter than the header, masks
// and colour table it declares (the engine reads all of them from the block).
bool interpret_header(const BYTE* block, std::int64_t length, ImageGeometry& g) {
  DWORD size = 0;
  if (length < static_cast<std::int64_t>(sizeof size)) return false;
  std::memcpy(&size, block, sizeof size);

  if (size == sizeof(BITMAPCOREHEADER)) {
    if (length < static_cast<std::int64_t>(sizeof(BITMAPCOREHEADER))) return false;
    BITMAPCOREHEADER core;
    std::memcpy(&core, block, sizeof core);
    const int bpp = core.bcBitCount;
    const std::int64_t colors = bpp == 1 ? 2 : bpp == 4 ? 16 : bpp == 8 ? 256 : 0;
    if (length < static_cast<std::int64_t>(sizeof core) + 3 * colors) return false;
    g.width = core.bcWidth;
    g.height = core.bcHeight;
    g.image_size = g.height * stride_of(g.width, bpp);
    return true;
  }

  if (size == sizeof(BITMAPINFOHEADER)) {
    if (length < static_cast<std::int64_t>(sizeof(BITMAPINFOHEADER))) return false;
    BITMAPINFOHEADER info;
    std::memcpy(&info, block, sizeof info);
    const int bpp = info.biBitCount;
    std::int64_t colors = info.biClrUsed;
    std::int64_t masks = 0;
    if (bpp == 1 || bpp == 4 || bpp == 8) {
      const std::int64_t limit = std::int64_t{1} << bpp;
      if (colors == 0 || colors > limit) colors = limit;
    } else if ((bpp == 16 || bpp == 32) && info.biCompression == BI_BITFIELDS) {
      masks = 3;
    }
    if (length < static_cast<std::int64_t>(sizeof info) + 4 * masks + 4 * colors) return false;
    g.width = info.biWidth;
    g.height = info.biHeight < 0 ? -std::int64_t{info.biHeight} : std::int64_t{info.biHeight};
    const bool rle = info.biCompression == BI_RLE8 || info.biCompression == BI_RLE4;
    // An uncompressed image is read for exactly the rows the engine prints, whatever biSizeImage
    // says; biSizeImage is the length only of an RLE stream.
    if (rle && info.biSizeImage != 0) {
      g.image_size = info.biSizeImage;
    } else {
      // A stride past the 32-bit range is refused below; testing it before the product keeps the
      // product itself inside 64 bits for any header.
      const std::int64_t stride = g.width < 0 ? 0 : stride_of(g.width, bpp);
      g.image_size = stride > kInt32Max ? kInt32Max + 1 : g.height * stride;
    }
    return true;
  }
  return false;
}

bool read_dib(TStream& stream, ReadBlocks& blocks, std::int32_t& width, std::int32_t& height) {
  const std::int64_t remaining = stream.Size() - stream.Position();

  BITMAPFILEHEADER file{};
  stream.ReadBuffer(&file, sizeof file);
  if (file.bfType != kBitmapMagic || file.bfOffBits < 15 || std::int64_t{file.bfOffBits} >= remaining)
    return false;

  const std::int64_t header_length = std::int64_t{file.bfOffBits} - static_cast<std::int64_t>(sizeof file);
  blocks.header = kernel::GlobalBlock::adopt(PrnGlobalAlloc(static_cast<std::size_t>(header_length)));
  if (!blocks.header.ok()) return false;
  stream.ReadBuffer(blocks.header.get(), header_length);

  ImageGeometry g;
  if (!interpret_header(static_cast<const BYTE*>(blocks.header.get()), header_length, g)) return false;
  if (g.width < 1 || g.height < 1 || g.image_size < 32) return false;
  if (g.width > kInt32Max || g.height > kInt32Max || g.image_size > kInt32Max) return false;
  // A lying header must not make us allocate more than the stream can deliver.
  if (g.image_size > remaining - std::int64_t{file.bfOffBits}) return false;

  blocks.bits = kernel::GlobalBlock::adopt(PrnGlobalAlloc(static_cast<std::size_t>(g.image_size)));
  if (!blocks.bits.ok()) return false;
  stream.ReadBuffer(blocks.bits.get(), g.image_size);

  width = static_cast<std::int32_t>(g.width);
  height = static_cast<std::int32_t>(g.height);
  return true;
}

}  // namespace

BOOL PrnReadDibFromStream(TStream* Stream, void*& Header, void*& Bits, std::int32_t& Width,
                          std::int32_t& Height) {
  Header = nullptr;
  Bits = nullptr;
  Width = 0;
  Height = 0;
  if (Stream == nullptr) return 0;

  ReadBlocks blocks;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool ok = false;
  try {
    ok = read_dib(*Stream, blocks, width, height);
  } catch (...) {
    ok = false;
  }
  if (!ok) return 0;

  Header = blocks.header.release();
  Bits = blocks.bits.release();
  Width = width;
  Height = height;
  return -1;
}

BOOL PrnLoadDibFromFile(const String& FileName, void*& Header, void*& Bits, std::int32_t& Width,
                        std::int32_t& Height) {
  Header = nullptr;
  Bits = nullptr;
  Width = 0;
  Height = 0;
  try {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    return PrnReadDibFromStream(&stream, Header, Bits, Width, Height);
  } catch (...) {
    return 0;
  }
}
