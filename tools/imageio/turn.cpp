// Turns a packed DIB a quarter anticlockwise, keeping its format: the picture's top edge becomes its
// left edge, as landscape printing lays a picture on a portrait page.
#include <utility>

#include "tools/imageio/image_decode.h"

namespace imageio {
namespace {

std::int64_t stride_of(std::int64_t width, int bpp) { return (width * bpp + 31) / 32 * 4; }

/// The stored value of pixel (x, y), y counted from the top of a bottom-up DIB: an index, or the
/// three bytes of a 24-bit pixel.
std::uint32_t read(const std::uint8_t* bits, std::int64_t stride, std::int64_t height, int bpp,
                   std::int64_t x, std::int64_t y) {
  const std::uint8_t* row = bits + (height - 1 - y) * stride;
  if (bpp == 24) return row[x * 3] | row[x * 3 + 1] << 8 | std::uint32_t{row[x * 3 + 2]} << 16;
  const int per_byte = 8 / bpp;
  const int shift = 8 - bpp * (1 + static_cast<int>(x % per_byte));
  return (row[x / per_byte] >> shift) & ((1u << bpp) - 1);
}

void write(std::uint8_t* bits, std::int64_t stride, std::int64_t height, int bpp, std::int64_t x,
           std::int64_t y, std::uint32_t value) {
  std::uint8_t* row = bits + (height - 1 - y) * stride;
  if (bpp == 24) {
    row[x * 3] = static_cast<std::uint8_t>(value);
    row[x * 3 + 1] = static_cast<std::uint8_t>(value >> 8);
    row[x * 3 + 2] = static_cast<std::uint8_t>(value >> 16);
    return;
  }
  const int per_byte = 8 / bpp;
  const int shift = 8 - bpp * (1 + static_cast<int>(x % per_byte));
  row[x / per_byte] |= static_cast<std::uint8_t>(value << shift);
}

void put_le32(std::vector<std::uint8_t>& header, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    header[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

void turn_anticlockwise(PackedDib& dib) {
  const std::int64_t w = dib.width, h = dib.height;
  const int bpp = dib.bits_per_pixel;
  const std::int64_t old_stride = stride_of(w, bpp), new_stride = stride_of(h, bpp);
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(new_stride * w), 0);
  // New pixel (nx, ny) shows old pixel (w - 1 - ny, nx).
  for (std::int64_t ny = 0; ny < w; ++ny) {
    for (std::int64_t nx = 0; nx < h; ++nx) {
      write(bits.data(), new_stride, w, bpp, nx, ny,
            read(dib.bits.data(), old_stride, h, bpp, w - 1 - ny, nx));
    }
  }
  dib.bits = std::move(bits);
  std::swap(dib.width, dib.height);
  std::swap(dib.resolution.x_num, dib.resolution.y_num);
  std::swap(dib.resolution.x_den, dib.resolution.y_den);
  put_le32(dib.header, 4, static_cast<std::uint32_t>(dib.width));
  put_le32(dib.header, 8, static_cast<std::uint32_t>(dib.height));
  put_le32(dib.header, 20, static_cast<std::uint32_t>(dib.bits.size()));
  // The header's pixels per metre swap with the sides.
  for (std::size_t i = 0; i < 4; ++i) std::swap(dib.header[24 + i], dib.header[28 + i]);
}

}  // namespace imageio
