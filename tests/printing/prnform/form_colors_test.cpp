// The form printer's colour step: the colour count and packing of a band.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "printing/form/PrnFormColors.h"

namespace {

// A bottom-up 24-bit bitmap filled from top-down colour keys (0xRRGGBB).
struct TestBand {
  std::int32_t width, height;
  std::vector<BYTE> bits;
  TestBand(std::int32_t w, std::int32_t h, const std::vector<std::uint32_t>& top_down)
      : width(w), height(h), bits(static_cast<std::size_t>(prn_form::dib_stride(w, 24) * h)) {
    for (std::int32_t y = 0; y < h; ++y) {
      BYTE* row = bits.data() + (h - 1 - y) * prn_form::dib_stride(w, 24);
      for (std::int32_t x = 0; x < w; ++x) {
        const std::uint32_t c = top_down[static_cast<std::size_t>(y * w + x)];
        row[3 * x] = static_cast<BYTE>(c);
        row[3 * x + 1] = static_cast<BYTE>(c >> 8);
        row[3 * x + 2] = static_cast<BYTE>(c >> 16);
      }
    }
  }
  prn_form::Band24 view() const { return {bits.data(), width, height}; }
};

std::uint32_t rgb_of(const RGBQUAD& q) {
  return std::uint32_t{q.rgbRed} << 16 | std::uint32_t{q.rgbGreen} << 8 | q.rgbBlue;
}

// The colour key of output pixel (x, y from the top) of a packed bottom-up DIB.
std::uint32_t unpack(const std::vector<BYTE>& out, std::int32_t w, std::int32_t h, WORD depth,
                     const RGBQUAD* table, std::int32_t x, std::int32_t y) {
  const BYTE* row = out.data() + (h - 1 - y) * prn_form::dib_stride(w, depth);
  switch (depth) {
    case 24:
      return std::uint32_t{row[3 * x + 2]} << 16 | std::uint32_t{row[3 * x + 1]} << 8 | row[3 * x];
    case 8:
      return rgb_of(table[row[x]]);
    case 4:
      return rgb_of(table[x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15]);
    default:
      return rgb_of(table[(row[x / 8] >> (7 - x % 8)) & 1]);
  }
}

}  // namespace

TEST(FormColors, CountChoosesTheSmallestDepthAndKeepsFirstMetOrder) {
  const struct {
    int colors;
    WORD depth;
    int counted;
  } cases[] = {{1, 1, 1},   {2, 1, 2},     {3, 4, 3},      {16, 4, 16},
               {17, 8, 17}, {256, 8, 256}, {257, 24, 257}, {400, 24, 257}};
  for (const auto& c : cases) {
    std::vector<std::uint32_t> px;
    for (int i = 0; i < 20 * 21; ++i) px.push_back(static_cast<std::uint32_t>((i % c.colors) * 40009 + 7));
    const TestBand band(20, 21, px);
    RGBQUAD table[prn_form::kMaxCountedColors + 4] = {};
    const int n = prn_form::count_band_colors(band.view(), table);
    EXPECT_EQ(n, c.counted) << c.colors;
    EXPECT_EQ(prn_form::depth_for_colors(n), c.depth) << c.colors;
    EXPECT_EQ(rgb_of(table[0]), px[0]);  // the top-left pixel is entry 0
    for (int i = 0; i < n; ++i) EXPECT_EQ(rgb_of(table[i]), px[static_cast<std::size_t>(i)]);
    EXPECT_EQ(table[n].rgbRed | table[n].rgbGreen | table[n].rgbBlue, 0);  // nothing past the count
  }
}

