// Turns what reaches a page into PDF images: a placed bitmap's source rectangle, or a crop of the page.
#include "platform/print/placement_image.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace print {
namespace {

// Builds PDF images in two ways: from the source rectangle of a placed bitmap, or from a rectangle
// of the page raster. placement_image picks a converter by bit depth: 1, 4 and 8 bits keep their
// indexes and palette, 24 bits are copied with the channels reordered, and other depths are first
// drawn by the GDI into a scratch bitmap. The three converters start from zeroed samples, so they
// only have to fill in pixels that the bitmap really has. page_crop is independent of them and
// relies on its caller for a rectangle inside the page.
int read_index(const gdi::DibView& view, int x, int y) {
  if (x < 0 || y < 0 || x >= view.width || y >= view.height) return 0;
  // The offset is signed, so a negative row_step, with later rows at lower addresses, works too.
  const BYTE* row = view.top_row + static_cast<std::ptrdiff_t>(y) * view.row_step;
  switch (view.bits_per_pixel) {
    case 1:
      // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 and shifts it right by 5.
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
      // An even x is the high half of the byte: x = 5 takes the low four bits of byte 2.
      return (x & 1) != 0 ? row[x >> 1] & 15 : row[x >> 1] >> 4;
    default:
      return row[x];
  }
}

void write_sample(std::uint8_t* row, int x, int bits, int value) {
  switch (bits) {
    case 1:
      // ORs into the byte to keep its neighbours, so the row must start zeroed and each pixel be
      // written once.
      row[x >> 3] |= static_cast<std::uint8_t>(value << (7 - (x & 7)));
      break;
    case 4:
      row[x >> 1] |= static_cast<std::uint8_t>((x & 1) != 0 ? value : value << 4);
      break;
    default:
      row[x] = static_cast<std::uint8_t>(value);
  }
}

PdfImage indexed_image(const gdi::BitmapPlacement& p, int width, int height) {
  const gdi::DibView& src = p.source;
  PdfImage image;
  image.width = width;
  image.height = height;
  image.bits_per_component = src.bits_per_pixel;
  const std::size_t entries = std::size_t{1} << src.bits_per_pixel;
  image.palette.assign(entries * 3, 0);
  // A short colour table leaves the remaining entries black, and surplus colours are dropped, so
  // the palette always has exactly 2^bits entries.
  for (std::size_t i = 0; i < entries && i < src.colors.size(); ++i) {
    image.palette[i * 3] = src.colors[i].rgbRed;
    image.palette[i * 3 + 1] = src.colors[i].rgbGreen;
    image.palette[i * 3 + 2] = src.colors[i].rgbBlue;
  }
  const std::size_t row_bytes = image.row_bytes();
  image.samples.assign(row_bytes * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    // Mirroring flips within the source rectangle, not the bitmap: with top 5 and height 10,
    // output row 0 reads source row 14.
    const int sy = p.source_rect.top + (p.mirror_y ? height - 1 - y : y);
    std::uint8_t* row = image.samples.data() + static_cast<std::size_t>(y) * row_bytes;
    for (int x = 0; x < width; ++x) {
      const int sx = p.source_rect.left + (p.mirror_x ? width - 1 - x : x);
      write_sample(row, x, src.bits_per_pixel, read_index(src, sx, sy));
    }
  }
  return image;
}

// Converts through the GDI's own renderer so that the PDF shows exactly the colours the page raster
// gets from 16- and 32-bit masks.
PdfImage rgb_image(const gdi::BitmapPlacement& p, int width, int height) {
  PdfImage image;
  image.width = width;
  image.height = height;
  image.bits_per_component = 8;
  image.samples.assign(static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(height), 0);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so row 0 comes first in memory, as in the samples.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP scratch = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (scratch == nullptr) return image;  // out of memory: the PDF shows black, the raster is right

  // Pixels of the source rectangle outside the bitmap stay black, as in indexed_image.
  const std::size_t stride = (static_cast<std::size_t>(width) * 24 + 31) / 32 * 4;
  // DIB rows are padded to four bytes: a width of 5 needs 15 bytes and gets a stride of 16. The
  // samples have no such padding.
  std::memset(bits, 0, stride * static_cast<std::size_t>(height));
  // The copy keeps the source rectangle and mirror flags but is aimed at the whole scratch bitmap,
  // one pixel to one.
  gdi::BitmapPlacement own_size = p;
  own_size.dest_rect = RECT{0, 0, width, height};
  // The page's clip must not cut pieces out of the image.
  own_size.clip = {};
  gdi::render_placement(scratch, POINT{0, 0}, own_size);

  const auto* pixels = static_cast<const std::uint8_t*>(bits);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = pixels + static_cast<std::size_t>(y) * stride;
    std::uint8_t* out =
        image.samples.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    for (int x = 0; x < width; ++x) {
      out[x * 3] = in[x * 3 + 2];
      out[x * 3 + 1] = in[x * 3 + 1];
      out[x * 3 + 2] = in[x * 3];
    }
  }
  // The pixels belong to the DIB section, so it can go only after the last row is copied.
  DeleteObject(scratch);
  return image;
}

