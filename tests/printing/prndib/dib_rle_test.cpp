// RLE8 and RLE4 expansion: white fill, runs, literals, deltas, and every way a stream can leave the image.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "printing/PrnDib.h"
#include "tests/printing/dib_fixture.h"

using namespace prn_test;

namespace {

struct Decoded {
  BOOL ok = 0;
  std::vector<BYTE> bits;  // stored rows, bottom row first
  int stride = 0;
  DWORD compression_after = 0;
};

// Expands `stream` as the engine would: a private header block with biSizeImage = the stream length
// (unless given) and a block of the expanded size. The engine does not clear that block, so it starts
// out holding a value no test expects: every byte must be set by the decoder.
Decoded decode(int width, int height, int bpp, std::vector<RGBQUAD> colors, std::vector<BYTE> stream,
               DWORD compression, DWORD size_image = 0, std::size_t spare = 0) {
  PackedDib dib = make_dib(width, height, bpp, colors, false, compression);
  dib.info().biSizeImage = size_image != 0 ? size_image : static_cast<DWORD>(stream.size());
  Decoded out;
  out.stride = dib.stride();
  out.bits.assign(dib.bits.size() + spare, 0x5A);
  TPrnDibImage image{};
  image.Header = &dib.info();
  image.HeaderSize = static_cast<std::int32_t>(dib.header.size());
  image.ColorCount = static_cast<std::int32_t>(colors.size());
  image.ImageSize = static_cast<std::int32_t>(out.bits.size());
  image.RowStride = out.stride;
  image.Bits = out.bits.data();
  // A stream copy of exactly its length lets the sanitizer catch any read past it.
  std::vector<BYTE> exact(stream);
  out.ok = PrnDibDecodeRle(dib.header.data(), exact.empty() ? nullptr : exact.data(), &image);
  out.compression_after = dib.info().biCompression;
  return out;
}

std::vector<RGBQUAD> table_with_white_at(int n, int white) {
  std::vector<RGBQUAD> t(n, RGBQUAD{10, 20, 30, 0});
  if (white >= 0) t[white] = RGBQUAD{255, 255, 255, 0};
  return t;
}

std::vector<BYTE> row(const Decoded& d, int stored_row, int count) {
  return {d.bits.begin() + stored_row * d.stride, d.bits.begin() + stored_row * d.stride + count};
}

}  // namespace

TEST(DibRle, EmptyStreamFillsWithTheWhiteEntry) {
  const std::vector<BYTE> eob = {0, 1};
  struct Case {
    int bpp;
    DWORD compression;
    int white;
    BYTE fill;
  } cases[] = {
      {8, BI_RLE8, 7, 7},
      {8, BI_RLE8, -1, 0},
      {4, BI_RLE4, 15, 0xFF},
      {4, BI_RLE4, 2, 0x22},
  };
  for (const auto& c : cases) {
    const Decoded d =
        decode(8, 3, c.bpp, table_with_white_at(c.bpp == 8 ? 256 : 16, c.white), eob, c.compression);
    ASSERT_NE(d.ok, 0);
    EXPECT_EQ(d.compression_after, BI_RGB);
    for (BYTE b : d.bits) ASSERT_EQ(b, c.fill) << c.bpp << " white " << c.white;
  }
  // A block longer than its rows is filled to its end too.
  const Decoded longer = decode(8, 3, 8, table_with_white_at(256, 7), {2, 1, 0, 1}, BI_RLE8, 0, 5);
  ASSERT_NE(longer.ok, 0);
  EXPECT_EQ(std::count(longer.bits.begin(), longer.bits.end(), BYTE{7}),
            std::ptrdiff_t(longer.bits.size()) - 2);
  // RLE4 looks for white among the first 16 entries only.
  const Decoded d = decode(8, 1, 4, table_with_white_at(16, -1), eob, BI_RLE4);
  EXPECT_EQ(d.bits[0], 0x00);
}

