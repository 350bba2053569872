// The image printer's header analysis: validation, sizes with their 32-bit limits, core conversion, row
// origin.
#include <gtest/gtest.h>

#include <cstring>

#include "printing/PrnDib.h"
#include "tests/printing/dib_fixture.h"

using namespace prn_test;

namespace {

// Builds a 40-byte header whose defaults describe a plain uncompressed image. Zero for the image
// size or the colour count means "not stated", which matters to the compressed and colour-table
// cases.
BITMAPINFOHEADER info(LONG w, LONG h, WORD bpp, DWORD compression = BI_RGB, DWORD size_image = 0,
                      DWORD clr_used = 0) {
  BITMAPINFOHEADER i{};
  i.biSize = 40;
  i.biWidth = w;
  i.biHeight = h;
  i.biPlanes = 1;
  i.biBitCount = bpp;
  i.biCompression = compression;
  i.biSizeImage = size_image;
  i.biClrUsed = clr_used;
  return i;
}

// The field order is the order in which the table of expected values below is written.
struct Sizes {
  std::int32_t block, colors, masks, image, stride;
  BOOL top_down;
};

Sizes sizes_of(const void* header) {
  // All fields start at zero, so the zeros expected for a refused header hold whether the routine
  // writes them or leaves them.
  Sizes s{};
  s.block = PrnDibGetHeaderSizes(header, s.colors, s.masks, s.image, s.stride, s.top_down);
  return s;
}

}  // namespace

TEST(DibHeader, Validation) {
  // A negative height means rows stored from the top, which is accepted for plain RGB but not for
  // RLE. RLE must also state its image size. The 24-bit RLE8 case shows that compression is not
  // matched against the bit count at this stage.
  struct Case {
    const char* name;
    BITMAPINFOHEADER h;
    bool valid;
  } cases[] = {
      {"top-down rgb", info(4, -10, 8), true},
      {"top-down rle8", info(4, -10, 8, BI_RLE8, 100), false},
      {"rle8 without size", info(4, 10, 8, BI_RLE8, 0), false},
      {"rle8 with 24 bits passes", info(4, 10, 24, BI_RLE8, 100), true},
      {"width 0", info(0, 10, 8), false},
      {"width negative", info(-4, 10, 8), false},
      {"height 0", info(4, 0, 8), false},
      {"16-bit compression 5", info(4, 4, 16, 5, 100), false},
      {"bitfields 32", info(4, 4, 32, BI_BITFIELDS, 64), true},
      {"bit count 2", info(4, 4, 2), false},
  };
  for (auto& c : cases) EXPECT_EQ(PrnDibValidateHeader(&c.h) != 0, c.valid) << c.name;

  BITMAPINFOHEADER planes = info(4, 4, 8);
  planes.biPlanes = 2;
  EXPECT_EQ(PrnDibValidateHeader(&planes), 0);
  // 108 and 124 are the sizes of the version 4 and version 5 headers. Only the 40-byte and the
  // 12-byte forms are accepted here.
  for (DWORD size : {108u, 124u, 0u}) {
    BITMAPINFOHEADER v5 = info(4, 4, 8);
    v5.biSize = size;
    EXPECT_EQ(PrnDibValidateHeader(&v5), 0) << size;
  }
  EXPECT_EQ(PrnDibValidateHeader(nullptr), 0);

  // The fields are size, width, height, planes and bit count.
  BITMAPCOREHEADER core{12, 4, 4, 1, 24};
  EXPECT_NE(PrnDibValidateHeader(&core), 0);
  EXPECT_NE(PrnDibIsCoreHeader(&core), 0);
  core.bcWidth = 0;
  EXPECT_EQ(PrnDibValidateHeader(&core), 0);
  // A core header knows 1, 4, 8 and 24 bits only, so 16 is refused although an info header may
  // have it.
  core = BITMAPCOREHEADER{12, 4, 4, 1, 16};
  EXPECT_EQ(PrnDibValidateHeader(&core), 0);
}

