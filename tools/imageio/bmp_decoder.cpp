// BMP files of every header version: core, 40-byte, v2 to v5 and OS/2 headers; 1 to 32 bits, bit
// fields with alpha, RLE, and embedded JPEG or PNG.
#include <algorithm>
#include <bit>
#include <cstring>

#include "tools/imageio/rgb_image.h"

namespace imageio {
namespace {

// Turns a BMP held in memory into top-down 8-bit RGB. decode_bmp checks the signature, has
// read_header fill a Header, and then either hands the bytes at the pixel offset to the JPEG or
// PNG decoder or allocates the image and calls decode_pixels. That function loads the palette,
// expands RLE data into plain index rows where needed, and converts row by row through indexed_row
// or direct_row. Offsets from the file have to be checked with Reader::has or against the file
// size before use, because the Reader accessors do no checking. Failures return false with a
// message in error.
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kJpeg = 4, kPng = 5,
                        kAlphaBitFields = 6;

// u16 and u32 build little-endian values byte by byte, so unaligned offsets and either host byte
// order work.
struct Reader {
  std::span<const std::uint8_t> bytes;
  std::uint32_t u16(std::size_t at) const { return bytes[at] | bytes[at + 1] << 8; }
  std::uint32_t u32(std::size_t at) const { return u16(at) | u16(at + 2) << 16; }
  bool has(std::uint64_t at, std::uint64_t size) const {
    // Testing at first keeps the subtraction from wrapping, and at + size is never formed, so a
    // huge size from the file cannot overflow into a pass.
    return at <= bytes.size() && size <= bytes.size() - at;
  }
};

// The defaults cover what a core header does not store: no compression, no masks, no resolution.
struct Header {
  std::uint32_t size = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;  // negative: top-down
  int bpp = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t image_size = 0;
  std::int64_t x_per_metre = 0, y_per_metre = 0;
  std::uint32_t colours_used = 0;
  std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  bool has_masks = false;
  bool profile = false;
  std::uint64_t table_at = 0;  // where the colour table starts
  int entry_size = 4;
};

// Leaves table_at just past the header and the masks that trail it. Dimensions and bit count are
// stored unchecked; decode_bmp tests them later, since an embedded JPEG or PNG does not need them.
bool read_header(const Reader& r, Header& h, std::string& error) {
  // The 14-byte file header plus the 4-byte header size read next.
  if (!r.has(0, 18)) return error = "the file ends early", false;
  h.size = r.u32(14);
  const bool core = h.size == 12;
  const bool known = core || (h.size >= 16 && h.size <= 64) || h.size == 108 || h.size == 124;
  if (!known) return error = "unknown header size " + std::to_string(h.size), false;
  if (!r.has(14, h.size)) return error = "the file ends early", false;
  if (core) {
    // Core dimensions are unsigned 16-bit values, so such an image is bottom-up by definition.
    h.width = r.u16(18);
    h.height = r.u16(20);
    h.bpp = static_cast<int>(r.u16(24));
    h.entry_size = 3;
  } else {
    // Fields past the header's own size are zero, as OS/2 writers of short headers mean them.
    std::vector<std::uint8_t> full(124, 0);
    // The accepted sizes end at 124, so the copy fits. With a 16-byte header the compression field
    // at offset 16 reads as 0, which is kRgb.
    std::memcpy(full.data(), r.bytes.data() + 14, h.size);
    // Offsets through f count from the start of the header, those through r from the start of the
    // file.
    const Reader f{full};
    // Casting to int32_t before widening keeps the sign: a stored height of 0xFFFFFFFF becomes -1,
    // not 4294967295.
    h.width = static_cast<std::int32_t>(f.u32(4));
    h.height = static_cast<std::int32_t>(f.u32(8));
    h.bpp = static_cast<int>(f.u16(14));
    h.compression = f.u32(16);
    h.image_size = f.u32(20);
    h.x_per_metre = static_cast<std::int32_t>(f.u32(24));
    h.y_per_metre = static_cast<std::int32_t>(f.u32(28));
    h.colours_used = f.u32(32);
    // OS/2 gives 3 and 4 other meanings than kBitFields and kJpeg, so this has to run before
    // either value is acted on.
    if (h.size == 64 && (h.compression == 3 || h.compression == 4)) {
      return error = "OS/2 Huffman and RLE24 compression are not supported", false;
    }
    // A 52-byte header has room for three masks, a 56-byte one for the alpha mask too. They take
    // effect only if has_masks is set below.
    if (h.size >= 52) {
      for (int i = 0; i < (h.size >= 56 ? 4 : 3); ++i)
        h.masks[i] = f.u32(40 + 4 * static_cast<std::size_t>(i));
    }
    constexpr std::uint32_t kEmbedded = 0x4D424544, kLinked = 0x4C494E4B;  // 'MBED', 'LINK'
    h.profile = h.size == 124 && (f.u32(56) == kEmbedded || f.u32(56) == kLinked);
    // An embedded profile is not used, but a file cut short before its end is still damaged.
    if (h.size == 124 && f.u32(56) == kEmbedded && !r.has(14 + std::uint64_t{f.u32(112)}, f.u32(116))) {
      return error = "the file ends early", false;
    }
  }
  // For a 40-byte header this is 54; three masks after it move the table to 66.
  h.table_at = 14 + std::uint64_t{h.size};
  if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
    h.has_masks = true;
    if (h.size == 40) {  // the masks follow the header
      const int count = h.compression == kAlphaBitFields ? 4 : 3;
      if (!r.has(h.table_at, 4 * static_cast<std::uint64_t>(count)))
        return error = "the file ends early", false;
      for (int i = 0; i < count; ++i)
        h.masks[i] = r.u32(static_cast<std::size_t>(h.table_at) + 4 * static_cast<std::size_t>(i));
      h.table_at += 4 * static_cast<std::uint64_t>(count);
    }
    if (h.compression == kBitFields) h.masks[3] = h.size >= 56 ? h.masks[3] : 0;
  }
  return true;
}

/// The colour table, at most 2^bpp entries and never past the start of the bits.
bool read_palette(const Reader& r, const Header& h, std::uint64_t bits_at,
                  std::vector<std::uint32_t>& palette, std::string& error) {
  // Direct colour needs no table, so one stored with such an image is ignored.
  if (h.bpp > 8) return true;
  const std::uint64_t max = std::uint64_t{1} << h.bpp;
  // Zero means a full table, and a count above the maximum is cut to it: with 4 bits, both 0 and
  // 300 give 16.
  std::uint64_t count = h.colours_used != 0 && h.colours_used < max ? h.colours_used : max;
  // The gap before the pixels can shorten the table: 64 bytes hold 16 four-byte entries, even if
  // an 8-bit image declares 256.
  if (bits_at > h.table_at)
    count = std::min<std::uint64_t>(count, (bits_at - h.table_at) / static_cast<std::uint64_t>(h.entry_size));
  if (count == 0) return error = "the image has no colour table", false;
  if (!r.has(h.table_at, count * static_cast<std::uint64_t>(h.entry_size)))
    return error = "the file ends early", false;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::size_t at =
        static_cast<std::size_t>(h.table_at + i * static_cast<std::uint64_t>(h.entry_size));
    // Entries are stored blue, green, red; they are packed as 0xRRGGBB, the order indexed_row
    // takes apart.
    palette.push_back(std::uint32_t{r.bytes[at + 2]} << 16 | std::uint32_t{r.bytes[at + 1]} << 8 |
                      r.bytes[at]);
  }
  return true;
}

