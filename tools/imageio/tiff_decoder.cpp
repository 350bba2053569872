// TIFF files through libtiff's RGBA reader: the first image of the file, turned as its tag says.
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "tools/imageio/rgb_image.h"

namespace imageio {
namespace {

struct MemoryFile {
  std::span<const std::uint8_t> bytes;
  std::uint64_t pos = 0;
  std::string error;
};

tmsize_t read_proc(thandle_t h, void* out, tmsize_t size) {
  auto* f = static_cast<MemoryFile*>(h);
  if (size <= 0 || f->pos >= f->bytes.size()) return 0;
  const auto n = static_cast<std::size_t>(
      std::min<std::uint64_t>(static_cast<std::uint64_t>(size), f->bytes.size() - f->pos));
  std::memcpy(out, f->bytes.data() + f->pos, n);
  f->pos += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t write_proc(thandle_t, void*, tmsize_t) { return 0; }

toff_t seek_proc(thandle_t h, toff_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(h);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = f->pos;
  if (whence == SEEK_END) base = f->bytes.size();
  f->pos = base + offset;
  return f->pos;
}

int close_proc(thandle_t) { return 0; }

toff_t size_proc(thandle_t h) { return static_cast<MemoryFile*>(h)->bytes.size(); }

int map_proc(thandle_t, void**, toff_t*) { return 0; }

void unmap_proc(thandle_t, void*, toff_t) {}

int on_error(TIFF*, void* user, const char*, const char* format, va_list args) {
  auto* f = static_cast<MemoryFile*>(user);
  if (f->error.empty()) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    f->error = text;
  }
  return 1;
}

int on_warning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
  void operator()(TIFF* t) const { TIFFClose(t); }
};

Resolution resolution_of(TIFF* tif) {
  float x = 0, y = 0;
  std::uint16_t unit = RESUNIT_INCH;
  if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) != 1 || TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y) != 1)
    return {};
  TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
  if (unit != RESUNIT_INCH && unit != RESUNIT_CENTIMETER) return {};
  if (!(x > 0 && x < 1e7f && y > 0 && y < 1e7f)) return {};
  // The tag is a fraction; kept to a thousandth of a pixel per inch.
  const double per_inch = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
  return Resolution{std::llround(x * per_inch * 1000), 1000, std::llround(y * per_inch * 1000), 1000};
}

}  // namespace

bool decode_tiff(std::span<const std::uint8_t> bytes, RgbImage& image, std::string& error,
                 std::int64_t max_pixels) {
  MemoryFile file{bytes, 0, {}};
  std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                       TIFFOpenOptionsFree);
  if (!options) {
    error = "not enough memory";
    return false;
  }
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), on_error, &file);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), on_warning, &file);
  // No single buffer of the library may outgrow what the pixels themselves may take.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(std::clamp<std::int64_t>(
                                                         max_pixels * 8, 16 << 20, std::int64_t{1} << 31)));
  std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpenExt("image", "rm", &file, read_proc, write_proc,
                                                          seek_proc, close_proc, size_proc, map_proc,
                                                          unmap_proc, options.get()));
  auto fail = [&](const std::string& fallback) {
    error = file.error.empty() ? fallback : file.error;
    return false;
  };
  if (!tif) return fail("not a TIFF file");

  char why[1024] = {};
  if (!TIFFRGBAImageOK(tif.get(), why)) return fail(why);
  TIFFRGBAImage reader{};
  if (!TIFFRGBAImageBegin(&reader, tif.get(), 0, why)) return fail(why);
  const std::uint16_t orientation = reader.orientation;
  // Read the rows as stored; the orientation is applied afterwards, turns included.
  reader.orientation = ORIENTATION_TOPLEFT;
  reader.req_orientation = ORIENTATION_TOPLEFT;
  // 16-bit samples are reduced by truncating v * 255 / 65535, as the PNG decoder does, so that one
  // picture prints alike in either format; the library would round.
  // Straight alpha is premultiplied by truncation too, so that white shows through as PNG's does.
  if (reader.UaToAa != nullptr) {
    for (std::uint32_t a = 0; a < 256; ++a) {
      for (std::uint32_t v = 0; v < 256; ++v)
        reader.UaToAa[a << 8 | v] = static_cast<std::uint8_t>(v * a / 255);
    }
  }
  if (reader.Bitdepth16To8 != nullptr) {
    for (std::uint32_t v = 0; v <= 0xFFFF; ++v) reader.Bitdepth16To8[v] = static_cast<std::uint8_t>(v / 257);
  }
  if (!allocate(image, reader.width, reader.height, max_pixels, error)) {
    TIFFRGBAImageEnd(&reader);
    return false;
  }
  std::vector<std::uint32_t> rgba(static_cast<std::size_t>(image.width * image.height));
  const int got = TIFFRGBAImageGet(&reader, rgba.data(), reader.width, reader.height);
  TIFFRGBAImageEnd(&reader);
  if (got != 1) return fail("the pixels could not be read");

  // The reader hands over premultiplied colour, so white shows through by what alpha leaves.
  std::uint8_t* dst = image.rgb.data();
  for (const std::uint32_t p : rgba) {
    const unsigned gap = 255 - TIFFGetA(p);
    *dst++ = static_cast<std::uint8_t>(std::min(255u, TIFFGetR(p) + gap));
    *dst++ = static_cast<std::uint8_t>(std::min(255u, TIFFGetG(p) + gap));
    *dst++ = static_cast<std::uint8_t>(std::min(255u, TIFFGetB(p) + gap));
  }
  image.resolution = resolution_of(tif.get());
  std::uint32_t profile_size = 0;
  void* profile = nullptr;
  if (TIFFGetField(tif.get(), TIFFTAG_ICCPROFILE, &profile_size, &profile) == 1)
    image.notes.emplace_back(profile_note());
  apply_orientation(image, orientation);
  return true;
}

}  // namespace imageio
