// Image files of every common format decoded into the packed DIB the image printer takes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace imageio {

enum class Format { Unknown, Bmp, Png, Jpeg, Tiff, Webp, Gif };

/// "BMP", "PNG", "JPEG", "TIFF", "WebP", "GIF", or "unknown".
const char* format_name(Format format);

/// The format its first bytes announce, Unknown when none.
Format sniff_format(std::span<const std::uint8_t> bytes);

/// An image's resolution as pixels per inch, num / den on each axis; 0 / 1 when the file states none.
struct Resolution {
  std::int64_t x_num = 0, x_den = 1;
  std::int64_t y_num = 0, y_den = 1;
  bool stated() const { return x_num > 0 && x_den > 0 && y_num > 0 && y_den > 0; }
};

/// A decoded image as the image printer takes it: a header block (a 40-byte BITMAPINFOHEADER, then the
/// colour table for 1-, 4- and 8-bit images) and a bits block (bottom-up rows of the usual 4-byte
/// stride). The format is the smallest of 1, 4, 8 and 24 bits per pixel that holds every colour.
struct PackedDib {
  std::vector<std::uint8_t> header;
  std::vector<std::uint8_t> bits;
  std::int32_t width = 0;
  std::int32_t height = 0;
  int bits_per_pixel = 0;
  Resolution resolution;
  Format format = Format::Unknown;
  std::vector<std::string> notes;  // what was left out on purpose, e.g. an embedded colour profile
};

/// The largest image decoded, in pixels: beyond it a file is refused before its pixels are read.
constexpr std::int64_t kDefaultMaxPixels = std::int64_t{1} << 28;

/// Decodes a whole file image held in memory. On success fills `dib`; on failure returns false and
/// sets `error` to the decoder's reason ("PNG: the file ends early"); `dib` is then left empty.
/// Orientation tags are honoured, alpha is composited on white and 16-bit channels are reduced to 8.
/// Never throws.
bool decode_image(std::span<const std::uint8_t> bytes, PackedDib& dib, std::string& error,
                  std::int64_t max_pixels = kDefaultMaxPixels);

/// The same for one format, whatever the bytes announce: the entry each decoder is fuzzed through.
bool decode_as(Format format, std::span<const std::uint8_t> bytes, PackedDib& dib, std::string& error,
               std::int64_t max_pixels = kDefaultMaxPixels);

/// Reads the file and decodes it; the error names the file's problem when it cannot be read.
bool load_image_file(const std::string& path, PackedDib& dib, std::string& error,
                     std::int64_t max_pixels = kDefaultMaxPixels);

/// Turns a DIB made here a quarter anticlockwise (its top edge becomes the left edge), keeping its
/// format and colour table; width, height and resolution swap.
void turn_anticlockwise(PackedDib& dib);

}  // namespace imageio
