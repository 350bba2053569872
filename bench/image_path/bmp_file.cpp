// Reads the generated BMP files into memory for the benchmark's workloads.
#include "bench/image_path/bmp_file.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace imgbench {

namespace {

// Loads a whole BMP file and decodes the header fields that BmpFile's accessors depend on. Values
// are assembled byte by byte, so neither alignment nor the host's byte order matters.
// read_bmp_file has to succeed before color or the accessors are used, since a failed read can
// leave the object partly filled.
std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

}  // namespace

// Entries follow the 40-byte info header as blue, green, red and a spare byte, so 10 20 30 00 in
// hex gives 0x302010. The caller keeps i within the table.
std::uint32_t BmpFile::color(int i) const {
  const std::uint8_t* e = header() + 40 + 4 * static_cast<std::size_t>(i);
  return static_cast<std::uint32_t>(e[2]) << 16 | static_cast<std::uint32_t>(e[1]) << 8 | e[0];
}

bool read_bmp_file(const std::string& path, BmpFile& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path + " (build the bench_image_data target)";
    return false;
  }
  out.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const auto& b = out.bytes;
  // The size test comes first because the later reads use fixed offsets within these 14 + 40
  // bytes.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || le32(&b[14]) != 40) {
    error = path + " is not a BMP file with a 40-byte header";
    return false;
  }
  out.bits_offset = le32(&b[10]);
  out.width = static_cast<std::int32_t>(le32(&b[18]));
  out.height = static_cast<std::int32_t>(le32(&b[22]));
  out.bits_per_pixel = le16(&b[28]);
  out.compression = le32(&b[30]);
  out.colors = static_cast<int>(le32(&b[46]));
  // A stored count of zero means a full table: 256 entries at 8 bits, 2 at 1 bit.
  if (out.colors == 0 && out.bits_per_pixel <= 8) out.colors = 1 << out.bits_per_pixel;
  // An offset inside the file keeps bits_size() above zero. A negative height passes, as it marks
  // a top-down image.
  if (out.bits_offset >= b.size() || out.width < 1 || out.height == 0) {
    error = path + " has an unusable header";
    return false;
  }
  return true;
}

}  // namespace imgbench
