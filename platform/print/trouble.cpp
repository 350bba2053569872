// The misprints of troublesome drivers: the byte size that triggers them and the garbled bitmap.
#include "platform/print/trouble.h"

#include <algorithm>
#include <cstring>

namespace print {
namespace {

std::size_t dib_stride(const gdi::DibView& view) {
  return (static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.bits_per_pixel) + 31) / 32 * 4;
}

}  // namespace

std::size_t bitmap_bytes(const gdi::DibView& view) {
  if (view.width <= 0 || view.height <= 0) return 0;
  return dib_stride(view) * static_cast<std::size_t>(view.height);
}

GarbledBitmap::GarbledBitmap(const gdi::DibView& source, std::size_t limit) : m_view(source) {
  const std::size_t stride = dib_stride(source);
  const std::size_t height = static_cast<std::size_t>(std::max(source.height, 0));
  m_bits.resize(stride * height);
  if (stride == 0 || height == 0) return;
  // Rows arrive in display order; those beyond the buffer repeat what it held.
  const std::size_t rows_held = std::max<std::size_t>(1, limit / stride);
  for (std::size_t r = 0; r < height; ++r) {
    const std::size_t from = r % rows_held;
    const std::size_t shift = (r / rows_held) * 4 % stride;
    const std::uint8_t* src = source.top_row + static_cast<std::ptrdiff_t>(from) * source.row_step;
    std::uint8_t* dst = m_bits.data() + r * stride;
    // Rotate right by `shift` bytes.
    std::memcpy(dst + shift, src, stride - shift);
    std::memcpy(dst, src + (stride - shift), shift);
  }
  m_view.top_row = m_bits.data();
  m_view.row_step = static_cast<std::ptrdiff_t>(stride);
}

}  // namespace print
