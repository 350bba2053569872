// Writes BMP files in every format the image printer reads, from images of our own making.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bmpgen {

/// An RGB image, top row first, one 0xRRGGBB value per pixel.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

enum class Format { Rgb24, Rgb32, Bitfields16, Bitfields32, Pal8, Pal4, Pal1, Rle8, Rle4 };

struct Options {
  Format format = Format::Rgb24;
  bool top_down = false;     // negative height; only for uncompressed 40-byte headers
  bool core_header = false;  // the 12-byte header with 3-byte colour entries (1, 4, 8, 24 bits)
};

/// Encodes the whole file (file header, info header, masks or colour table, bits). Palette formats
/// map each pixel to the nearest entry of a fixed palette (3-3-2 for 8 bits, the 16 classic colours for 4
/// bits, black and white for 1 bit); `decode_palette_image` gives back what the file holds.
std::vector<std::uint8_t> encode_bmp(const Image& image, const Options& options);

/// The image as the file stores it after palette reduction (what a correct reader must show).
Image stored_image(const Image& image, Format format);

/// Patterns: "sample" (colourful, with one-pixel detail that shows banding and sampling faults),
/// "gradient", "checker" (one-pixel checkerboard of two colours), "coords" (each pixel's colour encodes
/// its own position, so a printed pixel tells which source pixel it came from).
Image make_pattern(std::string_view name, int width, int height);

/// Parses a format name: rgb24, rgb32, bf16, bf32, pal8, pal4, pal1, rle8, rle4. Returns false if unknown.
bool parse_format(std::string_view name, Format& format);

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace bmpgen