// 24 bits need no colour conversion: the samples are the source's bytes in RGB order.
PdfImage rgb24_image(const gdi::BitmapPlacement& p, int width, int height) {
  const gdi::DibView& src = p.source;
  PdfImage image;
  image.width = width;
  image.height = height;
  image.bits_per_component = 8;
  image.samples.assign(static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    const int sy = p.source_rect.top + (p.mirror_y ? height - 1 - y : y);
    // Skipping the row leaves it black and avoids forming a pointer outside the bitmap.
    if (sy < 0 || sy >= src.height) continue;
    const BYTE* in = src.top_row + static_cast<std::ptrdiff_t>(sy) * src.row_step;
    std::uint8_t* out =
        image.samples.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    for (int x = 0; x < width; ++x) {
      const int sx = p.source_rect.left + (p.mirror_x ? width - 1 - x : x);
      if (sx < 0 || sx >= src.width) continue;
      out[x * 3] = in[sx * 3 + 2];
      out[x * 3 + 1] = in[sx * 3 + 1];
      out[x * 3 + 2] = in[sx * 3];
    }
  }
  return image;
}

}  // namespace

// The size comes from the source rectangle, not the destination, so the image keeps the bitmap's
// own resolution however large it is placed.
PdfImage placement_image(const gdi::BitmapPlacement& p) {
  const int width = p.source_rect.right - p.source_rect.left;
  const int height = p.source_rect.bottom - p.source_rect.top;
  assert(width > 0 && height > 0 && "an empty placement makes no image");
  const int bits = p.source.bits_per_pixel;
  if (bits == 1 || bits == 4 || bits == 8) return indexed_image(p, width, height);
  if (bits == 24) return rgb24_image(p, width, height);
  return rgb_image(p, width, height);
}

PdfImage page_crop(const std::uint8_t* page_bits, std::size_t page_stride, const RECT& rect) {
  PdfImage image;
  image.width = rect.right - rect.left;
  image.height = rect.bottom - rect.top;
  image.bits_per_component = 8;
  const std::size_t row_bytes = static_cast<std::size_t>(image.width) * 3;
  image.samples.resize(row_bytes * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    // The page stride may exceed the packed row: with top 2, left 10 and a stride of 300, the
    // first pixel is at byte 630.
    const std::uint8_t* in = page_bits + static_cast<std::size_t>(rect.top + y) * page_stride +
                             static_cast<std::size_t>(rect.left) * 3;
    std::uint8_t* out = image.samples.data() + static_cast<std::size_t>(y) * row_bytes;
    for (int x = 0; x < image.width; ++x) {
      out[x * 3] = in[x * 3 + 2];
      out[x * 3 + 1] = in[x * 3 + 1];
      out[x * 3 + 2] = in[x * 3];
    }
  }
  return image;
}

}  // namespace print
