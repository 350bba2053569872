// Face checks of controls: a golden-image comparison of a control printed whole, and the invariant that a
// control painted at an offset and through a clip into a band gives the same pixels as at the origin.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/print/png_writer.h"
#include "tests/platform/vcl/paint_fixture.h"

namespace vcl_test {

constexpr LPARAM kPrintAll = PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN | PRF_OWNED;
constexpr COLORREF kUntouched = RGB(255, 0, 255);

inline print::Raster raster_of(const Surface& s) {
  print::Raster r;
  r.width = s.width();
  r.height = s.height();
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      const COLORREF c = s.at(x, y);
      r.bgr.insert(r.bgr.end(), {GetBValue(c), GetGValue(c), GetRValue(c)});
    }
  }
  return r;
}

inline bool read_png_file(const std::string& path, print::Raster& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGR;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.bgr.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.bgr.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

/// Prints the control whole (WM_PRINT with every part) and compares it with the golden PNG; with
/// PRN_UPDATE_GOLDEN set, writes the PNG instead and skips.
inline void expect_golden_face(TWinControl* control, const std::string& golden_path) {
  Surface s(control->Width(), control->Height(), 24, kUntouched);
  control->Perform(WM_PRINT, reinterpret_cast<WPARAM>(s.dc()), kPrintAll);
  const print::Raster actual = raster_of(s);
  if (std::getenv("PRN_UPDATE_GOLDEN") != nullptr) {
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(print::encode_png(actual, bytes), "");
    std::ofstream(golden_path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    GTEST_SKIP() << "golden image written to " << golden_path;
  }
  print::Raster golden;
  ASSERT_TRUE(read_png_file(golden_path, golden)) << "cannot read " << golden_path;
  ASSERT_EQ(golden.width, actual.width);
  ASSERT_EQ(golden.height, actual.height);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < actual.bgr.size(); i += 3) {
    if (actual.bgr[i] != golden.bgr[i] || actual.bgr[i + 1] != golden.bgr[i + 1] ||
        actual.bgr[i + 2] != golden.bgr[i + 2]) {
      ++differing;
    }
  }
  EXPECT_EQ(differing, 0u) << "pixels differ from " << golden_path;
}

/// Paints the control with WM_PRINT at the origin, and again into a band that starts inside it, shifted
/// sideways and clipped to an inner rectangle: inside the clip the band holds the same pixels, outside it
/// nothing was touched.
inline void expect_same_at_offset_and_clip(TWinControl* control) {
  const int w = control->Width();
  const int h = control->Height();
  Surface reference(w, h, 24, kUntouched);
  control->Perform(WM_PRINT, reinterpret_cast<WPARAM>(reference.dc()), kPrintAll);

  const int ox = 11;
  const int oy = -(h / 3);
  const RECT clip{3, 2, w - 4, h - 1};
  Surface band(w + 20, h / 2 + 6, 24, kUntouched);
  const int saved = SaveDC(band.dc());
  MoveWindowOrg(band.dc(), ox, oy);
  IntersectClipRect(band.dc(), clip.left, clip.top, clip.right, clip.bottom);
  control->Perform(WM_PRINT, reinterpret_cast<WPARAM>(band.dc()), kPrintAll);
  RestoreDC(band.dc(), saved);

  int wrong = 0;
  for (int by = 0; by < band.height(); ++by) {
    for (int bx = 0; bx < band.width(); ++bx) {
      const int x = bx - ox;
      const int y = by - oy;
      const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
      const COLORREF expected = inside ? reference.at(x, y) : kUntouched;
      if (band.at(bx, by) != expected && ++wrong <= 3) {
        ADD_FAILURE() << "band pixel (" << bx << ", " << by << ") for control pixel (" << x << ", " << y
                      << ") is " << std::hex << band.at(bx, by) << " instead of " << expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace vcl_test
