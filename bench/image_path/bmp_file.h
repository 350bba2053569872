// A BMP file read whole and split the way the image printer takes it: header block and bits block.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace imgbench {

struct BmpFile {
  std::vector<std::uint8_t> bytes;  // the whole file
  std::size_t bits_offset = 0;      // bfOffBits
  int width = 0;
  int height = 0;  // as stored: negative for a top-down image
  int bits_per_pixel = 0;
  std::uint32_t compression = 0;
  int colors = 0;  // entries of the colour table

  /// The packed header after the 14-byte file header: info header, masks, colour table.
  const std::uint8_t* header() const { return bytes.data() + 14; }
  const std::uint8_t* bits() const { return bytes.data() + bits_offset; }
  std::size_t bits_size() const { return bytes.size() - bits_offset; }
  int stride() const { return ((width * bits_per_pixel + 31) / 32) * 4; }
  /// Colour table entry i as 0xRRGGBB.
  std::uint32_t color(int i) const;
};

/// Reads a BMP file with a 40-byte header, as the generator writes them. False with `error` set otherwise.
bool read_bmp_file(const std::string& path, BmpFile& out, std::string& error);

}  // namespace imgbench