TEST(FormColors, PackingRoundTripsAtEveryDepth) {
  std::mt19937 rng(1234);
  for (int colors : {1, 2, 5, 16, 200, 256, 1000}) {
    std::vector<std::uint32_t> palette;
    for (int i = 0; i < colors; ++i) palette.push_back(rng() & 0xFFFFFF);
    const std::int32_t w = 37, h = 9;
    std::vector<std::uint32_t> px;
    for (int i = 0; i < w * h; ++i) px.push_back(palette[rng() % palette.size()]);
    const TestBand band(w, h, px);
    RGBQUAD table[prn_form::kMaxCountedColors] = {};
    const int n = prn_form::count_band_colors(band.view(), table);
    const WORD depth = prn_form::depth_for_colors(n);
    const std::vector<std::int32_t> cols = {0, 3, 4, 5, 17, 36, 36, 1, 2, 9, 10};  // any order, repeats
    const std::vector<std::int32_t> rows = {8, 0, 4};
    const auto ow = static_cast<std::int32_t>(cols.size()), oh = static_cast<std::int32_t>(rows.size());
    std::vector<BYTE> out(static_cast<std::size_t>(prn_form::dib_stride(ow, depth) * oh));
    prn_form::pack_band(band.view(), cols, rows, depth, table, n, out.data());
    for (std::int32_t y = 0; y < oh; ++y) {
      for (std::int32_t x = 0; x < ow; ++x) {
        const std::uint32_t want = px[static_cast<std::size_t>(rows[y] * w + cols[x])];
        ASSERT_EQ(unpack(out, ow, oh, depth, table, x, y), want) << colors << " colours at " << x << "," << y;
      }
    }
  }
}

TEST(FormColors, NibblesAndBitsArePlacedMostSignificantFirst) {
  // 3 colours: 4 bits. Row of width 3: pixels 0 and 1 in byte 0 (high, low), pixel 2 in byte 1's high nibble.
  const TestBand band(3, 1, {0x111111, 0x222222, 0x333333});
  RGBQUAD table[prn_form::kMaxCountedColors] = {};
  const int n = prn_form::count_band_colors(band.view(), table);
  std::vector<BYTE> out(4);
  const std::vector<std::int32_t> cols = {0, 1, 2}, rows = {0};
  prn_form::pack_band(band.view(), cols, rows, 4, table, n, out.data());
  EXPECT_EQ(out, (std::vector<BYTE>{0x01, 0x20, 0, 0}));

  // 2 colours: 1 bit, leftmost pixel in bit 7; a single colour leaves every bit 0.
  const TestBand two(9, 1, {1, 2, 1, 1, 2, 2, 1, 1, 2});
  const int m = prn_form::count_band_colors(two.view(), table);
  std::vector<BYTE> bits(4);
  const std::vector<std::int32_t> all = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  prn_form::pack_band(two.view(), all, rows, 1, table, m, bits.data());
  EXPECT_EQ(bits, (std::vector<BYTE>{0x4C, 0x80, 0, 0}));
}

TEST(FormColors, PackingWritesEveryByteWhateverTheBlockHeld) {
  // The output block is reused from band to band unzeroed: packing into one full of old bytes must give
  // exactly what packing into a cleared one gives, row padding included, at every depth and padding.
  const struct {
    int colors;
    WORD depth;
  } depths[] = {{2, 1}, {9, 4}, {100, 8}, {1000, 24}};
  std::mt19937 rng(99);
  for (const auto& d : depths) {
    for (std::int32_t ow = 1; ow <= 9; ++ow) {
      const std::int32_t w = 40, h = 10;
      std::vector<std::uint32_t> px;
      for (int i = 0; i < w * h; ++i) px.push_back(static_cast<std::uint32_t>(rng() % d.colors) * 977);
      const TestBand band(w, h, px);
      RGBQUAD table[prn_form::kMaxCountedColors] = {};
      const int n = prn_form::count_band_colors(band.view(), table);
      ASSERT_EQ(prn_form::depth_for_colors(n), d.depth);
      std::vector<std::int32_t> cols;
      for (std::int32_t x = 0; x < ow; ++x) cols.push_back((x * 5 + 2) % w);
      const std::vector<std::int32_t> rows = {0, 0, 3, 9, 9, 9, 1};  // repeated rows as when enlarging
      const auto bytes = static_cast<std::size_t>(prn_form::dib_stride(ow, d.depth)) * rows.size();
      std::vector<BYTE> cleared(bytes, 0);
      std::vector<BYTE> stale(bytes, 0xA5);
      prn_form::pack_band(band.view(), cols, rows, d.depth, table, n, cleared.data());
      prn_form::pack_band(band.view(), cols, rows, d.depth, table, n, stale.data());
      ASSERT_EQ(stale, cleared) << d.depth << " bits, width " << ow;
    }
  }
}
