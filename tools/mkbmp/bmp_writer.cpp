// BMP encoding for every format the image printer reads, and the test patterns.
#include "tools/mkbmp/bmp_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace bmpgen {

namespace {

// Builds BMP files in memory and makes the pictures to put in them. encode_bmp turns pixels into
// rows of bytes or palette indices, packs the indices if the format is run-length coded, and only
// then writes the headers, which need the final data size. stored_image repeats the same colour
// reduction without the file format, so palette_of and index_of serve both and a change to either
// moves both results together. make_pattern supplies the input image and write_file puts the
// finished bytes on disk.
constexpr std::uint32_t kClassic16[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                          0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                          0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// The run-length formats report the depth of their unpacked indices, so they get the same palette
// and index mapping as Pal8 and Pal4.
int bits_of(Format f) {
  switch (f) {
    case Format::Rgb24:
      return 24;
    case Format::Rgb32:
      return 32;
    case Format::Bitfields16:
      return 16;
    case Format::Bitfields32:
      return 32;
    case Format::Pal8:
    case Format::Rle8:
      return 8;
    case Format::Pal4:
    case Format::Rle4:
      return 4;
    case Format::Pal1:
      return 1;
  }
  return 24;
}

// For 8 bits the index itself is the colour, as RRRGGGBB, and index_of must pack it the same way.
// Index 227 is 11100011 in binary, so r = 7, g = 0, b = 3 and the entry is 0xFF00FF. Depths above
// 8 return an empty palette, which also leaves the colour table out of the header.
std::vector<std::uint32_t> palette_of(Format f) {
  std::vector<std::uint32_t> pal;
  switch (bits_of(f)) {
    case 8:
      for (int i = 0; i < 256; ++i) {
        const int r = (i >> 5) & 7, g = (i >> 2) & 7, b = i & 3;
        pal.push_back(static_cast<std::uint32_t>((r * 255 / 7) << 16 | (g * 255 / 7) << 8 | (b * 255 / 3)));
      }
      break;
    case 4:
      pal.assign(std::begin(kClassic16), std::end(kClassic16));
      break;
    case 1:
      pal = {0x000000, 0xFFFFFF};
      break;
    default:
      break;
  }
  return pal;
}

// Compares squared distances in RGB; the strict less-than keeps the lowest index on a tie. Among
// the 16 colours, 0x1040C0 is 8321 away from 0x0000FF but 8448 from 0x000080, so it becomes index
// 12. An empty palette gives 0.
int nearest(const std::vector<std::uint32_t>& pal, std::uint32_t c) {
  int best = 0;
  long best_d = -1;
  for (std::size_t i = 0; i < pal.size(); ++i) {
    const long dr = static_cast<long>((pal[i] >> 16) & 0xFF) - static_cast<long>((c >> 16) & 0xFF);
    const long dg = static_cast<long>((pal[i] >> 8) & 0xFF) - static_cast<long>((c >> 8) & 0xFF);
    const long db = static_cast<long>(pal[i] & 0xFF) - static_cast<long>(c & 0xFF);
    const long d = dr * dr + dg * dg + db * db;
    if (best_d < 0 || d < best_d) {
      best_d = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Adding 127 before dividing by 255 rounds to the closest level, so a palette entry maps back to
// its own index. For 0x1040C0 the levels are r = 0, g = 575 / 255 = 2 and b = 703 / 255 = 2,
// giving index 10.
int index_of(Format f, const std::vector<std::uint32_t>& pal, std::uint32_t c) {
  if (bits_of(f) == 8) {  // the 3-3-2 cube maps directly
    const int r = (((c >> 16) & 0xFF) * 7 + 127) / 255, g = (((c >> 8) & 0xFF) * 7 + 127) / 255,
              b = ((c & 0xFF) * 3 + 127) / 255;
    return r << 5 | g << 2 | b;
  }
  return nearest(pal, c);
}

// BMP fields are little-endian; pushing the bytes one by one keeps that order on any host. Bits
// above the low 16 are dropped.
void put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
  v.push_back(static_cast<std::uint8_t>(x));
  v.push_back(static_cast<std::uint8_t>(x >> 8));
}
void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  put16(v, x & 0xFFFF);
  put16(v, x >> 16);
}

// Expects rows in stored order, bottom row first, with indices that fit a byte. Output is made of
// byte pairs: a count and an index, or a zero followed by an escape code or a literal count. The
// row 5 5 5 7 8 9 9 9 becomes 03 05, 01 07, 01 08, 03 09.
std::vector<std::uint8_t> encode_rle8_rows(const std::vector<std::vector<int>>& rows) {
  std::vector<std::uint8_t> out;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& row = rows[r];
    std::size_t i = 0;
    while (i < row.size()) {
      std::size_t run = 1;
      while (i + run < row.size() && run < 255 && row[i + run] == row[i]) ++run;
      // With fewer than three pixels left a run is written even if its length is 1, since a
      // literal block cannot be that short.
      if (run >= 3 || row.size() - i < 3) {
        out.push_back(static_cast<std::uint8_t>(run));
        out.push_back(static_cast<std::uint8_t>(row[i]));
        i += run;
        continue;
      }
      // Literal pixels up to the next run of three.
      std::size_t n = 0;
      // Takes at least one pixel: the test above has ruled out three equal pixels at i, so the
      // outer loop always moves forward.
      while (i + n < row.size() && n < 255) {
        if (i + n + 2 < row.size() && row[i + n] == row[i + n + 1] && row[i + n] == row[i + n + 2]) break;
        ++n;
      }
      // After a zero byte, the values 1 and 2 mean end of bitmap and delta, so one or two literals
      // have to go out as runs of length 1.
      if (n < 3) {
        for (std::size_t k = 0; k < n; ++k) {
          out.push_back(1);
          out.push_back(static_cast<std::uint8_t>(row[i + k]));
        }
      } else {
        out.push_back(0);
        out.push_back(static_cast<std::uint8_t>(n));
        for (std::size_t k = 0; k < n; ++k) out.push_back(static_cast<std::uint8_t>(row[i + k]));
        // Literal data must end on a 16-bit boundary; the padding byte is not part of the count.
        if (n % 2 != 0) out.push_back(0);
      }
      i += n;
    }
    out.push_back(0);
    // The last row closes with end of bitmap (0 1) in place of end of line (0 0).
    out.push_back(r + 1 == rows.size() ? 1 : 0);
  }
  if (rows.empty()) out.insert(out.end(), {0, 1});
  return out;
}

// The same scheme with two pixels to a byte, so a run pays off only from four equal pixels on. A
// run's data byte carries the index in both halves, because a reader alternates between them.
std::vector<std::uint8_t> encode_rle4_rows(const std::vector<std::vector<int>>& rows) {
  std::vector<std::uint8_t> out;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& row = rows[r];
    std::size_t i = 0;
    while (i < row.size()) {
      std::size_t run = 1;
      while (i + run < row.size() && run < 255 && row[i + run] == row[i]) ++run;
      if (run >= 4 || row.size() - i < 4) {
        out.push_back(static_cast<std::uint8_t>(run));
        out.push_back(static_cast<std::uint8_t>(row[i] << 4 | row[i]));
        i += run;
        continue;
      }
      std::size_t n = 0;
      while (i + n < row.size() && n < 254) {
        if (i + n + 3 < row.size() && row[i + n] == row[i + n + 1] && row[i + n] == row[i + n + 2] &&
            row[i + n] == row[i + n + 3])
          break;
        ++n;
      }
      if (n < 3) {
        for (std::size_t k = 0; k < n; ++k) {
          out.push_back(1);
          out.push_back(static_cast<std::uint8_t>(row[i + k] << 4));
        }
      } else {
        out.push_back(0);
        out.push_back(static_cast<std::uint8_t>(n));
        // An odd count leaves the last low half zero, and then the byte count itself is padded to
        // even. Indices 1 2 3 4 5 take three bytes and one of padding: 00 05 12 34 50 00.
        const std::size_t bytes = (n + 1) / 2;
        for (std::size_t b = 0; b < bytes; ++b) {
          const int hi = row[i + 2 * b];
          const int lo = 2 * b + 1 < n ? row[i + 2 * b + 1] : 0;
          out.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
        }
        if (bytes % 2 != 0) out.push_back(0);
      }
      i += n;
    }
    out.push_back(0);
    out.push_back(r + 1 == rows.size() ? 1 : 0);
  }
  if (rows.empty()) out.insert(out.end(), {0, 1});
  return out;
}

}  // namespace