TEST(DibRle, Rle8RunsLiteralsDeltaAndEndOfLine) {
  // Row 0: literal of 3 (padded), run of 2; end of line. Row 1: 4 pixels, delta (2, 1) to pixel 6 of row 2.
  const std::vector<BYTE> stream = {0, 3, 1, 2, 3, 0, 2, 9, 0, 0, 4, 5, 0, 2, 2, 1, 2, 6, 0, 1};
  const Decoded d = decode(8, 3, 8, table_with_white_at(16, 15), stream, BI_RLE8);
  ASSERT_NE(d.ok, 0);
  EXPECT_EQ(row(d, 0, 8), (std::vector<BYTE>{1, 2, 3, 9, 9, 15, 15, 15}));
  EXPECT_EQ(row(d, 1, 8), (std::vector<BYTE>{5, 5, 5, 5, 15, 15, 15, 15}));
  EXPECT_EQ(row(d, 2, 8), (std::vector<BYTE>{15, 15, 15, 15, 15, 15, 6, 6}));
  // A literal of 4 has no pad byte.
  const Decoded even = decode(4, 1, 8, {}, {0, 4, 1, 2, 3, 4, 0, 1}, BI_RLE8);
  ASSERT_NE(even.ok, 0);
  EXPECT_EQ(row(even, 0, 4), (std::vector<BYTE>{1, 2, 3, 4}));
}

TEST(DibRle, Rle4NibblesKeepTheirNeighbours) {
  const auto white0 = table_with_white_at(16, 0);
  // Run of 5 of 0x12 at x = 0: 0x12 0x12 then 1 into the high nibble of the third byte.
  Decoded d = decode(8, 1, 4, white0, {5, 0x12, 0, 1}, BI_RLE4);
  ASSERT_NE(d.ok, 0);
  EXPECT_EQ(row(d, 0, 4), (std::vector<BYTE>{0x12, 0x12, 0x10, 0x00}));
  // A delta to x = 1, then a run of 3 of 0x34: 3 into the low nibble of byte 0, then 4 and 3.
  d = decode(8, 1, 4, white0, {0, 2, 1, 0, 3, 0x34, 0, 1}, BI_RLE4);
  ASSERT_NE(d.ok, 0);
  EXPECT_EQ(row(d, 0, 4), (std::vector<BYTE>{0x03, 0x43, 0x00, 0x00}));
  // Literal of 5 pixels: 3 data bytes and one pad (6 in all), then a run of 2 of 0x77 at x = 5.
  d = decode(8, 1, 4, white0, {0, 5, 0x12, 0x34, 0x50, 0, 2, 0x77, 0, 1}, BI_RLE4);
  ASSERT_NE(d.ok, 0);
  EXPECT_EQ(row(d, 0, 4), (std::vector<BYTE>{0x12, 0x34, 0x57, 0x70}));
  // Literal of 4 pixels: 2 data bytes, no pad.
  d = decode(8, 1, 4, white0, {0, 4, 0xAB, 0xCD, 2, 0xEE, 0, 1}, BI_RLE4);
  ASSERT_NE(d.ok, 0);
  EXPECT_EQ(row(d, 0, 4), (std::vector<BYTE>{0xAB, 0xCD, 0xEE, 0x00}));
}

TEST(DibRle, EndOfLineAfterTheLastRowIsAccepted) {
  const Decoded d = decode(2, 2, 8, {}, {2, 1, 0, 0, 2, 3, 0, 0, 0, 1}, BI_RLE8);
  ASSERT_NE(d.ok, 0);
  EXPECT_EQ(row(d, 1, 2), (std::vector<BYTE>{3, 3}));
  // So is a delta along that row, which sets nothing (the block ends with the last row).
  const Decoded along = decode(4, 1, 8, {}, {4, 1, 0, 0, 0, 2, 3, 0, 0, 1}, BI_RLE8);
  ASSERT_NE(along.ok, 0);
  EXPECT_EQ(along.bits, (std::vector<BYTE>{1, 1, 1, 1}));
}

