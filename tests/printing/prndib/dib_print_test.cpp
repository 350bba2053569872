// The image printer's entry: result codes, 64-bit bounds, twins, RLE images, band sizes, palettes and
// allocation failures.
#include <gtest/gtest.h>

#include "platform/kernel/kernel_testing.h"
#include "tests/printing/prndib/dib_print_fixture.h"

using namespace prn_test;
using gdi::testing::ScopedScreen;

namespace {

// One row after the other, each pixel as a run of one, then end of line; the end-of-bitmap code last.
std::vector<BYTE> encode_rle(PackedDib& d) {
  std::vector<BYTE> out;
  for (int stored = 0; stored < d.height; ++stored) {
    // RLE images are stored bottom-up, while get counts rows from the top, so the first stored row
    // is the last image row.
    const int y = d.height - 1 - stored;
    for (int x = 0; x < d.width; ++x) {
      const auto v = static_cast<BYTE>(d.get(x, y));
      out.push_back(1);
      // In RLE4 the high half of the byte gives a run's first pixel, so the value 5 is written as
      // 0x50.
      out.push_back(d.bpp == 4 ? static_cast<BYTE>(v << 4) : v);
    }
    out.push_back(0);
    out.push_back(0);
  }
  // These two bytes are what the result-code test cuts off to get a stream without its end.
  out.push_back(0);
  out.push_back(1);
  return out;
}

// Keeps the size, bit count and colour table, and replaces only the bits and what the header says
// about them. biSizeImage must be set, since an RLE header without it is refused.
PackedDib rle_twin(PackedDib& d) {
  PackedDib r = d;
  r.bits = encode_rle(d);
  r.info().biCompression = d.bpp == 8 ? BI_RLE8 : BI_RLE4;
  r.info().biSizeImage = static_cast<DWORD>(r.bits.size());
  return r;
}

}  // namespace

TEST_F(DibPrintTest, SameSizeBandsAreExactCopiesOfTheSource) {
  ScopedScreen screen(16, 8, 32);
  PrinterDc printer(simple_caps(64, 48, true));
  PackedDib d = pattern24(40, 30);
  ASSERT_EQ(print_whole(printer.dc, d, 5, 7, 40, 30), 1);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      // The destination covers columns 5 to 44 and rows 7 to 36, and the margin around it must
      // stay white.
      const bool inside = x >= 5 && x < 45 && y >= 7 && y < 37;
      ASSERT_EQ(printer->pixel(x, y), inside ? pattern_color(x - 5, y - 7) : RGB(255, 255, 255))
          << x << "," << y;
    }
  }
  // 3 x 4 bands of at most 16 x 8, each one DIB of exactly its tile's size.
  ASSERT_EQ(printer->placements.size(), 12u);
  for (const Placed& p : printer->placements) {
    EXPECT_EQ(p.via, gdi::PlacementVia::StretchDIBits);
    // Equal source and destination sizes mean that the driver has nothing to stretch, so the page
    // depends on the band builder alone.
    EXPECT_EQ(p.source_width, p.dest.right - p.dest.left);
    EXPECT_EQ(p.source_height, p.dest.bottom - p.dest.top);
    EXPECT_LE(p.source_width, 16);
    EXPECT_LE(p.source_height, 8);
  }
}