// Matches the whole name, case included; on an unknown name format keeps its old value.
bool parse_format(std::string_view name, Format& format) {
  static const std::pair<std::string_view, Format> table[] = {
      {"rgb24", Format::Rgb24},      {"rgb32", Format::Rgb32}, {"bf16", Format::Bitfields16},
      {"bf32", Format::Bitfields32}, {"pal8", Format::Pal8},   {"pal4", Format::Pal4},
      {"pal1", Format::Pal1},        {"rle8", Format::Rle8},   {"rle4", Format::Rle4}};
  for (const auto& [n, f] : table) {
    if (n == name) {
      format = f;
      return true;
    }
  }
  return false;
}

// Rgb24, Rgb32 and Bitfields32 come back unchanged. For 5-6-5, copying the top bits into the low
// ones lets full intensity return to 255: 0x1040C0 is cut to 2, 16, 24 and widens to 0x1041C6.
Image stored_image(const Image& image, Format format) {
  Image out = image;
  const int bits = bits_of(format);
  if (format == Format::Bitfields16) {
    for (auto& p : out.pixels) {  // 5-6-5, expanded by bit replication
      const std::uint32_t r = (p >> 19) & 31, g = (p >> 10) & 63, b = (p >> 3) & 31;
      p = ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
    }
  }
  if (bits > 8) return out;
  const auto pal = palette_of(format);
  for (auto& p : out.pixels) p = pal[static_cast<std::size_t>(index_of(format, pal, p))];
  return out;
}

