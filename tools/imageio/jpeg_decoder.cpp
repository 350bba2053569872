// JPEG files through libjpeg(-turbo): grey, colour and CMYK, turned as their Exif block says.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
// jerror.h after jpeglib.h.
#include <jerror.h>

#include "tools/imageio/rgb_image.h"

namespace imageio {
namespace {

// The error manager with the jump back; it and everything the error path needs live outside the
// frame that calls setjmp.
struct JpegRead {
  jpeg_error_mgr manager{};
  std::jmp_buf jump{};
  std::string error;
  std::vector<std::uint8_t> row;
};

[[noreturn]] void on_error(j_common_ptr cinfo) {
  auto* r = reinterpret_cast<JpegRead*>(cinfo->err);
  if (r->error.empty()) {
    char text[JMSG_LENGTH_MAX] = {};
    (*cinfo->err->format_message)(cinfo, text);
    r->error = text;
  }
  std::longjmp(r->jump, 1);
}

// Warnings are kept quiet, except the one for a file that ends early: the rest of the picture would
// be grey, so that is an error.
void on_message(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  if (cinfo->err->msg_code == JWRN_JPEG_EOF) {
    auto* r = reinterpret_cast<JpegRead*>(cinfo->err);
    r->error = "the file ends early";
    std::longjmp(r->jump, 1);
  }
}

void exif_and_profile(jpeg_decompress_struct& cinfo, int& orientation, bool& profile) {
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next) {
    const std::span<const std::uint8_t> data(m->data, m->data_length);
    if (m->marker == JPEG_APP0 + 1 && orientation == 1) orientation = exif_orientation(data);
    if (m->marker == JPEG_APP0 + 2 && data.size() >= 12 &&
        std::string_view(reinterpret_cast<const char*>(m->data), 11) == "ICC_PROFILE") {
      profile = true;
    }
  }
}

bool read_pixels(JpegRead& r, jpeg_decompress_struct& cinfo, std::span<const std::uint8_t> bytes,
                 RgbImage& image, std::int64_t max_pixels, int& orientation) {
  cinfo.err = jpeg_std_error(&r.manager);
  r.manager.error_exit = on_error;
  r.manager.emit_message = on_message;
  if (setjmp(r.jump)) return false;
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
  jpeg_read_header(&cinfo, TRUE);

  bool profile = false;
  exif_and_profile(cinfo, orientation, profile);
  if (profile) image.notes.emplace_back(profile_note());
  if (cinfo.saw_JFIF_marker && (cinfo.density_unit == 1 || cinfo.density_unit == 2)) {
    const std::int64_t scale = cinfo.density_unit == 1 ? 1 : 254;  // dots per cm: x 2.54
    const std::int64_t den = cinfo.density_unit == 1 ? 1 : 100;
    image.resolution = Resolution{cinfo.X_density * scale, den, cinfo.Y_density * scale, den};
  }
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  if (!allocate(image, cinfo.image_width, cinfo.image_height, max_pixels, r.error)) return false;
  jpeg_start_decompress(&cinfo);
  const int channels = cinfo.output_components;
  if (channels != (cmyk ? 4 : 3)) {
    r.error = "unexpected colour layout";
    return false;
  }
  r.row.resize(static_cast<std::size_t>(image.width * channels));
  while (cinfo.output_scanline < cinfo.output_height) {
    std::uint8_t* dst = image.row(cinfo.output_scanline);
    JSAMPROW rows[1] = {r.row.data()};
    if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) {
      r.error = "the file ends early";
      return false;
    }
    if (!cmyk) {
      std::copy(r.row.begin(), r.row.end(), dst);
      continue;
    }
    // Adobe's CMYK files store the inks inverted: 255 is no ink.
    for (std::int64_t x = 0; x < image.width; ++x) {
      const std::uint8_t* p = &r.row[static_cast<std::size_t>(x * 4)];
      for (int c = 0; c < 3; ++c) {
        const unsigned ink = cinfo.saw_Adobe_marker ? p[c] : 255u - p[c];
        const unsigned black = cinfo.saw_Adobe_marker ? p[3] : 255u - p[3];
        dst[x * 3 + c] = static_cast<std::uint8_t>((ink * black + 127) / 255);
      }
    }
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

}  // namespace

bool decode_jpeg(std::span<const std::uint8_t> bytes, RgbImage& image, std::string& error,
                 std::int64_t max_pixels) {
  JpegRead r;
  jpeg_decompress_struct cinfo{};
  int orientation = 1;
  const bool ok = read_pixels(r, cinfo, bytes, image, max_pixels, orientation);
  jpeg_destroy_decompress(&cinfo);
  if (!ok) {
    error = r.error.empty() ? "the file is damaged" : r.error;
    return false;
  }
  apply_orientation(image, orientation);
  return true;
}

}  // namespace imageio