TEST_F(DibPrintTest, EveryFormatPrintsLikeOneWholeStretchDIBits) {
  ScopedScreen screen(8, 6, 32);
  struct Format {
    int bpp;
    int colors;
    DWORD compression;
    std::vector<DWORD> masks;
  } formats[] = {
      {1, 2, BI_RGB, {}},
      {4, 16, BI_RGB, {}},
      {8, 256, BI_RGB, {}},
      {16, 0, BI_RGB, {}},
      {16, 0, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}},
      {24, 0, BI_RGB, {}},
      {32, 0, BI_RGB, {}},
      {32, 0, BI_BITFIELDS, {0xFF0000, 0xFF00, 0xFF}},
  };
  for (const auto& f : formats) {
    std::vector<RGBQUAD> table;
    // Seeded by the bit count, so a failing format fails the same way on the next run.
    std::mt19937 rng(f.bpp);
    for (int i = 0; i < f.colors; ++i) {
      table.push_back(
          RGBQUAD{static_cast<BYTE>(rng()), static_cast<BYTE>(rng()), static_cast<BYTE>(rng()), 0});
    }
    PackedDib d = make_dib(13, 11, f.bpp, table, false, f.compression, f.masks);
    if (f.compression == BI_BITFIELDS) d.info().biSizeImage = static_cast<DWORD>(d.bits.size());
    randomize(d, 7 * f.bpp);
    // Enlarged with odd factors and reduced; the bands differ in size and reuse one block (and with
    // UseDdb one bitmap) of the job, left holding the band before.
    for (const BOOL ddb : {0, -1}) {
      // -1 sends the bands through device-dependent bitmaps and 0 through StretchDIBits; both must
      // give the reference page.
      PrnDibSetUseDdb(ddb);
      // When the driver bands, 29 x 31 splits on the 8 x 6 screen into columns of 8, 8, 8 and 5
      // and rows of five times 6 and one of 1. The last bands are thus smaller than the block they
      // reuse, and leftovers of an earlier band would show.
      for (const auto& [w, h] : {std::pair{29, 31}, std::pair{6, 5}}) {
        // The driver bands for depths of whole bytes and not for 1 and 4 bits, so both ways of
        // choosing the band height take part.
        const auto caps = simple_caps(40, 40, f.bpp % 8 == 0);
        PrinterDc printer(caps);
        ASSERT_EQ(print_whole(printer.dc, d, 3, 2, w, h), 1) << f.bpp;
        EXPECT_EQ(printer->page(), reference_page(caps, d, 3, 2, w, h))
            << f.bpp << " bits to " << w << "x" << h << (ddb != 0 ? " through a DDB" : "");
      }
    }
    PrnDibSetUseDdb(0);
  }
}

TEST_F(DibPrintTest, TopDownCoreAndRleTwinsPrintIdentically) {
  ScopedScreen screen(10, 7, 32);
  const auto caps = simple_caps(60, 50, false);
  // Prints the given source part into the same 47 x 41 rectangle of a fresh printer, so two pages
  // are equal only if the same source pixels were read.
  const auto page_of = [&](PackedDib& d, int sx, int sy, int sw, int sh) {
    PrinterDc printer(caps);
    EXPECT_EQ(PrnDibPrint(printer.dc, 2, 3, 47, 41, sx, sy, sw, sh, d.header.data(), d.bits.data(), nullptr,
                          -1, 0, kNoClip, nullptr, nullptr),
              1);
    return printer->page();
  };

  // Source Y counts from the top in both storage orders.
  PackedDib bottom_up = pattern24(23, 17);
  PackedDib top_down = pattern24(23, 17, true);
  EXPECT_EQ(page_of(bottom_up, 3, 5, 15, 9), page_of(top_down, 3, 5, 15, 9));
  PrinterDc direct(caps);
  // Equality alone would not show that the right part was taken. This unscaled print does: page
  // pixel (14, 8) must be source pixel (3 + 14, 5 + 8).
  ASSERT_EQ(PrnDibPrint(direct.dc, 0, 0, 15, 9, 3, 5, 15, 9, top_down.header.data(), top_down.bits.data(),
                        nullptr, -1, 0, kNoClip, nullptr, nullptr),
            1);
  EXPECT_EQ(direct->pixel(0, 0), pattern_color(3, 5));
  EXPECT_EQ(direct->pixel(14, 8), pattern_color(17, 13));

  // RLE exists for 4 and 8 bits only.
  for (int bpp : {4, 8}) {
    PackedDib d = make_dib(23, 17, bpp, grey_table(bpp == 4 ? 16 : 256));
    randomize(d, 100 + bpp);
    const auto plain = page_of(d, 0, 0, 23, 17);

    // Only the header changes: the core form is printed with the very same bits, so a difference
    // on the page comes from converting the header or its table.
    std::vector<BYTE> core = core_header_of(d);
    PrinterDc printer(caps);
    ASSERT_EQ(PrnDibPrint(printer.dc, 2, 3, 47, 41, 0, 0, 23, 17, core.data(), d.bits.data(), nullptr, -1, 0,
                          kNoClip, nullptr, nullptr),
              1);
    EXPECT_EQ(printer->page(), plain) << "core header, " << bpp << " bits";

    PackedDib rle = rle_twin(d);
    EXPECT_EQ(page_of(rle, 0, 0, 23, 17), plain) << "RLE, " << bpp << " bits";
  }
}