std::vector<std::uint8_t> encode_bmp(const Image& image, const Options& options) {
  const Format f = options.format;
  const int bits = bits_of(f);
  const bool rle = f == Format::Rle8 || f == Format::Rle4;
  const bool fields = f == Format::Bitfields16 || f == Format::Bitfields32;
  // Options that do not suit the format are dropped without an error: the file then gets the
  // 40-byte header or bottom-up rows. The short header has no compression field and an unsigned
  // height, so it excludes both run-length coding and top-down rows.
  const bool core = options.core_header && (bits == 1 || bits == 4 || bits == 8 || bits == 24) && !rle;
  const bool top_down = options.top_down && !rle && !fields && !core;
  const auto pal = palette_of(f);
  // Rows are padded to a multiple of four bytes. Five pixels at 24 bits need 15 bytes: (120 + 31)
  // / 32 * 4 = 16.
  const std::int64_t stride = (static_cast<std::int64_t>(image.width) * bits + 31) / 32 * 4;

  // Rows in stored order: bottom-up unless top-down.
  std::vector<std::uint8_t> bits_data;
  std::vector<std::vector<int>> index_rows;
  for (int s = 0; s < image.height; ++s) {
    const int y = top_down ? s : image.height - 1 - s;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(stride), 0);
    std::vector<int> idx;
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t c = image.at(x, y);
      const auto r = static_cast<std::uint8_t>(c >> 16), g = static_cast<std::uint8_t>(c >> 8),
                 b = static_cast<std::uint8_t>(c);
      switch (bits) {
        case 24:
          row[3 * x] = b, row[3 * x + 1] = g, row[3 * x + 2] = r;
          break;
        case 32:
          row[4 * x] = b, row[4 * x + 1] = g, row[4 * x + 2] = r, row[4 * x + 3] = 0;
          break;
        case 16: {
          // Drops the low bits just as stored_image does, and places the fields where the masks in
          // the header say they are.
          const std::uint16_t v = static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
          row[2 * x] = static_cast<std::uint8_t>(v), row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
          break;
        }
        default: {
          const int i = index_of(f, pal, c);
          idx.push_back(i);
          if (bits == 8) row[x] = static_cast<std::uint8_t>(i);
          // The left pixel of a pair sits in the high half. Bytes are built up with OR, which
          // relies on the row starting as zeros.
          if (bits == 4) row[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? i << 4 : i);
          // The leftmost pixel is the top bit: x = 10 sets 0x20 in byte 1.
          if (bits == 1 && i != 0) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
      }
    }
    if (rle) {
      index_rows.push_back(std::move(idx));
    } else {
      bits_data.insert(bits_data.end(), row.begin(), row.end());
    }
  }
  // Has to come before the header, since the packed size cannot be known from width and height.
  if (rle) bits_data = f == Format::Rle8 ? encode_rle8_rows(index_rows) : encode_rle4_rows(index_rows);

  std::vector<std::uint8_t> header;
  if (core) {
    put32(header, 12);
    // These fields are 16 bits wide, so a side of at most 65535 fits.
    put16(header, static_cast<std::uint32_t>(image.width));
    put16(header, static_cast<std::uint32_t>(image.height));
    put16(header, 1);
    put16(header, static_cast<std::uint32_t>(bits));
    for (std::uint32_t c : pal) {
      header.push_back(static_cast<std::uint8_t>(c));
      header.push_back(static_cast<std::uint8_t>(c >> 8));
      header.push_back(static_cast<std::uint8_t>(c >> 16));
    }
  } else {
    const std::uint32_t compression = rle ? (f == Format::Rle8 ? 1u : 2u) : fields ? 3u : 0u;
    put32(header, 40);
    put32(header, static_cast<std::uint32_t>(image.width));
    // A negative height is how the format marks rows stored from the top.
    put32(header, static_cast<std::uint32_t>(top_down ? -image.height : image.height));
    put16(header, 1);
    put16(header, static_cast<std::uint32_t>(bits));
    put32(header, compression);
    put32(header, static_cast<std::uint32_t>(bits_data.size()));
    // The field counts pixels per metre: 600 / 0.0254 is about 23622.
    put32(header, 23622);  // 600 dpi
    put32(header, 23622);
    put32(header, static_cast<std::uint32_t>(pal.size()));
    put32(header, 0);
    // The masks follow the 40 header bytes in the order red, green, blue. They count towards the
    // data offset but not towards the header's own size field.
    if (fields && bits == 16) put32(header, 0xF800), put32(header, 0x07E0), put32(header, 0x001F);
    if (fields && bits == 32) put32(header, 0xFF0000), put32(header, 0x00FF00), put32(header, 0x0000FF);
    // Written little-endian, 0x00RRGGBB becomes the bytes blue, green, red and a zero.
    for (std::uint32_t c : pal) put32(header, c & 0xFFFFFF);
  }

  std::vector<std::uint8_t> file;
  // Data starts right after the header and its tables: 14 + 40 + 256 * 4 = 1078 for Pal8 with the
  // long header, 14 + 12 + 2 * 3 = 32 for Pal1 with the short one.
  const std::uint32_t off = 14 + static_cast<std::uint32_t>(header.size());
  file.push_back('B');
  file.push_back('M');
  put32(file, off + static_cast<std::uint32_t>(bits_data.size()));
  put32(file, 0);
  put32(file, off);
  file.insert(file.end(), header.begin(), header.end());
  file.insert(file.end(), bits_data.begin(), bits_data.end());
  return file;
}

