// The image decoders against files an independent encoder made: each prints at 1:1 with the pixels
// that encoder decodes from it, in the smallest format that holds them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/kernel/unicode.h"
#include "platform/print/printers.h"
#include "printing/PrnDib.h"
#include "printing/PrnUtils.h"
#include "tools/imageio/image_decode.h"

namespace {

namespace fs = std::filesystem;

fs::path fixture(const std::string& name) {
  return fs::path(PRN_SOURCE_DIR) / "tests/tools/imageio/fixtures" / name;
}

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The DIB printed at one device pixel per image pixel on a Memory printer's sheet of the image's size.
print::Raster print_one_to_one(const imageio::PackedDib& dib) {
  const auto info = print::ad_hoc_printer("Memory", dib.width, dib.height, 96);
  print::Printer printer(*info);
  HDC dc = printer.create_dc();
  DOCINFOW doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = u"decoded";
  EXPECT_GT(StartDocW(dc, &doc), 0);
  EXPECT_GT(StartPage(dc), 0);
  EXPECT_EQ(PrnDibPrint(dc, 0, 0, dib.width, dib.height, 0, 0, dib.width, dib.height, dib.header.data(),
                        dib.bits.data(), nullptr, TRUE, FALSE, TRect(0, 0, dib.width, dib.height), nullptr,
                        nullptr),
            1);
  EXPECT_GT(EndPage(dc), 0);
  EXPECT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  return printer.pages().at(0);
}

struct Case {
  const char* file;
  int tolerance;  // per channel: 0, or the lossy decoders' rounding
  int bits;       // the DIB's bits per pixel
  int dpi;        // the stated resolution, rounded; 0 when the file states none
  bool profile_note;
};

// 1:1 pixels for every format, header version and depth; orientation, alpha and 16-bit cases included.
// The 7 x 5 pictures have 35 colours, so they print from 8-bit DIBs; the larger photos need 24 bits.
// Alpha is laid on white in 8 bits here and in 16 bits by the other encoder: one step apart at most.
const Case kCases[] = {
    {"png-rgb8.png", 0, 8, 300, false},     {"png-palette.png", 0, 4, 0, false},  // five colours
    {"png-gray16.png", 0, 8, 0, false},     {"png-rgba16.png", 0, 8, 0, false},
    {"png-rgba8.png", 0, 8, 0, false},      {"png-bilevel.png", 0, 1, 0, false},
    {"jpeg-rgb.jpg", 0, 24, 150, false},    {"jpeg-gray.jpg", 0, 8, 0, false},
    {"jpeg-cmyk.jpg", 0, 24, 0, false},     {"jpeg-orient3.jpg", 0, 8, 0, false},
    {"jpeg-orient6.jpg", 0, 8, 0, false},   {"jpeg-orient8.jpg", 0, 8, 0, false},
    {"tiff-rgb8.tif", 0, 8, 102, false},  // 40 pixels per centimetre
    {"tiff-rgb16-lzw.tif", 0, 8, 0, false}, {"tiff-alpha.tif", 0, 8, 0, false},
    {"tiff-palette.tif", 1, 4, 0, false},  // the library takes the high byte of 16-bit map entries
    {"tiff-orient2.tif", 0, 8, 0, false},   {"tiff-orient3.tif", 0, 8, 0, false},
    {"tiff-orient4.tif", 0, 8, 0, false},   {"tiff-orient5.tif", 0, 8, 0, false},
    {"tiff-orient6.tif", 0, 8, 0, false},   {"tiff-orient7.tif", 0, 8, 0, false},
    {"tiff-orient8.tif", 0, 8, 0, false},   {"webp-lossless.webp", 0, 8, 0, false},
    {"webp-alpha.webp", 0, 8, 0, false},    {"webp-lossy.webp", 0, 24, 0, false},
    {"gif-palette.gif", 0, 4, 0, false},    {"gif-transparent.gif", 0, 4, 0, false},
    {"gif-animated.gif", 0, 1, 0, false},  // the first of two frames, one colour
    {"bmp-v3-24.bmp", 0, 8, 200, false},    {"bmp-v4-24.bmp", 0, 8, 0, false},
    {"bmp-v5-24.bmp", 0, 8, 0, false},      {"bmp-core-24.bmp", 0, 8, 0, false},
    {"bmp-v4-565.bmp", 0, 8, 0, false},     {"bmp-v5-32-alpha.bmp", 0, 8, 0, false},
    {"bmp-v5-profile.bmp", 0, 8, 0, true},  {"bmp-rle8.bmp", 0, 4, 0, false},
    {"bmp-palette1.bmp", 0, 1, 0, false},   {"bmp-4x2-24.bmp", 0, 1, 0, false},  // two colours
};

int rounded_dpi(std::int64_t num, std::int64_t den) { return static_cast<int>((num + den / 2) / den); }

TEST(ImageDecode, EveryFormatPrintsOneToOneWithTheEncodersPixels) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    imageio::PackedDib dib;
    std::string error;
    ASSERT_TRUE(imageio::load_image_file(fixture(c.file).string(), dib, error)) << error;
    EXPECT_EQ(dib.bits_per_pixel, c.bits);
    EXPECT_EQ(dib.resolution.stated() ? rounded_dpi(dib.resolution.x_num, dib.resolution.x_den) : 0, c.dpi);
    EXPECT_EQ(!dib.notes.empty(), c.profile_note);

