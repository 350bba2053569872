// Fuzzes the BMP reader: any bytes either give two blocks of exactly the sizes the header implies, or
// false with every output cleared; nothing stays allocated and nothing escapes.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_check.h"
#include "platform/kernel/kernel_testing.h"
#include "platform/kernel/winbase.h"
#include "platform/vcl/streams.h"
#include "printing/PrnUtils.h"

namespace {

std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// What the engine will read from the bits block: a whole RLE stream, or height rows of stride bytes.
std::int64_t bits_needed(const std::uint8_t* header) {
  if (le32(header) == 12) {
    const std::int64_t width = header[4] | header[5] << 8;
    const std::int64_t height = header[6] | header[7] << 8;
    const std::int64_t bpp = header[10] | header[11] << 8;
    return height * ((width * bpp + 31) / 32 * 4);
  }
  const std::int64_t width = static_cast<std::int32_t>(le32(header + 4));
  const std::int32_t raw_height = static_cast<std::int32_t>(le32(header + 8));
  const std::int64_t height = raw_height < 0 ? -std::int64_t{raw_height} : raw_height;
  const std::int64_t bpp = header[14] | header[15] << 8;
  const std::uint32_t compression = le32(header + 16);
  if ((compression == 1 || compression == 2) && le32(header + 20) != 0) return le32(header + 20);
  return height * ((width * bpp + 31) / 32 * 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t live_before = kernel::testing::live_global_blocks();
  TMemoryStream stream;
  // A leading byte below 4 puts that many bytes of junk before the image: the reader starts at the
  // stream's position, not at its start.
  std::size_t skip = size > 0 && data[0] < 4 ? data[0] + 1 : 0;
  if (skip > size) skip = size;
  stream.Write(data, static_cast<std::int64_t>(size));
  stream.SetPosition(static_cast<std::int64_t>(skip));

  void* header = reinterpret_cast<void*>(1);
  void* bits = reinterpret_cast<void*>(1);
  std::int32_t width = -7;
  std::int32_t height = -7;
  const BOOL ok = PrnReadDibFromStream(&stream, header, bits, width, height);
  if (!ok) {
    FUZZ_CHECK(header == nullptr && bits == nullptr && width == 0 && height == 0);
  } else {
    FUZZ_CHECK(header != nullptr && bits != nullptr && width >= 1 && height >= 1);
    const std::uint8_t* image = data + skip;
    const std::uint32_t off_bits = le32(image + 10);
    FUZZ_CHECK(image[0] == 'B' && image[1] == 'M' && off_bits >= 15);
    FUZZ_CHECK(GlobalSize(header) == off_bits - 14);
    FUZZ_CHECK(std::memcmp(header, image + 14, off_bits - 14) == 0);
    const auto* h = static_cast<const std::uint8_t*>(header);
    const std::int64_t needed = bits_needed(h);
    FUZZ_CHECK(needed >= 32 && static_cast<std::int64_t>(GlobalSize(bits)) == needed);
    FUZZ_CHECK(skip + off_bits + static_cast<std::size_t>(needed) <= size);
    FUZZ_CHECK(std::memcmp(bits, image + off_bits, static_cast<std::size_t>(needed)) == 0);
    PrnGlobalFree(bits);
    PrnGlobalFree(header);
  }
  FUZZ_CHECK(kernel::testing::live_global_blocks() == live_before);
  return 0;
}
