// The per-format row conversions into 24 bits, and the blits that gather rows straight into 24- and
// 32-bit surfaces, against the reference path, at odd widths and offsets.
#include "platform/gdi/dib/row_ops.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/gdi/dib/primitives.h"
#include "platform/kernel/kernel_testing.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace {

using gdi_test::DibFormat;
using gdi_test::kDibFormats;
using kernel::SimdLevel;

// Seeded random rows and one random colour table that every indexed format of a test shares.
class RowOps : public ::testing::Test {
 protected:
  void seed_with(std::uint32_t s) {
    seed = s;
    rng.seed(s);
    table.resize(256);
    for (auto& c : table) c = rng() & 0xFFFFFF;
  }

  /// The format with the test's table; its row operations are those of the current vector level.
  gdi::PixelFormat format_of(const DibFormat& f) const {
    gdi::PixelFormat format;
    EXPECT_TRUE(gdi::PixelFormat::make(f.bpp, f.compression, f.masks, table, format)) << f.bpp << " bits";
    return format;
  }

  std::vector<BYTE> random_bytes(std::size_t n) {
    std::vector<BYTE> bytes(n);
    for (auto& b : bytes) b = static_cast<BYTE>(rng());
    return bytes;
  }

  /// A random source of `sf` stored bottom-up, as a packed DIB, and two copies of one random
  /// destination of `dst_format`: one for the blit under test, one for the reference path.
  struct BlitPair {
    BlitPair() = default;
    BlitPair(BlitPair&&) = default;  // the surfaces point into the vectors, whose buffers move along
    BlitPair(const BlitPair&) = delete;
    int sw = 0, sh = 0, dw = 0, dh = 0;
    std::vector<BYTE> src_bits, fast_bits, ref_bits;
    gdi::Surface src, fast, ref;
  };

  BlitPair random_pair(const DibFormat& sf, const gdi::PixelFormat& src_format,
                       const gdi::PixelFormat& dst_format) {
    BlitPair p;
    p.sw = 1 + static_cast<int>(rng() % 37);
    p.sh = 1 + static_cast<int>(rng() % 9);
    p.dw = 1 + static_cast<int>(rng() % 75);
    p.dh = 1 + static_cast<int>(rng() % 19);
    const std::size_t sstride = gdi_test::stride_of(p.sw, sf.bpp);
    const std::size_t dstride = gdi_test::stride_of(p.dw, dst_format.bits_per_pixel());
    p.src_bits = random_bytes(sstride * static_cast<std::size_t>(p.sh));
    p.fast_bits = random_bytes(dstride * static_cast<std::size_t>(p.dh));
    p.ref_bits = p.fast_bits;
    p.src = gdi::Surface{p.sw, p.sh, p.src_bits.data() + (p.sh - 1) * static_cast<std::ptrdiff_t>(sstride),
                         -static_cast<std::ptrdiff_t>(sstride), &src_format};
    p.fast = gdi::Surface{p.dw, p.dh, p.fast_bits.data(), static_cast<std::ptrdiff_t>(dstride), &dst_format};
    p.ref = gdi::Surface{p.dw, p.dh, p.ref_bits.data(), static_cast<std::ptrdiff_t>(dstride), &dst_format};
    return p;
  }

  /// Runs `job` from the pair's source into its two destinations, by stretch_blit and by the reference
  /// path, clipped to two rectangles that leave part of the destination untouched.
  static void blit_both(gdi::StretchJob job, BlitPair& p) {
    const RECT clip[2] = {RECT{0, 0, p.dw, p.dh / 2}, RECT{p.dw / 3, p.dh / 2, p.dw, p.dh}};
    job.src = &p.src;
    job.dst = &p.fast;
    gdi::stretch_blit(job, clip);
    job.dst = &p.ref;
    gdi::stretch_blit_reference(job, clip);
  }

  std::uint32_t seed = 0;
  std::mt19937 rng;
  std::vector<gdi::Rgb> table;
};