TEST(DibHeader, SizesAndCounts) {
  // The block is 40 header bytes, plus 4 per mask and 4 per colour: 40 + 3 * 4 + 5 * 4 = 72 for
  // the bit-field case. Strides round up to four bytes, so 33 one-bit pixels take 8 bytes and
  // three 24-bit pixels take 12, not 9.
  struct Case {
    const char* name;
    BITMAPINFOHEADER h;
    Sizes want;
  } cases[] = {
      {"8-bit default table", info(4, 2, 8), {1064, 256, 0, 8, 4, 0}},
      {"8-bit 17 colours", info(4, 2, 8, BI_RGB, 0, 17), {108, 17, 0, 8, 4, 0}},
      {"8-bit table capped at 256", info(4, 2, 8, BI_RGB, 0, 100000), {1064, 256, 0, 8, 4, 0}},
      {"1-bit table capped at 2", info(33, 1, 1, BI_RGB, 0, 16), {48, 2, 0, 8, 8, 0}},
      {"16-bit bitfields", info(2, 2, 16, BI_BITFIELDS, 8, 5), {72, 5, 3, 8, 4, 0}},
      {"24-bit 3 wide top-down", info(3, -2, 24), {40, 0, 0, 24, 12, -1}},
      {"32-bit rgb with table", info(1, 1, 32, BI_RGB, 0, 2), {48, 2, 0, 4, 4, 0}},
  };
  for (auto& c : cases) {
    const Sizes s = sizes_of(&c.h);
    EXPECT_EQ(s.block, c.want.block) << c.name;
    EXPECT_EQ(s.colors, c.want.colors) << c.name;
    EXPECT_EQ(s.masks, c.want.masks) << c.name;
    EXPECT_EQ(s.image, c.want.image) << c.name;
    EXPECT_EQ(s.stride, c.want.stride) << c.name;
    EXPECT_EQ(s.top_down, c.want.top_down) << c.name;
  }

  BITMAPCOREHEADER core{12, 3, 2, 1, 24};
  Sizes s = sizes_of(&core);
  // The block size is that of the converted info header, so a core header counts as 40 and not as
  // its own 12 bytes.
  EXPECT_EQ(s.block, 40);
  EXPECT_EQ(s.colors, 0);
  EXPECT_EQ(s.image, 24);
  core.bcBitCount = 8;
  // With 8 bits the table is counted at four bytes per colour, although a core table stores three.
  EXPECT_EQ(sizes_of(&core).block, 40 + 4 * 256);
}

TEST(DibHeader, SizesThatDoNotFit32BitsAreRefused) {
  // Each of these wraps in 32-bit arithmetic into a small or negative size.
  BITMAPINFOHEADER cases[] = {
      info(0x7FFFFFFF, 1, 32),                // stride 2^33
      info(70000, 70000, 32),                 // image size ~19.6e9
      info(1, -2147483647 - 1, 8),            // |height| = 2^31
      info(1, 1, 24, BI_RGB, 0, 0x40000000),  // colour table of 2^32 bytes
      info(0x7FFFFFFF, 0x7FFFFFFF, 32),       // stride x height past 64 bits
      info(0x7FFFFFFF, 0x7FFFFFFF, 0xFFFF),   // an unknown bit count does not help
  };
  for (auto& h : cases) {
    const Sizes s = sizes_of(&h);
    // A block size of 0 is the sign of refusal, for a null header as well.
    EXPECT_EQ(s.block, 0) << h.biWidth << "x" << h.biHeight;
    EXPECT_EQ(s.image, 0);
    EXPECT_EQ(s.stride, 0);
  }
  EXPECT_EQ(sizes_of(nullptr).block, 0);
}

TEST(DibHeader, CoreHeaderConvertsToInfoForm) {
  PackedDib d = make_dib(5, 3, 4, grey_table(16));
  std::vector<BYTE> core = core_header_of(d);
  // Filled with 0xEE so that a field or a reserved byte the conversion fails to write shows up in
  // the checks.
  std::vector<BYTE> out(40 + 4 * 16, 0xEE);
  // The caller supplies the colour count and the image size. Five 4-bit pixels take 3 bytes,
  // padded to 4, and three rows make 12.
  ASSERT_NE(PrnDibCoreToInfoHeader(core.data(), out.data(), 16, 12), 0);
  BITMAPINFOHEADER h;
  std::memcpy(&h, out.data(), sizeof h);
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, 5);
  EXPECT_EQ(h.biHeight, 3);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, 4);
  EXPECT_EQ(h.biCompression, BI_RGB);
  EXPECT_EQ(h.biSizeImage, 12u);
  EXPECT_EQ(h.biXPelsPerMeter, 0);
  EXPECT_EQ(h.biClrUsed, 16u);
  EXPECT_EQ(h.biClrImportant, 16u);
  // The converted table equals the 40-byte twin's, reserved bytes zeroed.
  EXPECT_EQ(0, std::memcmp(out.data() + 40, d.header.data() + 40, 4 * 16));
}

TEST(DibHeader, RowOriginForBothStorageOrders) {
  BYTE bits[36] = {};
  BYTE* first = nullptr;
  std::int32_t step = 0;
  PrnDibGetRowOrigin(bits, 36, 12, 0, first, step);
  // The origin is the image's top row. Stored bottom-up in 36 bytes it begins at 36 - 12 = 24, and
  // the next row down lies 12 bytes earlier. Stored top-down it begins at 0 and the step is
  // positive.
  EXPECT_EQ(first, bits + 24);
  EXPECT_EQ(step, -12);
  PrnDibGetRowOrigin(bits, 36, 12, -1, first, step);
  EXPECT_EQ(first, bits);
  EXPECT_EQ(step, 12);
}