TEST_F(DibPrintTest, ResultCodesAndBounds) {
  ScopedScreen screen(16, 16, 32);
  PrinterDc printer(simple_caps(64, 64, true));
  PackedDib d = make_dib(10, 8, 8, grey_table(4));
  PackedDib rle = rle_twin(d);
  PackedDib broken_rle = rle;
  broken_rle.bits.resize(broken_rle.bits.size() - 2);  // no end-of-bitmap code
  // The stated size follows the shortened buffer, so the decoder is told no more bytes than there
  // are and must notice the missing end code.
  broken_rle.info().biSizeImage = static_cast<DWORD>(broken_rle.bits.size());
  PackedDib rle_without_size = rle;
  rle_without_size.info().biSizeImage = 0;
  PackedDib bad_header = d;
  bad_header.info().biPlanes = 2;

  // The limits are tested one step apart: 3 + 7 = 10 is the image's width and prints, 4 + 7 = 11
  // is refused. 2147483600 + 100 exceeds 2147483647, so the sum would turn negative in 32 bits and
  // slip past a plain comparison. A clip starting at 20 touches the destination's right edge but
  // shares no unit with it, and gives 0, nothing to print, rather than an error.
  struct Case {
    const char* name;
    PackedDib* dib;
    int dx, dy, dw, dh, sx, sy, sw, sh;
    bool null_bits;
    TRect clip;
    std::int32_t want;
  } cases[] = {
      {"prints", &d, 0, 0, 20, 16, 0, 0, 10, 8, false, kNoClip, 1},
      {"source at the right edge", &d, 0, 0, 20, 16, 3, 0, 7, 8, false, kNoClip, 1},
      {"source one beyond the right edge", &d, 0, 0, 20, 16, 4, 0, 7, 8, false, kNoClip, BAD_PARAMETER},
      {"source one beyond the bottom", &d, 0, 0, 20, 16, 0, 1, 10, 8, false, kNoClip, BAD_PARAMETER},
      {"source x + width wraps", &d, 0, 0, 20, 16, 2147483600, 0, 100, 8, false, kNoClip, BAD_PARAMETER},
      {"dest right beyond 32 bits", &d, 2147483600, 0, 100, 16, 0, 0, 10, 8, false, kNoClip, BAD_PARAMETER},
      {"dest bottom beyond 32 bits", &d, 0, 2147483600, 20, 100, 0, 0, 10, 8, false, kNoClip, BAD_PARAMETER},
      {"negative source x", &d, 0, 0, 20, 16, -1, 0, 5, 8, false, kNoClip, BAD_PARAMETER},
      {"negative source y", &d, 0, 0, 20, 16, 0, -1, 5, 8, false, kNoClip, BAD_PARAMETER},
      {"source width 0", &d, 0, 0, 20, 16, 0, 0, 0, 8, false, kNoClip, BAD_PARAMETER},
      {"source height 0", &d, 0, 0, 20, 16, 0, 0, 10, 0, false, kNoClip, BAD_PARAMETER},
      {"dest width 0", &d, 0, 0, 0, 16, 0, 0, 10, 8, false, kNoClip, BAD_PARAMETER},
      {"dest height -1", &d, 0, 0, 20, -1, 0, 0, 10, 8, false, kNoClip, BAD_PARAMETER},
      {"no bits", &d, 0, 0, 20, 16, 0, 0, 10, 8, true, kNoClip, BAD_PARAMETER},
      {"bad header", &bad_header, 0, 0, 20, 16, 0, 0, 10, 8, false, kNoClip, BAD_PARAMETER},
      {"RLE without biSizeImage", &rle_without_size, 0, 0, 20, 16, 0, 0, 10, 8, false, kNoClip,
       BAD_PARAMETER},
      {"RLE stream without its end", &broken_rle, 0, 0, 20, 16, 0, 0, 10, 8, false, kNoClip,
       MEMORY_READ_FAILED},
      {"outside the clip", &d, 0, 0, 20, 16, 0, 0, 10, 8, false, TRect(20, 0, 40, 16), 0},
      {"empty clip", &d, 0, 0, 20, 16, 0, 0, 10, 8, false, TRect(5, 5, 5, 9), 0},
      {"RLE prints", &rle, 0, 0, 20, 16, 0, 0, 10, 8, false, kNoClip, 1},
  };
  for (auto& c : cases) {
    printer->placements.clear();
    const std::int32_t got =
        PrnDibPrint(printer.dc, c.dx, c.dy, c.dw, c.dh, c.sx, c.sy, c.sw, c.sh, c.dib->header.data(),
                    c.null_bits ? nullptr : c.dib->bits.data(), nullptr, -1, 0, c.clip, nullptr, nullptr);
    EXPECT_EQ(got, c.want) << c.name;
    // A refused or empty job must not have sent a band before giving its result.
    if (c.want < 1) {
      EXPECT_TRUE(printer->placements.empty()) << c.name;
    }
  }
  // Checked after the whole table, so the early exits must have released their blocks too,
  // including the one for the broken RLE stream.
  EXPECT_EQ(kernel::testing::live_global_blocks(), 0u);
}

