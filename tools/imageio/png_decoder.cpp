// PNG files through libpng: every colour type and depth, as RGBA, laid on white.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "tools/imageio/rgb_image.h"

namespace imageio {
namespace {

// Everything the callbacks and the error path need lives here, outside the frame that calls setjmp.
struct PngRead {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
  std::string error;
  std::vector<std::uint8_t> rgba;
  std::vector<png_bytep> rows;
  bool wide = false;  // 16 bits a channel, most significant byte first
};

void on_error(png_structp png, png_const_charp message) {
  auto* r = static_cast<PngRead*>(png_get_error_ptr(png));
  if (r->error.empty()) r->error = message;
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void on_read(png_structp png, png_bytep out, png_size_t length) {
  auto* r = static_cast<PngRead*>(png_get_io_ptr(png));
  if (length > r->bytes.size() - r->pos) {
    r->error = "the file ends early";
    png_longjmp(png, 1);
  }
  if (length > 0) std::memcpy(out, r->bytes.data() + r->pos, length);
  r->pos += length;
}

// The pixels as 8-bit RGBA rows; the size check runs before any pixel is read.
bool read_rgba(PngRead& r, RgbImage& image, std::int64_t max_pixels) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, on_error, on_warning);
  if (png == nullptr) {
    r.error = "not enough memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    r.error = "not enough memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (r.error.empty()) r.error = "the file is damaged";
    return false;
  }
  png_set_read_fn(png, &r, on_read);
  png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
  png_read_info(png, info);
  const std::int64_t width = png_get_image_width(png, info);
  const std::int64_t height = png_get_image_height(png, info);
  if (!allocate(image, width, height, max_pixels, r.error)) png_longjmp(png, 1);

  png_uint_32 res_x = 0, res_y = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &res_x, &res_y, &unit) && unit == PNG_RESOLUTION_METER) {
    image.resolution = Resolution{std::int64_t{res_x} * 254, 10000, std::int64_t{res_y} * 254, 10000};
  }
  if (png_get_valid(png, info, PNG_INFO_iCCP)) image.notes.emplace_back(profile_note());

  png_set_expand(png);  // palette and low-depth grey to 8 bits, tRNS to an alpha channel
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFFFF, PNG_FILLER_AFTER);  // no alpha: opaque
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  r.wide = png_get_bit_depth(png, info) == 16;
  const std::int64_t bytes_per_pixel = r.wide ? 8 : 4;
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width * bytes_per_pixel)) {
    r.error = "unexpected row layout";
    png_longjmp(png, 1);
  }
  r.rgba.resize(static_cast<std::size_t>(width * height * bytes_per_pixel));
  r.rows.resize(static_cast<std::size_t>(height));
  for (std::int64_t y = 0; y < height; ++y) {
    r.rows[static_cast<std::size_t>(y)] = r.rgba.data() + y * width * bytes_per_pixel;
  }
  png_read_image(png, r.rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

/// Whether every chunk up to IEND lies inside the file. libpng would first make a buffer as long as
/// a chunk claims to be, which for a damaged length takes gigabytes and seconds.
bool chunks_fit(std::span<const std::uint8_t> bytes) {
  std::uint64_t at = 8;
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* p = bytes.data() + at;
    const std::uint64_t length =
        std::uint64_t{p[0]} << 24 | std::uint64_t{p[1]} << 16 | std::uint64_t{p[2]} << 8 | p[3];
    if (length + 12 > bytes.size() - at) return false;
    if (std::memcmp(p + 4, "IEND", 4) == 0) return true;
    at += length + 12;
  }
  return false;
}

}  // namespace

bool decode_png(std::span<const std::uint8_t> bytes, RgbImage& image, std::string& error,
                std::int64_t max_pixels) {
  if (!chunks_fit(bytes)) {
    error = bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0
                ? "the file ends early"
                : "not a PNG file";
    return false;
  }
  PngRead r;
  r.bytes = bytes;
  if (!read_rgba(r, image, max_pixels)) {
    error = r.error;
    return false;
  }
  // 16-bit channels are laid on white at 16 bits, then reduced by truncating v * 255 / 65535, as every
  // other conversion here truncates.
  std::uint8_t* dst = image.rgb.data();
  if (!r.wide) {
    const std::uint8_t* src = r.rgba.data();
    for (std::size_t i = 0, n = r.rgba.size() / 4; i < n; ++i, src += 4, dst += 3) {
      for (int c = 0; c < 3; ++c) dst[c] = over_white(src[c], src[3]);
    }
    return true;
  }
  const std::uint8_t* src = r.rgba.data();
  for (std::size_t i = 0, n = r.rgba.size() / 8; i < n; ++i, src += 8, dst += 3) {
    const std::uint64_t alpha = static_cast<unsigned>(src[6]) << 8 | src[7];
    for (int c = 0; c < 3; ++c) {
      const std::uint64_t v = static_cast<unsigned>(src[2 * c]) << 8 | src[2 * c + 1];
      dst[c] = static_cast<std::uint8_t>((v * alpha + 65535 * (65535 - alpha)) / 65535 / 257);
    }
  }
  return true;
}

}  // namespace imageio
