// Packs decoded pixels into a packed DIB of the smallest format that holds their colours.
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "tools/imageio/rgb_image.h"

namespace imageio {
namespace {

// Packs the channels as 0xRRGGBB, so writing the value low byte first gives the colour table's
// blue, green, red, 0 order.
std::uint32_t colour_at(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
}

/// The image's colours, sorted, when there are at most 256 of them; empty otherwise.
std::vector<std::uint32_t> small_palette(const RgbImage& image) {
  std::unordered_set<std::uint32_t> seen;
  const std::uint8_t* p = image.rgb.data();
  const std::uint8_t* end = p + image.rgb.size();
  // Differs from the first pixel's colour in one bit, so that pixel is never skipped as a repeat.
  // Reading it needs at least one pixel, which allocate() ensures.
  std::uint32_t last = colour_at(p) ^ 1;
  for (; p < end; p += 3) {
    const std::uint32_t c = colour_at(p);
    if (c == last) continue;
    last = c;
    // The 257th distinct colour ends the scan. An image with pixels has at least one colour, so an
    // empty result can only mean too many.
    if (seen.insert(c).second && seen.size() > 256) return {};
  }
  std::vector<std::uint32_t> palette(seen.begin(), seen.end());
  // pack_dib finds each pixel's index by binary search, which needs this order.
  std::sort(palette.begin(), palette.end());
  return palette;
}

void put_le(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

/// Pixels per inch as the header's pixels per metre, rounded; 0 when unknown.
std::uint32_t per_metre(std::int64_t num, std::int64_t den) {
  // The cap on num keeps num * 10000 within 64 bits.
  if (num <= 0 || den <= 0 || num > (std::int64_t{1} << 40)) return 0;
  // An inch is 0.0254 m, hence the factor 10000 / 254; den * 127 is half the divisor and rounds to
  // nearest. 300 / 1 gives 3000127 / 254 = 11811.
  const std::int64_t v = (num * 10000 + den * 127) / (den * 254);
  return static_cast<std::uint32_t>(std::min<std::int64_t>(v, 0x7FFFFFFF));
}

}  // namespace

void pack_dib(const RgbImage& image, PackedDib& dib) {
  const std::vector<std::uint32_t> palette = small_palette(image);
  const int bpp = palette.empty() ? 24 : palette.size() <= 2 ? 1 : palette.size() <= 16 ? 4 : 8;
  // Rows are padded to whole 4-byte units: 10 pixels at 4 bits are 40 bits, so 8 bytes.
  const std::int64_t stride = (image.width * bpp + 31) / 32 * 4;

  dib.width = static_cast<std::int32_t>(image.width);
  dib.height = static_cast<std::int32_t>(image.height);
  dib.bits_per_pixel = bpp;
  dib.resolution = image.resolution;
  dib.notes = image.notes;

  dib.header.assign(40 + 4 * palette.size(), 0);
  put_le(dib.header, 0, 40, 4);
  put_le(dib.header, 4, static_cast<std::uint32_t>(image.width), 4);
  put_le(dib.header, 8, static_cast<std::uint32_t>(image.height), 4);  // bottom-up
  put_le(dib.header, 12, 1, 2);
  put_le(dib.header, 14, static_cast<std::uint32_t>(bpp), 2);
  put_le(dib.header, 20, static_cast<std::uint32_t>(stride * image.height), 4);
  put_le(dib.header, 24, per_metre(image.resolution.x_num, image.resolution.x_den), 4);
  put_le(dib.header, 28, per_metre(image.resolution.y_num, image.resolution.y_den), 4);
  // The table holds only the colours used, so its length must be stated; 0 goes with 24-bit
  // images, which have no table.
  put_le(dib.header, 32, static_cast<std::uint32_t>(palette.size()), 4);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    put_le(dib.header, 40 + 4 * i, palette[i], 4);  // blue, green, red, 0: the colour's bytes reversed
  }

  // Indices are ORed into the bytes below, so they must start at zero; the row padding stays zero
  // too.
  dib.bits.assign(static_cast<std::size_t>(stride * image.height), 0);
  for (std::int64_t y = 0; y < image.height; ++y) {
    const std::uint8_t* src = image.rgb.data() + y * image.width * 3;
    std::uint8_t* row = dib.bits.data() + (image.height - 1 - y) * stride;
    if (bpp == 24) {
      for (std::int64_t x = 0; x < image.width; ++x) {
        row[x * 3] = src[x * 3 + 2];
        row[x * 3 + 1] = src[x * 3 + 1];
        row[x * 3 + 2] = src[x * 3];
      }
      continue;
    }
    const int per_byte = 8 / bpp;
    for (std::int64_t x = 0; x < image.width; ++x) {
      const auto index = static_cast<std::uint8_t>(
          std::lower_bound(palette.begin(), palette.end(), colour_at(src + x * 3)) - palette.begin());
      // The leftmost pixel takes the highest bits: at 4 bits the shifts are 4 then 0, at 1 bit 7
      // down to 0, at 8 bits always 0.
      const int shift = 8 - bpp * (1 + static_cast<int>(x % per_byte));
      row[x / per_byte] |= static_cast<std::uint8_t>(index << shift);
    }
  }
}

}  // namespace imageio