TEST_F(DibPrintTest, BandHeightFollowsTheScreenAndTheDriversBanding) {
  ScopedScreen screen(1920, 1080, 32);
  // Without banding, a band as wide as the screen must stay under 65536 bytes: 34 * 1920 = 65280,
  // 11 * 5760 = 63360, 8 * 7680 = 61440 and 272 * 240 = 65280. The screen's width counts even
  // though the page is 100 wide. A banding driver gets the full screen height of 1080.
  struct Case {
    int bpp;
    bool banding;
    int rows;
  } cases[] = {{8, false, 34}, {24, false, 11}, {32, false, 8}, {1, false, 272}, {24, true, 1080}};
  for (const auto& c : cases) {
    PrinterDc printer(simple_caps(100, 1200, c.banding));
    PackedDib d = make_dib(4, 4, c.bpp, c.bpp <= 8 ? grey_table(1 << c.bpp) : std::vector<RGBQUAD>{});
    ASSERT_EQ(print_whole(printer.dc, d, 0, 0, 100, 1200), 1);
    ASSERT_FALSE(printer->placements.empty());
    EXPECT_EQ(printer->placements[0].dest.bottom - printer->placements[0].dest.top, c.rows) << c.bpp;
  }

  // 32 bits on a 16376-pixel screen: 65536 bytes a row, no row fits; nothing is printed.
  ScopedScreen wide(16376, 100, 32);
  PrinterDc printer(simple_caps(100, 100, false));
  PackedDib d = make_dib(4, 4, 32);
  EXPECT_EQ(print_whole(printer.dc, d, 0, 0, 50, 50), USER_ABORT_OR_OTHER_ERROR);
  EXPECT_TRUE(printer->placements.empty());
}