TEST(DibRle, StreamsThatLeaveTheImageOrEndEarlyFail) {
  struct Case {
    const char* name;
    int bpp;
    DWORD compression;
    std::vector<BYTE> stream;
    DWORD size_image;
  } cases[] = {
      {"run past the row", 8, BI_RLE8, {5, 1, 0, 1}, 0},
      {"run into the padding", 4, BI_RLE4, {5, 0x11, 0, 1}, 0},
      {"literal past the row", 8, BI_RLE8, {0, 5, 1, 2, 3, 4, 5, 0, 0, 1}, 0},
      {"delta right of the row", 8, BI_RLE8, {0, 2, 5, 0, 0, 1}, 0},
      {"delta below the image", 8, BI_RLE8, {0, 2, 0, 3, 0, 1}, 0},
      {"write below the last row", 8, BI_RLE8, {0, 0, 0, 0, 1, 1, 0, 1}, 0},
      {"end of line twice past", 8, BI_RLE8, {0, 0, 0, 0, 0, 0, 0, 1}, 0},
      {"no end of bitmap", 8, BI_RLE8, {2, 1}, 0},
      {"end of bitmap beyond biSizeImage", 8, BI_RLE8, {2, 1, 0, 1}, 2},
      {"literal cut by the stream end", 8, BI_RLE8, {0, 4, 1, 2}, 0},
      {"delta cut by the stream end", 8, BI_RLE8, {0, 2, 1}, 0},
      {"odd byte at the end", 8, BI_RLE8, {0}, 0},
      {"rle8 on 4 bits", 4, BI_RLE8, {0, 1}, 0},
      {"rle4 on 8 bits", 8, BI_RLE4, {0, 1}, 0},
  };
  for (const auto& c : cases) {
    const Decoded d = decode(4, 2, c.bpp, {}, c.stream, c.compression, c.size_image);
    EXPECT_EQ(d.ok, 0) << c.name;
  }
  // Neither compression: nothing to decode.
  EXPECT_EQ(decode(4, 2, 8, {}, {0, 1}, BI_RGB).ok, 0);
}

// Random RLE8 streams of runs of every length, literals, deltas within a row and over rows, ends of
// line over rows narrower and wider than a run's store, some ending early and some stopping at a run
// past the row: every stored byte, row padding included, is what setting exactly the coded pixels on
// a white image gives.
TEST(DibRle, Rle8StreamsSetExactlyTheirPixels) {
  const std::uint32_t seed = 1812;
  std::mt19937 rng(seed);
  const auto pick = [&rng](int lo, int hi) {
    return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1));
  };
  const BYTE white = 200;
  for (int round = 0; round < 300; ++round) {
    const int width =
        std::vector<int>{1, 3, 31, 32, 33, 45, 64, 70, 300}[static_cast<std::size_t>(round % 9)];
    const int height = pick(1, 6);
    const int stride = (width + 3) / 4 * 4;
    std::vector<BYTE> expected(static_cast<std::size_t>(stride * height), white);
    std::vector<BYTE> stream;
    bool fails = false;
    int x = 0;
    int y = 0;
    for (int code = 0; code < 200 && y < height; ++code) {
      const int left = width - x;
      const int kind = pick(0, 9);
      BYTE* at = expected.data() + static_cast<std::ptrdiff_t>(y) * stride + x;
      if (kind <= 5 && left > 0) {
        const int n = pick(1, std::min(left, kind == 0 ? 255 : 40));
        const BYTE color = static_cast<BYTE>(pick(0, 255));
        stream.insert(stream.end(), {static_cast<BYTE>(n), color});
        std::fill(at, at + n, color);
        x += n;
      } else if (kind == 6 && left >= 3) {
        const int n = pick(3, std::min(left, 20));
        stream.insert(stream.end(), {0, static_cast<BYTE>(n)});
        for (int i = 0; i < n; ++i) {
          at[i] = static_cast<BYTE>(pick(0, 255));
          stream.push_back(at[i]);
        }
        if (n % 2 != 0) stream.push_back(0);
        x += n;
      } else if (kind == 7) {
        const int dx = pick(0, std::min(left, 255));
        const int dy = pick(0, 4) == 0 && y + 1 < height ? pick(1, std::min(3, height - 1 - y)) : 0;
        stream.insert(stream.end(), {0, 2, static_cast<BYTE>(dx), static_cast<BYTE>(dy)});
        x += dx;
        y += dy;
      } else if (kind == 8 && round % 7 == 0) {
        // A run one pixel longer than the row has left stops the stream here.
        stream.insert(stream.end(), {static_cast<BYTE>(left + 1), 1});
        fails = left + 1 <= 255;
        if (fails) break;
        stream.resize(stream.size() - 2);
      } else {
        stream.insert(stream.end(), {0, 0});
        x = 0;
        ++y;
      }
    }
    if (!fails) stream.insert(stream.end(), {0, 1});
    const Decoded d = decode(width, height, 8, table_with_white_at(256, white), stream, BI_RLE8);
    EXPECT_EQ(d.ok != 0, !fails) << "seed " << seed << " round " << round;
    ASSERT_EQ(d.bits, expected) << "width " << width << ", seed " << seed << " round " << round;
  }
}
