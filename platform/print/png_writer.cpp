// Encodes a page raster as a PNG file through libpng.
#include "platform/print/png_writer.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

namespace print {

std::string encode_png(const Raster& raster, std::vector<std::uint8_t>& out) {
  // libpng's simplified API keeps its setjmp error handling inside libpng; a memory stream lets the
  // page be encoded once, to be written with the job's other output.
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  if (stream == nullptr) return "PNG: out of memory";

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(raster.width);
  image.height = static_cast<png_uint_32>(raster.height);
  image.format = PNG_FORMAT_BGR;
  // Pages are mostly white; fast compression keeps large pages quick at little cost in size.
  image.flags = PNG_IMAGE_FLAG_FAST;
  const png_int_32 stride = raster.width * 3;
  const bool ok = png_image_write_to_stdio(&image, stream, 0, raster.bgr.data(), stride, nullptr) != 0;
  std::string reason = ok ? std::string() : "PNG: " + std::string(image.message);
  png_image_free(&image);
  if (std::fclose(stream) != 0 && ok) reason = "PNG: out of memory";
  if (reason.empty()) out.assign(buffer, buffer + size);
  std::free(buffer);
  return reason;
}

}  // namespace print