// Each format's conversion writes exactly the 3n bytes of its colours, whatever the first pixel's
// position inside a byte (1 and 4 bits) and whatever the count, and leaves the bytes around them alone.
TEST_F(RowOps, ConversionTo24BitsWritesExactlyTheRowsColours) {
  seed_with(7);
  for (const DibFormat& sf : kDibFormats) {
    const gdi::PixelFormat format = format_of(sf);
    const std::vector<BYTE> row = random_bytes(gdi_test::stride_of(64, sf.bpp));
    for (int x0 : {0, 1, 3, 7, 8, 13}) {
      for (int n : {1, 2, 3, 5, 17, 64 - 13}) {
        std::vector<gdi::Rgb> colors(static_cast<std::size_t>(n));
        format.ops().read_colors(format, row.data(), x0, n, colors.data());
        std::vector<BYTE> out(static_cast<std::size_t>(3 * n + 8), 0xA5);
        format.ops().to_bgr24(format, row.data(), x0, n, out.data() + 4);
        for (int i = 0; i < n; ++i) {
          const gdi::Rgb c = colors[static_cast<std::size_t>(i)];
          const BYTE* p = out.data() + 4 + 3 * i;
          ASSERT_EQ(p[0] | (p[1] << 8) | (p[2] << 16), static_cast<int>(c))
              << sf.bpp << " bits, x0 " << x0 << ", n " << n << ", pixel " << i;
        }
        for (int i = 0; i < 4; ++i) {
          ASSERT_EQ(out[static_cast<std::size_t>(i)], 0xA5) << sf.bpp << " bits wrote before its row";
          ASSERT_EQ(out[out.size() - 1 - static_cast<std::size_t>(i)], 0xA5)
              << sf.bpp << " bits wrote past its row, x0 " << x0 << ", n " << n;
        }
      }
    }
  }
}

// A printer's page is 24-bit: same-size copies (each row converted straight into the page) and
// stretches (whole-byte pixels gathered, then converted; a repeated row copied from the one above)
// from every format give the reference path's bytes, padding and untouched pixels included.
TEST_F(RowOps, BlitsInto24BitsMatchTheReferencePath) {
  seed_with(20261218);
  gdi::PixelFormat page_format;
  ASSERT_TRUE(gdi::PixelFormat::make(24, BI_RGB, nullptr, {}, page_format));
  for (const DibFormat& sf : kDibFormats) {
    const gdi::PixelFormat src_format = format_of(sf);
    for (int round = 0; round < 40; ++round) {
      BlitPair p = random_pair(sf, src_format, page_format);
      const int sw = p.sw, sh = p.sh, dw = p.dw, dh = p.dh;
      const bool same_size = round % 2 == 0;
      const int x = static_cast<int>(rng() % static_cast<unsigned>(dw));
      const int y = static_cast<int>(rng() % static_cast<unsigned>(dh));
      const int w = 1 + static_cast<int>(rng() % static_cast<unsigned>(dw - x));
      const int h = 1 + static_cast<int>(rng() % static_cast<unsigned>(dh - y));
      const int sx = static_cast<int>(rng() % static_cast<unsigned>(sw));
      const int sy = static_cast<int>(rng() % static_cast<unsigned>(sh));
      gdi::StretchJob job;
      job.dest = RECT{x, y, x + w, y + h};
      job.source = same_size ? RECT{sx, sy, sx + w, sy + h}
                             : RECT{sx, sy, sx + 1 + static_cast<int>(rng() % (sw - sx)),
                                    sy + 1 + static_cast<int>(rng() % (sh - sy))};
      // Stretches take either mapping; the GDI's keeps one pixel when shrinking under COLORONCOLOR.
      job.mapping = same_size || round % 4 == 1 ? gdi::Mapping::Gdi : gdi::Mapping::Driver;
      if (round % 4 == 1) job.combine = gdi::Combine::Keep;
      blit_both(job, p);
      ASSERT_EQ(p.fast_bits, p.ref_bits) << sf.bpp << " bits, seed " << seed << " round " << round;
    }
  }
}