/// A masked field scaled to 8 bits by repeating its bits, as the platform widens 5-bit colour.
unsigned field(std::uint32_t pixel, std::uint32_t mask) {
  // An empty mask must leave here: its shift would be 32, and with zero bits the loop below would
  // not end.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  const std::uint32_t v = (pixel & mask) >> shift;
  // Wide fields keep their top 8 bits: a 10-bit 1023 becomes 1023 >> 2 = 255.
  if (bits >= 8) return (v >> (bits - 8)) & 0xFF;
  unsigned out = 0;
  int filled = 0;
  // For 5 bits and v = 22, two rounds give 22 << 5 | 22 = 726 with 10 bits filled, and 726 >> 2 =
  // 181. Full scale 31 gives 255.
  while (filled < 8) {
    out = out << bits | v;
    filled += bits;
  }
  return (out >> (filled - 8)) & 0xFF;
}

void indexed_row(const std::uint8_t* src, int bpp, const std::vector<std::uint32_t>& palette, RgbImage& image,
                 std::uint8_t* dst) {
  const int per_byte = 8 / bpp;
  const unsigned mask = (1u << bpp) - 1;
  for (std::int64_t x = 0; x < image.width; ++x) {
    // The leftmost pixel sits in the highest bits: with 4 bits, x = 0 shifts by 4 and x = 1 by 0;
    // with 1 bit the shifts run from 7 down to 0.
    const int shift = 8 - bpp * (1 + static_cast<int>(x % per_byte));
    const unsigned index = (src[x / per_byte] >> shift) & mask;
    const std::uint32_t c = index < palette.size() ? palette[index] : 0;  // beyond the table: black
    dst[x * 3] = static_cast<std::uint8_t>(c >> 16);
    dst[x * 3 + 1] = static_cast<std::uint8_t>(c >> 8);
    dst[x * 3 + 2] = static_cast<std::uint8_t>(c);
  }
}

