// The sample form rendered to a PNG and compared with the committed golden image. Set
// PRN_UPDATE_GOLDEN=1 to write a new golden image after a deliberate change of the look.
#include <png.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/print/png_writer.h"
#include "tests/platform/vcl/paint_fixture.h"
#include "tests/platform/vcl/vcl_test.h"

namespace {

using vcl_test::Surface;
using vcl_test::VclTest;

const char* const kGolden = PRN_SOURCE_DIR "/tests/platform/vcl/golden/sample_form.png";

// Has the form draw itself into a 24-bit surface through WM_PRINT, then copies the pixels from the
// top row down as blue, green and red without padding between rows. read_png produces the same
// layout, so the two can be compared byte by byte.
print::Raster render_sample() {
  auto form = std::unique_ptr<vcl_test::TSampleForm>(New<vcl_test::TSampleForm>(nullptr));
  vcl_test::fill_sample_picture(form->Image1);
  form->Box1->VertScrollBar()->SetRange(60);
  Surface s(form->Width(), form->Height(), 24, RGB(255, 0, 255));
  form->Perform(WM_PRINT, reinterpret_cast<WPARAM>(s.dc()),
                PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN | PRF_OWNED);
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

// Decodes a PNG file into blue-green-red bytes; false when it cannot be read.
bool read_png(const char* path, print::Raster& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  // Set after the header is read, because that step fills in the file's own format, and before the
  // buffer is sized, because PNG_IMAGE_SIZE depends on it. A 10 x 10 image then takes 300 bytes.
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

void write_png(const print::Raster& r, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  // A failed ASSERT leaves only this function, not the test that called it.
  ASSERT_EQ(print::encode_png(r, bytes), "");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(VclTest, SampleFormMatchesTheGoldenImage) {
  const print::Raster actual = render_sample();
  // Only the presence of the variable counts, so a value of 0 also rewrites the image.
  if (std::getenv("PRN_UPDATE_GOLDEN") != nullptr) {
    write_png(actual, kGolden);
    GTEST_SKIP() << "golden image written to " << kGolden;
  }
  print::Raster golden;
  ASSERT_TRUE(read_png(kGolden, golden)) << "cannot read " << kGolden;
  // The sizes must agree before the loop below, which walks both buffers by the length of the
  // actual one.
  ASSERT_EQ(golden.width, actual.width);
  ASSERT_EQ(golden.height, actual.height);
  // Text is drawn without anti-aliasing, so the pixels must match exactly.
  std::size_t differing = 0;
  // Steps by whole pixels, so one that differs in all three colours counts once.
  for (std::size_t i = 0; i < actual.bgr.size(); i += 3) {
    differing += std::equal(actual.bgr.begin() + static_cast<std::ptrdiff_t>(i),
                            actual.bgr.begin() + static_cast<std::ptrdiff_t>(i + 3),
                            golden.bgr.begin() + static_cast<std::ptrdiff_t>(i))
                     ? 0
                     : 1;
  }
  if (differing != 0) write_png(actual, "sample_form.actual.png");
  EXPECT_EQ(differing, 0u)
      << "pixels differ; the rendering is in sample_form.actual.png in the test's directory";
}

}  // namespace