    const std::vector<std::uint8_t> want = read_bytes(fixture(std::string(c.file) + ".rgb"));
    ASSERT_EQ(want.size(), static_cast<std::size_t>(dib.width) * dib.height * 3)
        << dib.width << "x" << dib.height;
    const print::Raster page = print_one_to_one(dib);
    int worst = 0;
    std::string where;
    for (int y = 0; y < dib.height; ++y) {
      for (int x = 0; x < dib.width; ++x) {
        const COLORREF got = page.pixel(x, y);
        const std::uint8_t* w = &want[(static_cast<std::size_t>(y) * dib.width + x) * 3];
        const int channels[3] = {GetRValue(got), GetGValue(got), GetBValue(got)};
        for (int k = 0; k < 3; ++k) {
          const int diff = std::abs(channels[k] - w[k]);
          if (diff > worst) {
            worst = diff;
            where = std::to_string(x) + "," + std::to_string(y) + " channel " + std::to_string(k) + ": " +
                    std::to_string(channels[k]) + " for " + std::to_string(w[k]);
          }
        }
      }
    }
    EXPECT_LE(worst, c.tolerance) << "worst at " << where;
  }
}

TEST(ImageDecode, BmpsTheEnginesReaderRefusesDecodeHere) {
  // A header beyond 40 bytes and an image of fewer than 32 bytes of pixels are well formed, yet the
  // engines' own reader takes neither.
  for (const char* name : {"bmp-v4-24.bmp", "bmp-v5-32-alpha.bmp", "bmp-4x2-24.bmp"}) {
    SCOPED_TRACE(name);
    void* header = nullptr;
    void* bits = nullptr;
    std::int32_t width = 0, height = 0;
    EXPECT_FALSE(PrnLoadDibFromFile(kernel::to_utf16(fixture(name).string()), header, bits, width, height));
    imageio::PackedDib dib;
    std::string error;
    EXPECT_TRUE(imageio::load_image_file(fixture(name).string(), dib, error)) << error;
    EXPECT_TRUE(PrnDibValidateHeader(dib.header.data()));
  }
}

TEST(ImageDecode, DamagedFilesFailWithTheDecodersReason) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    const std::vector<std::uint8_t> whole = read_bytes(fixture(c.file));
    const imageio::Format format = imageio::sniff_format(whole);
    ASSERT_NE(format, imageio::Format::Unknown);
    // Cut in half: every decoder must notice that the file ends early.
    const std::span<const std::uint8_t> half(whole.data(), whole.size() / 2);
    imageio::PackedDib dib;
    std::string error;
    EXPECT_FALSE(imageio::decode_image(half, dib, error));
    EXPECT_EQ(error.rfind(std::string(imageio::format_name(format)) + ": ", 0), 0u) << error;
    EXPECT_GT(error.size(), std::string(imageio::format_name(format)).size() + 2) << error;
    EXPECT_TRUE(dib.header.empty() && dib.bits.empty());
  }
}

TEST(ImageDecode, UnknownAndOversizedInputsAreRefused) {
  imageio::PackedDib dib;
  std::string error;
  const std::string text = "just some text, not a picture";
  EXPECT_FALSE(
      imageio::decode_image({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, dib, error));
  EXPECT_NE(error.find("PNG, JPEG, TIFF"), std::string::npos) << error;

  EXPECT_FALSE(imageio::decode_image({}, dib, error));

  // 7 x 5 pixels against a limit of 34.
  const std::vector<std::uint8_t> png = read_bytes(fixture("png-rgb8.png"));
  EXPECT_FALSE(imageio::decode_image(png, dib, error, 34));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
  EXPECT_TRUE(imageio::decode_image(png, dib, error, 35)) << error;

  EXPECT_FALSE(imageio::load_image_file(fixture("no-such-file.png").string(), dib, error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

}  // namespace