/// Rows of 16, 24 or 32 bits; returns whether any alpha value was not zero.
bool direct_row(const std::uint8_t* src, const Header& h, const std::uint32_t (&masks)[4], std::int64_t width,
                std::uint8_t* dst, std::uint8_t* alpha) {
  bool any_alpha = false;
  for (std::int64_t x = 0; x < width; ++x) {
    // The bytes are joined little-endian, so in a 24-bit pixel the first byte, blue, lands in the
    // low bits where the default masks expect it.
    std::uint32_t pixel = 0;
    if (h.bpp == 16) pixel = src[x * 2] | src[x * 2 + 1] << 8;
    if (h.bpp == 24) pixel = src[x * 3] | src[x * 3 + 1] << 8 | std::uint32_t{src[x * 3 + 2]} << 16;
    if (h.bpp == 32) {
      pixel = src[x * 4] | src[x * 4 + 1] << 8 | std::uint32_t{src[x * 4 + 2]} << 16 |
              std::uint32_t{src[x * 4 + 3]} << 24;
    }
    for (int c = 0; c < 3; ++c) dst[x * 3 + c] = static_cast<std::uint8_t>(field(pixel, masks[c]));
    // Without an alpha mask the pixel counts as opaque, which also makes the result true; the
    // caller therefore tests the mask as well.
    alpha[x] = static_cast<std::uint8_t>(masks[3] != 0 ? field(pixel, masks[3]) : 255);
    any_alpha = any_alpha || alpha[x] != 0;
  }
  return any_alpha;
}

