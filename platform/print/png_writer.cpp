// Encodes a page raster as a PNG file through libpng.
#include "platform/print/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <new>

namespace print {
namespace {

/// What libpng's callbacks reach: the output bytes and the first error's text.
struct Encoding {
  std::vector<std::uint8_t>* out = nullptr;
  char error[128] = {};  // libpng's message lives in the write struct, which goes before it is shown
  bool cancelled = false;
};

void on_error(png_structp png, png_const_charp message) {
  auto* e = static_cast<Encoding*>(png_get_error_ptr(png));
  if (e->error[0] == '\0') std::snprintf(e->error, sizeof e->error, "%s", message);
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void on_write(png_structp png, png_bytep data, png_size_t length) {
  auto* e = static_cast<Encoding*>(png_get_io_ptr(png));
  try {
    e->out->insert(e->out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}

void on_flush(png_structp) {}

// libpng reports errors by longjmp: this frame holds no object with a destructor, so the jump
// skips nothing. The check runs between rows, outside any libpng call.
bool write_rows(png_structp png, png_infop info, const Raster& raster, const RowCheck* keep_going,
                Encoding* e) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(raster.width), static_cast<png_uint_32>(raster.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Pages are mostly white: no filters and a low level keep large pages quick at little cost in size.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  png_set_bgr(png);
  const std::size_t stride = static_cast<std::size_t>(raster.width) * 3;
  for (int y = 0; y < raster.height; ++y) {
    if (*keep_going && !(*keep_going)(y, raster.height)) {
      e->cancelled = true;
      return false;
    }
    png_write_row(png, raster.bgr.data() + stride * static_cast<std::size_t>(y));
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::string encode_png(const Raster& raster, std::vector<std::uint8_t>& out, const RowCheck& keep_going) {
  out.clear();
  Encoding e;
  e.out = &out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &e, on_error, on_warning);
  if (png == nullptr) return "PNG: out of memory";
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return "PNG: out of memory";
  }
  png_set_write_fn(png, &e, on_write, on_flush);
  const bool ok = write_rows(png, info, raster, &keep_going, &e);
  png_destroy_write_struct(&png, &info);
  if (ok) return {};
  out.clear();
  if (e.cancelled) return "cancelled";
  return std::string("PNG: ") + (e.error[0] != '\0' ? e.error : "unknown error");
}

}  // namespace print