TEST_F(DibPrintTest, EveryAllocationFailureIsReportedWithNothingLeftAllocated) {
  using kernel::testing::ScopedAllocFailure;
  ScopedScreen screen(16, 16, 32);
  auto caps = simple_caps(64, 64, true);
  // An 8-bit palette device, so that the job also builds a palette and its allocation is among
  // those made to fail.
  caps.bits_per_pixel = 8;
  caps.raster_caps |= RC_PALETTE;
  PackedDib d = make_dib(10, 8, 8, grey_table(4));
  randomize(d, 3);
  // The table has four colours, so the random indices are cut to 0 to 3 before the RLE twin is
  // made.
  for (std::size_t i = 0; i < d.bits.size(); ++i) d.bits[i] &= 3;
  PackedDib rle = rle_twin(d);
  // The last -1 asks for a palette made from the image, which print_whole leaves off.
  const auto run = [&](PrinterDc& printer) {
    return PrnDibPrint(printer.dc, 0, 0, 30, 20, 0, 0, 10, 8, rle.header.data(), rle.bits.data(), nullptr, -1,
                       -1, kNoClip, nullptr, nullptr);
  };

  std::size_t allocations = 0;
  {
    PrinterDc printer(caps);
    // A run without failures counts the allocations, so the loop below can fail each of them in
    // turn. The 30 x 20 destination on a 16 x 16 screen makes 2 x 2 bands.
    const auto before = kernel::testing::global_alloc_calls();
    ASSERT_EQ(run(printer), 1);
    allocations = kernel::testing::global_alloc_calls() - before;
  }
  // Header block, decoded rows, the palette's block, a header for each of 4 bands, and one band block
  // that every band reuses (the first band is the largest).
  ASSERT_EQ(allocations, 3u + 4 + 1);
  for (std::size_t n = 1; n <= allocations; ++n) {
    PrinterDc printer(caps);
    // Armed after the printer is made, so that n counts the print's own allocations.
    ScopedAllocFailure fail(n);
    const std::int32_t got = run(printer);
    EXPECT_TRUE(fail.happened());
    // Without its palette block the print goes on without a palette.
    const std::int32_t want = n <= 2 ? MEMORY_ALLOC_FAILED : n == 3 ? 1 : USER_ABORT_OR_OTHER_ERROR;
    EXPECT_EQ(got, want) << "allocation " << n;
    EXPECT_EQ(kernel::testing::live_global_blocks(), 0u) << "allocation " << n;
  }
}