// Any name other than the three compared below draws the colourful pattern. The divisors are held
// to at least 1, so an image one pixel wide or high does not divide by zero.
Image make_pattern(std::string_view name, int width, int height) {
  Image img{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  auto set = [&](int x, int y, std::uint32_t c) { img.pixels[static_cast<std::size_t>(y) * width + x] = c; };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Red and green hold the low 8 bits of x and y, and blue holds bits 8 to 11 of each, x in
      // its low half. Positions are unique up to 4096 pixels a side; x = 300, y = 20 gives
      // 0x2C1401.
      if (name == "coords") {
        set(x, y,
            static_cast<std::uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x >> 8) & 0xF) |
                                       ((y >> 8) & 0xF) << 4));
      } else if (name == "checker") {
        set(x, y, (x + y) % 2 == 0 ? 0x1040C0u : 0xF0E020u);
      } else if (name == "gradient") {
        set(x, y,
            static_cast<std::uint32_t>((x * 255 / std::max(1, width - 1)) << 16 |
                                       (y * 255 / std::max(1, height - 1)) << 8 | 0x60));
      } else {
        // Hue across, brightness down; a frame of four colours and one-pixel grid lines, so that a lost
        // or doubled row or column is plain to see.
        const double hue = 6.0 * x / std::max(1, width);
        const double v = 0.35 + 0.65 * (1.0 - static_cast<double>(y) / std::max(1, height));
        const int sector = static_cast<int>(hue) % 6;
        const double frac = hue - std::floor(hue);
        double r = 0, g = 0, b = 0;
        // Within a sector one channel stays full, one ramps with frac and one stays zero, so
        // neighbouring sectors meet without a jump. The default case is sector 5.
        switch (sector) {
          case 0:
            r = 1, g = frac;
            break;
          case 1:
            r = 1 - frac, g = 1;
            break;
          case 2:
            g = 1, b = frac;
            break;
          case 3:
            g = 1 - frac, b = 1;
            break;
          case 4:
            r = frac, b = 1;
            break;
          default:
            r = 1, b = 1 - frac;
            break;
        }
        std::uint32_t c = static_cast<std::uint32_t>(r * v * 255) << 16 |
                          static_cast<std::uint32_t>(g * v * 255) << 8 |
                          static_cast<std::uint32_t>(b * v * 255);
        const int cx = x - width / 2, cy = y - height / 2;
        const int ring =
            static_cast<int>(std::sqrt(static_cast<double>(cx) * cx + static_cast<double>(cy) * cy));
        // From here on, later lines paint over earlier ones, so their order decides what shows
        // where marks cross.
        if (ring < std::min(width, height) / 3 && ring % 6 == 0) c = 0xFFFFFF;
        if (x % 32 == 0 || y % 32 == 0) c = 0x202020;
        // A fine checker in blocks four pixels wide, seven rows high: with height 480 it covers
        // rows 361 to 367.
        if ((x / 4) % 2 == 0 && y > height * 3 / 4 && y < height * 3 / 4 + 8 && (x + y) % 2 == 0)
          c = 0x000000;
        if (y == 0) c = 0xFF0000;
        if (y == height - 1) c = 0x0000FF;
        if (x == 0) c = 0x00C000;
        // Drawn last, so the side columns own the corners: the top left pixel is green and the top
        // right one magenta.
        if (x == width - 1) c = 0xFF00FF;
        set(x, y, c);
      }
    }
  }
  return img;
}

// Buffered data may reach the disk only at fclose, so its result counts as well. It is called
// first in the expression, which closes the file even after a short write. A failure can leave a
// partial file behind.
bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace bmpgen
