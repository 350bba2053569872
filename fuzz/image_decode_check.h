// The check every image decoder's fuzz target makes: any bytes give either a packed DIB the image
// printer accepts, exactly as large as its header says, or a reason and nothing else.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "printing/PrnDib.h"
#include "tools/imageio/image_decode.h"

inline int fuzz_image_decoder(imageio::Format format, const std::uint8_t* data, std::size_t size) {
  imageio::PackedDib dib;
  std::string error;
  // A small limit keeps each input quick; sizes beyond it take the refusal path.
  const bool ok = imageio::decode_as(format, {data, size}, dib, error, std::int64_t{1} << 20);
  if (!ok) {
    FUZZ_CHECK(dib.header.empty() && dib.bits.empty());
    FUZZ_CHECK(error.rfind(std::string(imageio::format_name(format)) + ": ", 0) == 0);
    return 0;
  }
  FUZZ_CHECK(dib.width >= 1 && dib.height >= 1 &&
             std::int64_t{dib.width} * dib.height <= std::int64_t{1} << 20);
  FUZZ_CHECK(dib.bits_per_pixel == 1 || dib.bits_per_pixel == 4 || dib.bits_per_pixel == 8 ||
             dib.bits_per_pixel == 24);
  const std::size_t colours = dib.bits_per_pixel == 24 ? 0 : (dib.header.size() - 40) / 4;
  FUZZ_CHECK(dib.header.size() == 40 + 4 * colours && colours <= (std::size_t{1} << dib.bits_per_pixel));
  const std::size_t stride = (static_cast<std::size_t>(dib.width) * dib.bits_per_pixel + 31) / 32 * 4;
  FUZZ_CHECK(dib.bits.size() == stride * static_cast<std::size_t>(dib.height));
  FUZZ_CHECK(PrnDibValidateHeader(dib.header.data()));
  return 0;
}