/// RLE streams expanded into bottom-up rows of indices. Writers differ at the edges (some run a row
/// into its padding, some end without the end-of-bitmap code), so pixels beyond a row are dropped and
/// the end of the data ends the image, as viewers do; pixels the stream skips stay index 0.
bool expand_rle(const Reader& r, const Header& h, std::uint64_t bits_at, std::vector<std::uint8_t>& rows,
                std::int64_t stride, std::string& error) {
  if (h.height < 0) return error = "a compressed image cannot be stored top-down", false;
  // decode_bmp has made sure that bits_at lies inside the file, so this cannot wrap.
  const std::uint64_t available = r.bytes.size() - bits_at;
  const std::uint64_t length =
      h.image_size != 0 ? std::min<std::uint64_t>(h.image_size, available) : available;
  const std::uint8_t* in = r.bytes.data() + bits_at;
  const bool four = h.compression == kRle4;
  // Zero filling gives skipped pixels index 0 and lets put merge 4-bit pixels with |=. Positions
  // only move forward, so no pixel is written twice.
  rows.assign(static_cast<std::size_t>(stride * h.height), 0);
  std::int64_t x = 0, y = 0;
  auto put = [&](unsigned index) {
    if (x < h.width && y < h.height) {
      std::uint8_t* row = rows.data() + y * stride;
      if (four) {
        row[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index & 0x0F);
      } else {
        row[x] = static_cast<std::uint8_t>(index);
      }
    }
    // x advances even when the pixel was dropped, so an overlong run stays off the row until an
    // end of line resets it.
    ++x;
  };
  std::uint64_t pos = 0;
  while (pos + 2 <= length && y < h.height) {
    const unsigned count = in[pos], value = in[pos + 1];
    pos += 2;
    if (count != 0) {
      // A 4-bit run alternates the two halves of its byte: count 5 with value 0x1A yields 1, 10,
      // 1, 10, 1.
      for (unsigned i = 0; i < count; ++i) put(four ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return true;
    } else if (value == 2) {  // delta
      if (pos + 2 > length) break;
      // Both steps are unsigned, so a delta moves right and up the bottom-up image. If y passes
      // the last row, the loop ends.
      x += in[pos];
      y += in[pos + 1];
      pos += 2;
    } else {  // a literal run, padded to whole 16-bit words
      // Five 4-bit pixels take 3 bytes, and the padding below makes that 4.
      const std::uint64_t bytes = four ? (value + 1) / 2 : value;
      if (pos + bytes > length) return error = "the compressed pixels end early", false;
      for (unsigned i = 0; i < value; ++i) {
        const std::uint8_t b = in[pos + (four ? i / 2 : i)];
        put(four ? (i % 2 == 0 ? b >> 4 : b & 0x0F) : b);
      }
      // If the pad byte is absent at the end of the data, pos lands one past length and the loop
      // stops without reading.
      pos += bytes + (bytes % 2);
    }
  }
  return true;
}

bool decode_pixels(const Reader& r, const Header& h, std::uint64_t bits_at, RgbImage& image,
                   std::string& error) {
  std::vector<std::uint32_t> palette;
  if (!read_palette(r, h, bits_at, palette, error)) return false;
  const bool rle = h.compression == kRle8 || h.compression == kRle4;
  if (rle && h.bpp != (h.compression == kRle8 ? 8 : 4))
    return error = "the compression does not fit the bit count", false;
  const int bpp = h.bpp;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, or 16
  // bytes for 15 bytes of pixels.
  const std::int64_t stride = (image.width * bpp + 31) / 32 * 4;
  const std::int64_t rows_count = image.height;
  std::vector<std::uint8_t> expanded;
  const std::uint8_t* bits = r.bytes.data() + bits_at;
  bool top_down = h.height < 0;
  if (rle) {
    if (!expand_rle(r, h, bits_at, expanded, stride, error)) return false;
    // The expanded rows have the same stride and bit order as an uncompressed image, so the loop
    // below handles both.
    bits = expanded.data();
  } else if (!r.has(bits_at, static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(rows_count))) {
    return error = "the file ends early", false;
  }

  // Without masks, 16 bits are 5-5-5 and 32 bits carry no alpha.
  std::uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
  if (bpp == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  }
  // decode_bmp admits masks with 16 or 32 bits only, so 24-bit images keep the defaults.
  if (h.has_masks) std::copy_n(h.masks, 4, masks);
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(image.width * image.height), 255);
  bool any_alpha = false;
  for (std::int64_t y = 0; y < rows_count; ++y) {
    // y counts output rows from the top. In a bottom-up image of 3 rows, output row 0 reads stored
    // row 2.
    const std::uint8_t* src = bits + (top_down ? y : rows_count - 1 - y) * stride;
    if (bpp <= 8) {
      indexed_row(src, bpp, palette, image, image.row(y));
      continue;
    }
    // The call must run for each row; a short-circuiting || would leave rows unconverted once
    // alpha had been seen.
    any_alpha |= direct_row(src, h, masks, image.width, image.row(y),
                            &alpha[static_cast<std::size_t>(y * image.width)]);
  }
  // Many writers leave the alpha byte zero on opaque images: an image that is nowhere opaque at all
  // is taken as having no alpha, as viewers do.
  if (masks[3] != 0 && any_alpha) {
    // One nonzero alpha anywhere switches blending on for the whole image. The walk takes three
    // bytes per alpha value, so it relies on rgb having no padding between rows.
    std::uint8_t* p = image.rgb.data();
    for (const std::uint8_t a : alpha) {
      for (int c = 0; c < 3; ++c, ++p) *p = over_white(*p, a);
    }
  }
  return true;
}

}  // namespace

