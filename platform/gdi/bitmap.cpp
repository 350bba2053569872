// Bitmap objects: allocation with checked sizes, and the stock monochrome bitmap.
#include "platform/gdi/bitmap.h"

#include <cstring>
#include <limits>
#include <new>

#include "platform/kernel/winbase.h"

namespace gdi {

namespace {

// Larger bitmaps are refused rather than attempted: nothing the system draws comes near this, and it
// keeps every byte offset well inside ptrdiff_t.
constexpr std::int64_t kMaxBitmapBytes = std::int64_t{1} << 31;

}  // namespace

std::shared_ptr<Bitmap> Bitmap::create(int width, int height, const PixelFormat& format, BitmapKind kind,
                                       RowOrder order, std::optional<BYTE> fill) {
  if (width <= 0 || height <= 0) return nullptr;
  const std::int64_t stride = dib_stride(width, format.bits_per_pixel());
  if (stride <= 0) return nullptr;
  const std::int64_t bytes = stride * height;
  if (bytes / height != stride || bytes > kMaxBitmapBytes) return nullptr;
  std::shared_ptr<Bitmap> bmp(new (std::nothrow) Bitmap());
  if (!bmp) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  try {
    // Allocated without being cleared and filled once: a page made white is not zeroed first.
    bmp->m_bits = std::make_unique_for_overwrite<BYTE[]>(static_cast<std::size_t>(bytes));
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  bmp->m_size = static_cast<std::size_t>(bytes);
  if (fill) std::memset(bmp->m_bits.get(), *fill, bmp->m_size);
  bmp->m_format = format;
  bmp->m_kind = kind;
  bmp->m_order = order;
  bmp->m_stride = static_cast<std::ptrdiff_t>(stride);
  Surface& s = bmp->m_surface;
  s.width = width;
  s.height = height;
  s.format = &bmp->m_format;
  if (order == RowOrder::TopDown) {
    s.top_row = bmp->m_bits.get();
    s.row_step = bmp->m_stride;
  } else {
    s.top_row = bmp->m_bits.get() + (height - 1) * bmp->m_stride;
    s.row_step = -bmp->m_stride;
  }
  return bmp;
}

BITMAPINFOHEADER Bitmap::info_header() const {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width();
  h.biHeight = m_order == RowOrder::TopDown ? -height() : height();
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits_per_pixel());
  h.biCompression = m_format.compression();
  h.biSizeImage = static_cast<DWORD>(m_size);
  h.biClrUsed = m_format.indexed() ? static_cast<DWORD>(m_format.colors().size()) : 0;
  return h;
}

PixelFormat mono_ddb_format() {
  const Rgb bw[2] = {0x000000, 0xFFFFFF};
  PixelFormat f;
  PixelFormat::make(1, BI_RGB, nullptr, bw, f);
  f.mono_ddb = true;
  return f;
}

std::shared_ptr<Bitmap> default_bitmap() {
  static std::shared_ptr<Bitmap> stock = [] {
    auto bmp = Bitmap::create(1, 1, mono_ddb_format(), BitmapKind::DeviceDependent, RowOrder::TopDown);
    handles().add(bmp, true);
    return bmp;
  }();
  return stock;
}

}  // namespace gdi