TEST_F(DibPrintTest, PalettesAreBuiltCappedAndOnlySelectedOnPaletteDevices) {
  // Entry counts: biClrUsed or 2^bpp, never more than 2^bpp nor 256; a core table of 3-byte entries.
  PackedDib eight = make_dib(4, 4, 8, grey_table(3));
  PackedDib one = make_dib(4, 4, 1, grey_table(2));
  one.info().biClrUsed = 100;
  PackedDib wide = make_dib(4, 4, 24, grey_table(300));
  // An RGBQUAD holds blue, green, red, so {4, 5, 6} becomes the palette entry red 6, green 5, blue
  // 4. The table begins after three 4-byte masks; read from right behind the header it would give
  // the masks as colours.
  PackedDib fields = make_dib(4, 4, 16, {RGBQUAD{1, 2, 3, 0}, RGBQUAD{4, 5, 6, 0}}, false, BI_BITFIELDS,
                              {0xF800, 0x07E0, 0x001F});
  PackedDib none = make_dib(4, 4, 24);
  PackedDib sixteen = make_dib(4, 4, 4, grey_table(16));
  std::vector<BYTE> core = core_header_of(sixteen);
  struct Case {
    const char* name;
    const void* header;
    UINT entries;
    PALETTEENTRY second;
  } cases[] = {
      {"8 bits, 3 used", eight.header.data(), 3, {127, 127, 127, 0}},
      {"1 bit capped", one.header.data(), 2, {255, 255, 255, 0}},
      {"24 bits capped at 256", wide.header.data(), 256, {0, 0, 0, 0}},
      {"bit fields: after the masks", fields.header.data(), 2, {6, 5, 4, 0}},
      {"core 4 bits", core.data(), 16, {17, 17, 17, 0}},
  };
  for (const auto& c : cases) {
    HPALETTE pal = PrnDibCreatePalette(c.header);
    ASSERT_NE(pal, nullptr) << c.name;
    // Larger than the cap of 256, so a palette with too many entries would be seen in the returned
    // count.
    PALETTEENTRY entries[300] = {};
    EXPECT_EQ(GetPaletteEntries(pal, 0, 300, entries), c.entries) << c.name;
    // Zeros in the expected entry mean that the colour is not compared, as in the 300-colour case.
    if (c.second.peRed != 0 || c.second.peGreen != 0) {
      EXPECT_EQ(entries[1].peRed, c.second.peRed) << c.name;
      EXPECT_EQ(entries[1].peGreen, c.second.peGreen) << c.name;
      EXPECT_EQ(entries[1].peBlue, c.second.peBlue) << c.name;
    }
    DeleteObject(pal);
  }
  // A 24-bit image without a table has nothing to build a palette from, and gives null like a null
  // header.
  EXPECT_EQ(PrnDibCreatePalette(none.header.data()), nullptr);
  EXPECT_EQ(PrnDibCreatePalette(nullptr), nullptr);

  auto palette_caps = simple_caps(32, 32, true);
  palette_caps.bits_per_pixel = 8;
  palette_caps.raster_caps |= RC_PALETTE;
  PrinterDc palette_printer(palette_caps);
  PrinterDc plain_printer(simple_caps(32, 32, true));
  EXPECT_NE(PrnDibIsPaletteDevice(palette_printer.dc), 0);
  EXPECT_EQ(PrnDibIsPaletteDevice(plain_printer.dc), 0);
  EXPECT_EQ(PrnDibIsPaletteDevice(nullptr), 0);
  {
    // A null DC asks about the screen, so the answer changes once the screen has 8 bits.
    ScopedScreen eight_bit_screen(640, 480, 8);
    EXPECT_NE(PrnDibIsPaletteDevice(nullptr), 0);
  }

  // A given palette: selected only on the palette device, the previous one back afterwards, never deleted.
  HPALETTE given = PrnDibCreatePalette(eight.header.data());
  for (PrinterDc* p : {&palette_printer, &plain_printer}) {
    // Remembered so that the check after the print can tell whether the caller's palette came
    // back.
    const HGDIOBJ before = GetCurrentObject(p->dc, OBJ_PAL);
    gdi::testing::record_calls(p->dc, true);
    ASSERT_EQ(PrnDibPrint(p->dc, 0, 0, 8, 8, 0, 0, 4, 4, eight.header.data(), eight.bits.data(), given, -1, 0,
                          kNoClip, nullptr, nullptr),
              1);
    int selections = 0;
    for (const auto& call : gdi::testing::recorded_calls(p->dc)) selections += call.op == "SelectPalette";
    gdi::testing::record_calls(p->dc, false);
    // Two selections on the palette device: the given palette in, and the previous one back. The
    // plain device sees none.
    EXPECT_EQ(selections, p == &palette_printer ? 2 : 0);
    EXPECT_EQ(GetCurrentObject(p->dc, OBJ_PAL), before);
    // The handle is still a palette, so the print did not delete what the caller owns.
    EXPECT_EQ(GetObjectType(given), OBJ_PAL);
  }
  DeleteObject(given);

  // A palette made from the image is selected, then deselected and deleted.
  const auto palettes = gdi::testing::live_objects(OBJ_PAL);
  // This DC still holds the calls recorded in the loop above, which would be counted again.
  gdi::testing::clear_recorded_calls(palette_printer.dc);
  gdi::testing::record_calls(palette_printer.dc, true);
  ASSERT_EQ(PrnDibPrint(palette_printer.dc, 0, 0, 8, 8, 0, 0, 4, 4, eight.header.data(), eight.bits.data(),
                        nullptr, -1, -1, kNoClip, nullptr, nullptr),
            1);
  int selections = 0;
  for (const auto& call : gdi::testing::recorded_calls(palette_printer.dc))
    selections += call.op == "SelectPalette";
  gdi::testing::record_calls(palette_printer.dc, false);
  EXPECT_EQ(selections, 2);
  // The number of live palettes is unchanged. This relies on the palette being deselected first,
  // since a selected one should not be deleted.
  EXPECT_EQ(gdi::testing::live_objects(OBJ_PAL), palettes);
}
