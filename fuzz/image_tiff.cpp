// Fuzzes the TIFF decoder: any bytes give a printable packed DIB or the decoder's reason.
#include "fuzz/image_decode_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_image_decoder(imageio::Format::Tiff, data, size);
}