// Stretches into a plain 32-bit surface, as into a 32-bit DIB section, gather 24- and 32-bit sources
// straight into it: with either mapping, shrinking and enlarging, clipped, they give the reference
// path's bytes, the fourth byte of every written pixel and the untouched pixels included.
TEST_F(RowOps, StretchesInto32BitsMatchTheReferencePath) {
  seed_with(1218);
  gdi::PixelFormat dst_format;
  ASSERT_TRUE(gdi::PixelFormat::make(32, BI_RGB, nullptr, {}, dst_format));
  for (const DibFormat& sf : kDibFormats) {
    const gdi::PixelFormat src_format = format_of(sf);
    for (int round = 0; round < 40; ++round) {
      BlitPair p = random_pair(sf, src_format, dst_format);
      const int sw = p.sw, sh = p.sh, dw = p.dw, dh = p.dh;
      // The destination may reach past the surface and the source past its bitmap.
      const int x = static_cast<int>(rng() % static_cast<unsigned>(dw)) - 3;
      const int y = static_cast<int>(rng() % static_cast<unsigned>(dh)) - 2;
      const int w = 1 + static_cast<int>(rng() % static_cast<unsigned>(dw + 6));
      const int h = 1 + static_cast<int>(rng() % static_cast<unsigned>(dh + 4));
      const int sx = static_cast<int>(rng() % static_cast<unsigned>(sw));
      const int sy = static_cast<int>(rng() % static_cast<unsigned>(sh));
      gdi::StretchJob job;
      job.dest = RECT{x, y, x + w, y + h};
      job.source = RECT{sx, sy, sx + 1 + static_cast<int>(rng() % (sw - sx + 2)),
                        sy + 1 + static_cast<int>(rng() % (sh - sy + 2))};
      job.mapping = round % 2 == 0 ? gdi::Mapping::Gdi : gdi::Mapping::Driver;
      blit_both(job, p);
      ASSERT_EQ(p.fast_bits, p.ref_bits) << sf.bpp << " bits, seed " << seed << " round " << round;
    }
  }
}

// The vector loops of each format, at every level the processor may be capped to, give the portable
// loop's bytes for every count around their step sizes and every first pixel inside a byte. The
// source row ends with the pixels read and the output holds exactly 3n bytes, both on the heap, so
// that a read or write past either shows under the address sanitizer.
TEST_F(RowOps, VectorConversionsTo24BitsMatchThePortableLoops) {
  seed_with(20261219);
  std::vector<DibFormat> formats(std::begin(kDibFormats), std::end(kDibFormats));
  // 32 bits with the plain masks spelled out as bit fields.
  formats.push_back(DibFormat{32, BI_BITFIELDS, {0xFF0000, 0x00FF00, 0x0000FF}});
  const SimdLevel levels[] = {SimdLevel::Ssse3, SimdLevel::Avx2};
  for (const DibFormat& sf : formats) {
    for (int n :
         {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 15, 16, 17, 19, 31, 32, 33, 42, 43, 44, 66, 67, 68, 1920}) {
      for (int x0 : {0, 1, 2, 3, 5, 7, 8, 9}) {
        const std::size_t row_bytes =
            (static_cast<std::size_t>(x0 + n) * static_cast<std::size_t>(sf.bpp) + 7) / 8;
        const std::vector<BYTE> row = random_bytes(row_bytes);
        std::vector<BYTE> expected(3 * static_cast<std::size_t>(n));
        {
          kernel::testing::ScopedSimdCap cap(SimdLevel::Portable);
          const gdi::PixelFormat format = format_of(sf);
          format.ops().to_bgr24(format, row.data(), x0, n, expected.data());
        }
        for (SimdLevel level : levels) {
          kernel::testing::ScopedSimdCap cap(level);
          const gdi::PixelFormat format = format_of(sf);
          std::vector<BYTE> out(3 * static_cast<std::size_t>(n));
          format.ops().to_bgr24(format, row.data(), x0, n, out.data());
          ASSERT_EQ(out, expected) << sf.bpp << " bits, level " << static_cast<int>(level) << ", x0 " << x0
                                   << ", n " << n << ", seed " << seed;
        }
      }
    }
  }
}

}  // namespace