bool decode_bmp(std::span<const std::uint8_t> bytes, RgbImage& image, std::string& error,
                std::int64_t max_pixels) {
  const Reader r{bytes};
  if (!r.has(0, 14) || bytes[0] != 'B' || bytes[1] != 'M') return error = "not a BMP file", false;
  Header h;
  if (!read_header(r, h, error)) return false;
  const std::uint64_t bits_at = r.u32(10);
  // Later subtractions of table_at from bits_at, and of bits_at from the file size, depend on this
  // check.
  if (bits_at < h.table_at || bits_at >= bytes.size())
    return error = "the pixel data offset lies outside the file", false;
  if (h.profile) image.notes.emplace_back(profile_note());

  // This comes before the depth and size checks because the embedded image brings its own; the
  // header's values are not consulted.
  if (h.compression == kJpeg || h.compression == kPng) {
    const std::uint64_t available = bytes.size() - bits_at;
    const std::uint64_t length =
        h.image_size != 0 ? std::min<std::uint64_t>(h.image_size, available) : available;
    const auto inner = bytes.subspan(static_cast<std::size_t>(bits_at), static_cast<std::size_t>(length));
    const bool ok = h.compression == kJpeg ? decode_jpeg(inner, image, error, max_pixels)
                                           : decode_png(inner, image, error, max_pixels);
    if (!ok)
      error = std::string("the embedded ") + (h.compression == kJpeg ? "JPEG" : "PNG") + " image: " + error;
    return ok;
  }
  // read_palette shifts by the bit count and indexed_row divides by it, so a zero or odd value
  // must stop here.
  const bool supported_depth =
      h.bpp == 1 || h.bpp == 2 || h.bpp == 4 || h.bpp == 8 || h.bpp == 16 || h.bpp == 24 || h.bpp == 32;
  if (!supported_depth) return error = "unsupported bit count " + std::to_string(h.bpp), false;
  const bool masks_fit =
      h.compression != kBitFields && h.compression != kAlphaBitFields ? true : h.bpp == 16 || h.bpp == 32;
  if (h.compression > kAlphaBitFields || !masks_fit)
    return error = "unsupported compression " + std::to_string(h.compression), false;
  if (h.width < 1 || h.height == 0) return error = "the image has no pixels", false;
  // Height is 64-bit, so even the lowest 32-bit value can be negated.
  if (!allocate(image, h.width, h.height < 0 ? -h.height : h.height, max_pixels, error)) return false;
  if (h.x_per_metre > 0 && h.y_per_metre > 0) {
    // An inch is 0.0254 metres, so the ratio is 254 / 10000: 2835 per metre becomes 720090 /
    // 10000, about 72 per inch.
    image.resolution = Resolution{h.x_per_metre * 254, 10000, h.y_per_metre * 254, 10000};
  }
  return decode_pixels(r, h, bits_at, image, error);
}

}  // namespace imageio
