// The image printer's band builders: exact sampling, page invariants, WinStretch coverage, fallbacks,
// progress and sleeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "platform/kernel/kernel_testing.h"
#include "tests/printing/prndib/dib_print_fixture.h"

using namespace prn_test;
using gdi::testing::ScopedScreen;

namespace {

// The page region (w x h at x, y) of a printer's page, for composing poster pages.
std::vector<COLORREF> region(TestPrinter& p, int x, int y, int w, int h) {
  std::vector<COLORREF> out;
  // Rows run in the outer loop, so page pixel (x + i, y + j) lands at index j * w + i. The tests
  // below index their pages and poster parts by that layout.
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.push_back(p.pixel(x + i, y + j));
  return out;
}

// The record that log_progress fills through the user pointer. It must outlive the print call it
// is handed to, and it is read once the print has returned.
struct ProgressLog {
  std::vector<std::pair<std::int32_t, std::int32_t>> calls;
  // The default 0 never matches, because the count is at least 1 when it is compared, so a default
  // log lets the job run to its end.
  std::size_t stop_at = 0;  // 1-based call that answers stop
  bool throw_instead = false;
};

std::int32_t log_progress(std::int32_t tile, std::int32_t count, void* user) {
  auto* log = static_cast<ProgressLog*>(user);
  // The call is recorded before it is answered, so the call that stops or throws is counted too. A
  // log with stop_at = 6 ends with exactly six entries.
  log->calls.emplace_back(tile, count);
  if (log->calls.size() == log->stop_at) {
    if (log->throw_instead) throw std::runtime_error("progress fault");
    return 0;
  }
  return 1;
}

}  // namespace

// A band must sample from the destination's own left edge, not from the band's. Both products
// divide exactly, 2000 * 189 / 2100 = 180 and 237 * 640 / 2370 = 64, so a scale factor rounded
// down would show column 179 or 63 instead.
TEST_F(DibPrintTest, SamplingIsExactWhateverTheBandWidth) {
  // Destination column d shows source column d * S div D: 189 -> 2100 takes column 180 at d = 2000
  // with either band width, and 640 -> 2370 takes column 64 at d = 237.
  struct Case {
    int source, dest, screen_width;
  } cases[] = {{189, 2100, 1920}, {189, 2100, 2560}, {640, 2370, 1920}, {640, 2370, 7}};
  for (const auto& c : cases) {
    // The driver bands here, so the bands take the screen's width. 2100 units make two bands on a
    // 1920 screen and one on 2560, while 2370 units on a 7-pixel screen make 339.
    ScopedScreen screen(c.screen_width, 4, 32);
    PrinterDc printer(simple_caps(c.dest, 1, true));
    PackedDib d = pattern24(c.source, 1);
    ASSERT_EQ(print_whole(printer.dc, d, 0, 0, c.dest, 1), 1);
    for (int x = 0; x < c.dest; ++x) {
      ASSERT_EQ(printer->pixel(x, 0), pattern_color(static_cast<int>(std::int64_t{x} * c.source / c.dest), 0))
          << c.source << " -> " << c.dest << " with bands " << c.screen_width << ", column " << x;
    }
  }
}

// Three views must agree for each reduction: the sampling formula, the page printed with other
// bands, and the page glued together from four poster sheets. The formula is checked once, and
// comparison of whole pages carries the result to the rest.
TEST_F(DibPrintTest, PageIsTheSameForEveryBandSizeAndAsA2x2Poster) {
  PackedDib d = pattern24(37, 23);
  constexpr int kX = 3, kY = 4, kW = 101, kH = 67;  // the destination on a 108 x 72 sheet
  constexpr int kPageW = 54, kPageH = 36;           // a 2 x 2 poster of the same sheet
  const std::pair<int, int> reductions[] = {{1, 1}, {2, 3}, {4, 1}, {5, 5}};
  const std::pair<int, int> screens[] = {{1920, 1080}, {16, 9}, {7, 5}, {50, 3}};
  for (const auto& [rx, ry] : reductions) {
    PrnDibSetReduction(rx, ry);
    // Emptied for each reduction, since pages with different factors differ. The first
    // combination, banding on a 1920 x 1080 screen, then fills it.
    std::vector<COLORREF> first;
    for (bool banding : {true, false}) {
      for (const auto& [sw, sh] : screens) {
        ScopedScreen screen(sw, sh, 32);
        PrinterDc single(simple_caps(108, 72, banding));
        ASSERT_EQ(print_whole(single.dc, d, kX, kY, kW, kH), 1);
        const std::vector<COLORREF> page = region(*single.driver, 0, 0, 108, 72);
        if (first.empty()) {
          // Example for reduction 2 x 3: offset x = 3 belongs to the cell starting at 2, so it
          // shows source column 2 * 37 / 101 = 0, where the unreduced print would show 3 * 37 /
          // 101 = 1.
          first = page;
          // Cell k of the reduction grid shows the source pixel of destination offset k * r.
          for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
              ASSERT_EQ(page[(kY + y) * 108 + kX + x],
                        pattern_color(x / rx * rx * 37 / kW, y / ry * ry * 23 / kH))
                  << "reduction " << rx << "x" << ry << " at " << x << "," << y;
        }
        EXPECT_EQ(page, first) << "reduction " << rx << "x" << ry << ", screen " << sw << "x" << sh
                               << (banding ? ", banding" : "");

        std::vector<COLORREF> poster(108 * 72);
        for (int row = 0; row < 2; ++row) {
          for (int col = 0; col < 2; ++col) {
            PrinterDc page_dc(simple_caps(kPageW, kPageH, banding));
            // Each sheet prints the whole image with the destination shifted back by the sheet's
            // offset, and the clip keeps its own part. On the right sheets the destination starts
            // at 3 - 54 = -51. Since 51 is no multiple of 2, 4 or 5, reduction cells straddle the
            // sheet edge, and a grid restarted at the edge would not match the single page.
            ASSERT_EQ(print_whole(page_dc.dc, d, kX - col * kPageW, kY - row * kPageH, kW, kH,
                                  TRect(0, 0, kPageW, kPageH)),
                      1);
            const auto part = region(*page_dc.driver, 0, 0, kPageW, kPageH);
            // Copies the sheet to its place in the 108-wide poster: unit (0, 0) of the lower right
            // sheet goes to index 36 * 108 + 54.
            for (int y = 0; y < kPageH; ++y)
              for (int x = 0; x < kPageW; ++x)
                poster[(row * kPageH + y) * 108 + col * kPageW + x] = part[y * kPageW + x];
          }
        }
        EXPECT_EQ(poster, first) << "poster, reduction " << rx << "x" << ry << ", screen " << sw << "x" << sh;
      }
    }
  }
}

// Reduction cells need not end where a band or the destination ends. 173 columns in cells of 3
// leave 2 over, and 119 rows in cells of 5 leave 4 over, so the remainders must be filled as well.
TEST_F(DibPrintTest, ReductionLeavesNoWhiteLinesInsideTheDestination) {
  // 24 bits on a 1920-pixel screen without banding: bands 11 rows high, a count no factor divides.
  ScopedScreen screen(1920, 1080, 32);
  // One solid colour is enough: a unit that no band covers stays white and stands out, whatever
  // source pixel belonged there.
  PackedDib d = make_dib(50, 40, 24);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 50; ++x) d.set(x, y, 0xFF0000);  // red
  // The last pair holds factors below 1. They must fill the destination like the others, neither
  // failing the print nor leaving gaps.
  for (const auto& [rx, ry] : {std::pair{3, 3}, std::pair{2, 5}, std::pair{7, 4}, std::pair{0, -2}}) {
    PrnDibSetReduction(rx, ry);
    PrinterDc printer(simple_caps(200, 140, false));
    ASSERT_EQ(print_whole(printer.dc, d, 5, 6, 173, 119), 1);
    for (int y = 0; y < 140; ++y) {
      for (int x = 0; x < 200; ++x) {
        // The destination is half-open: columns 5 to 177 (5 + 173 = 178) and rows 6 to 124 (6 +
        // 119 = 125). Units outside must stay white, so cells that overhang the edge have to be
        // cut there.
        const bool inside = x >= 5 && x < 178 && y >= 6 && y < 125;
        ASSERT_EQ(printer->pixel(x, y), inside ? RGB(255, 0, 0) : RGB(255, 255, 255))
            << "reduction " << rx << "x" << ry << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(DibPrintTest, WinStretchSendsEverySourceRowAndColumn) {
  PrnDibSetWinStretch(-1);
  // The sizes put band edges inside source pixels. With 4 pixels printed 4000 wide, pixel 1 covers
  // units 1000 to 1999 and the first band ends at 1920, so both neighbouring bands need that
  // pixel.
  struct Case {
    const char* name;
    int sw, sh, dw, dh;
    bool banding;
    int screen_w, screen_h;
  } cases[] = {
      {"640x480 to 2370x1777 without banding", 640, 480, 2370, 1777, false, 1920, 1080},
      {"4 pixels 4000 wide", 4, 1, 4000, 1, true, 1920, 1080},
      {"enlarged, small bands", 37, 23, 101, 67, true, 16, 9},
      {"reduced, small bands", 37, 23, 11, 7, false, 4, 3},
  };
  for (const auto& c : cases) {
    ScopedScreen screen(c.screen_w, c.screen_h, 32);
    PrinterDc printer(simple_caps(c.dw, c.dh, c.banding));
    // Has the printer note which source columns and rows reach it. It can tell them apart because
    // pattern24 writes the position into the colour.
    printer->collect_sources = true;
    PackedDib d = pattern24(c.sw, c.sh);
    ASSERT_EQ(print_whole(printer.dc, d, 0, 0, c.dw, c.dh), 1) << c.name;
    EXPECT_EQ(printer->source_columns.size(), static_cast<std::size_t>(c.sw)) << c.name;
    EXPECT_EQ(printer->source_rows.size(), static_cast<std::size_t>(c.sh)) << c.name;
    if (c.dw < c.sw) continue;  // reducing: the driver drops pixels, as drivers may
    // Enlarged, every source pixel shows on the page (read straight from the 24-bit page raster).
    const std::vector<BYTE> page = printer->page();
    // DIB rows are padded to four bytes: 101 pixels take 303 bytes and a stride of 304.
    const std::size_t stride = (static_cast<std::size_t>(c.dw) * 3 + 3) / 4 * 4;
    // A position is coded in 12 bits, eight in one colour byte and four in half of the red byte,
    // so 4096 flags cover the values that can be decoded.
    std::vector<bool> columns(4096), rows(4096);
    for (int y = 0; y < c.dh; ++y) {
      const BYTE* row = page.data() + y * stride;
      for (int x = 0; x < c.dw; ++x) {
        const BYTE* px = row + 3 * x;
        // Bytes are stored blue, green, red. Column 600 is blue 88 and low red half 2, giving 88 +
        // 256 * 2. Row 479 is green 223 and high red half 1, giving 223 + 256.
        columns[px[0] + 256 * (px[2] & 0x0F)] = true;
        rows[px[1] + 256 * (px[2] >> 4)] = true;
      }
    }
    // An exact count also shows that the page is filled. The destination is the whole page, and a
    // unit left white would decode as column and row 4095 and add one to both counts.
    EXPECT_EQ(std::count(columns.begin(), columns.end(), true), c.sw) << c.name;
    EXPECT_EQ(std::count(rows.begin(), rows.end(), true), c.sh) << c.name;
  }
}

TEST_F(DibPrintTest, WinStretchSameSizeBlitsAndBandSizes) {
  PrnDibSetWinStretch(-1);
  ScopedScreen screen(1920, 1080, 32);
  // Same size: the band is the tile's own pixels, so the page is an exact copy.
  PrinterDc same(simple_caps(50, 40, true));
  PackedDib d = pattern24(30, 20);
  ASSERT_EQ(print_whole(same.dc, d, 4, 5, 30, 20), 1);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(same->pixel(4 + x, 5 + y), pattern_color(x, y));

  // 400 pixels printed 4000 wide in 1920-unit bands: 192 source columns in the first band.
  PrinterDc wide(simple_caps(4000, 2, true));
  PackedDib w = pattern24(400, 1);
  ASSERT_EQ(print_whole(wide.dc, w, 0, 0, 4000, 1), 1);
  // 4000 units split into bands of 1920, 1920 and 160. At ten units per source pixel the first
  // band needs 1920 / 10 = 192 columns, not the image's full 400.
  ASSERT_EQ(wide->placements.size(), 3u);
  EXPECT_EQ(wide->placements[0].source_width, 192);
}

TEST_F(DibPrintTest, WinStretchWithReductionDrawsEachSampleOverItsOwnPixels) {
  // 10 pixels printed 100 wide, every third one sent: samples 0, 3, 6 and 9 each stand for three source
  // pixels, 30 units of the page, and the last one is cut by the destination's edge. Squeezing the four
  // samples into the 100 units would print pixel 3 from unit 25 on, where pixels 2 and 3 belong.
  PrnDibSetWinStretch(-1);
  PrnDibSetReduction(3, 1);
  ScopedScreen screen(1920, 1080, 32);
  PackedDib d = pattern24(10, 1);
  // Both output routes must place the samples alike; only the call that carries them differs.
  for (bool use_ddb : {false, true}) {
    PrnDibSetUseDdb(use_ddb ? -1 : 0);
    PrinterDc printer(simple_caps(100, 1, true));
    ASSERT_EQ(print_whole(printer.dc, d, 0, 0, 100, 1), 1);
    // The 100 units fit one band on this screen, so the band's source width is the full number of
    // samples, 10 / 3 rounded up.
    ASSERT_EQ(printer->placements.size(), 1u);
    EXPECT_EQ(printer->placements[0].source_width, 4);
    EXPECT_EQ(printer->placements[0].via,
              use_ddb ? gdi::PlacementVia::StretchBlt : gdi::PlacementVia::StretchDIBits);
    for (int x = 0; x < 100; ++x) {
      // Units 0 to 29 show pixel 0, units 30 to 59 pixel 3, and units 90 to 99 pixel 9, which has
      // only ten of its thirty units left.
      ASSERT_EQ(printer->pixel(x, 0), pattern_color(x / 30 * 3, 0))
          << "unit " << x << (use_ddb ? ", DDB" : "");
    }
  }
}

TEST_F(DibPrintTest, RefusedStretchDIBitsFallsBackForTheRestOfTheJob) {
  ScopedScreen screen(16, 8, 32);
  PackedDib d = pattern24(40, 30);
  const auto caps = simple_caps(64, 48, true);
  // Taken from a separate printer that accepts StretchDIBits, so the fallback is measured against
  // the direct route.
  const auto expected = reference_page(caps, d, 5, 7, 40, 30);
  // An arbitrary handle value; the test only compares it with the owner recorded for the box.
  HWND owner = reinterpret_cast<HWND>(0x4711);
  PrnDibSetShowErrors(-1);
  PrnDibSetMessageOwner(owner);

  // With WinStretch off, the factors choose the fallback. At 1 x 1 a band already has its tile's
  // size and BitBlt will do, while at 2 x 2 it holds fewer pixels and has to be stretched.
  struct Case {
    int rx, ry;
    bool show;
    const char* message;
    gdi::PlacementVia via;
  } cases[] = {
      {1, 1, true, "StretchDIBits failed! Trying BitBlt", gdi::PlacementVia::BitBlt},
      {2, 2, true, "StretchDIBits failed! Trying StretchBlt", gdi::PlacementVia::StretchBlt},
      {1, 1, false, nullptr, gdi::PlacementVia::BitBlt},
  };
  for (const auto& c : cases) {
    // Boxes gather in a shared list, so it is emptied per case to let the count of one prove that
    // the message is shown once per job and not once per band.
    user::clear_shown_message_boxes();
    PrnDibSetReduction(c.rx, c.ry);
    PrnDibSetShowErrors(c.show ? -1 : 0);
    PrinterDc printer(caps);
    printer->refuse_stretch_dibits = true;
    ASSERT_EQ(print_whole(printer.dc, d, 5, 7, 40, 30), 1);
    // One refused StretchDIBits, then all 12 bands as device-dependent bitmaps.
    ASSERT_EQ(printer->placements.size(), 13u);
    EXPECT_EQ(printer->placements[0].via, gdi::PlacementVia::StretchDIBits);
    for (std::size_t i = 1; i < 13; ++i) EXPECT_EQ(printer->placements[i].via, c.via) << i;
    const auto& boxes = user::shown_message_boxes();
    if (c.message == nullptr) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.message);
      EXPECT_EQ(boxes[0].caption, "TVantorellImagePrinter");
      EXPECT_EQ(boxes[0].owner, owner);
      EXPECT_EQ(boxes[0].type, MB_OK);
    }
    // The reference page is unreduced, so only the unreduced cases can equal it.
    if (c.rx == 1) {
      EXPECT_EQ(printer->page(), expected);
    }

    // The next job starts on StretchDIBits again.
    printer->refuse_stretch_dibits = false;
    printer->placements.clear();
    ASSERT_EQ(print_whole(printer.dc, d, 5, 7, 40, 30), 1);
    EXPECT_EQ(printer->placements[0].via, gdi::PlacementVia::StretchDIBits);
  }
}

TEST_F(DibPrintTest, TheFallbackMessageNamesTheCallTheFallbackMakes) {
  // WinStretch at reduction 1 stretches the source pixels over the tile, so the fallback is StretchBlt,
  // and the message says so rather than naming BitBlt by the reduction factors alone.
  ScopedScreen screen(16, 8, 32);
  PackedDib d = pattern24(40, 30);
  PrnDibSetShowErrors(-1);
  PrnDibSetWinStretch(-1);
  PrinterDc printer(simple_caps(64, 48, true));
  printer->refuse_stretch_dibits = true;
  ASSERT_EQ(print_whole(printer.dc, d, 2, 2, 60, 45), 1);
  // Makes sure the loop below has bands to look at, since index 0 is the refused StretchDIBits.
  ASSERT_GT(printer->placements.size(), 1u);
  for (std::size_t i = 1; i < printer->placements.size(); ++i) {
    EXPECT_EQ(printer->placements[i].via, gdi::PlacementVia::StretchBlt) << i;
  }
  ASSERT_EQ(user::shown_message_boxes().size(), 1u);
  EXPECT_EQ(user::shown_message_boxes()[0].text, "StretchDIBits failed! Trying StretchBlt");
}

TEST_F(DibPrintTest, UseDdbNeverCallsStretchDIBits) {
  ScopedScreen screen(16, 8, 32);
  PackedDib d = pattern24(40, 30);
  const auto caps = simple_caps(64, 48, true);
  PrnDibSetUseDdb(-1);
  PrinterDc printer(caps);
  gdi::testing::record_calls(printer.dc, true);
  ASSERT_EQ(print_whole(printer.dc, d, 5, 7, 40, 30), 1);
  for (const auto& call : gdi::testing::recorded_calls(printer.dc)) EXPECT_NE(call.op, "StretchDIBits");
  gdi::testing::record_calls(printer.dc, false);
  // Twelve placements and not thirteen: the job goes straight to bitmaps, without a refused first
  // attempt.
  EXPECT_EQ(printer->placements.size(), 12u);
  EXPECT_EQ(printer->page(), reference_page(caps, d, 5, 7, 40, 30));
}

TEST_F(DibPrintTest, FailedDeviceOutputStopsThePrintAndKeepsEarlierBands) {
  ScopedScreen screen(16, 8, 32);
  PackedDib d = pattern24(40, 30);
  PrnDibSetShowErrors(-1);
  PrnDibSetUseDdb(-1);
  // The third blit fails, or the memory DC or the bitmap of the first band cannot be made.
  struct Case {
    // The n-th call of this operation on the printer's DC is made to fail, counted from 1. A third
    // BitBlt that fails therefore leaves two bands printed.
    const char* op;
    int n;
    std::size_t printed;
  } cases[] = {{"BitBlt", 3, 2}, {"CreateCompatibleDC", 1, 0}, {"CreateDIBitmap", 1, 0}};
  for (const auto& c : cases) {
    user::clear_shown_message_boxes();
    PrinterDc printer(simple_caps(64, 48, true));
    gdi::testing::fail_call(printer.dc, c.op, c.n);
    EXPECT_EQ(print_whole(printer.dc, d, 5, 7, 40, 30), USER_ABORT_OR_OTHER_ERROR) << c.op;
    EXPECT_EQ(printer->placements.size(), c.printed) << c.op;
    if (c.printed > 0) {
      // Output already sent stays on the page, so the first band still shows source pixel (0, 0)
      // at the destination's corner.
      EXPECT_EQ(printer->pixel(5, 7), pattern_color(0, 0));
    }
    ASSERT_EQ(user::shown_message_boxes().size(), 1u) << c.op;
    // The message names the output step, so it is the same when the memory DC or the bitmap could
    // not be made.
    EXPECT_EQ(user::shown_message_boxes()[0].text, "BitBlt failed") << c.op;
  }
  // With reduction the fallback stretches, and says so when that fails.
  user::clear_shown_message_boxes();
  PrnDibSetReduction(2, 1);
  // UseDdb is still on from above, so the job never tries StretchDIBits and the refused StretchBlt
  // is its first output.
  PrinterDc printer(simple_caps(64, 48, true));
  printer->refuse_blits = true;
  EXPECT_EQ(print_whole(printer.dc, d, 5, 7, 40, 30), USER_ABORT_OR_OTHER_ERROR);
  ASSERT_EQ(user::shown_message_boxes().size(), 1u);
  EXPECT_EQ(user::shown_message_boxes()[0].text, "StretchBlt failed");
}

TEST_F(DibPrintTest, ProgressEvery64RowsAndAfterEachBand) {
  ScopedScreen screen(100, 150, 32);
  PrinterDc printer(simple_caps(100, 300, true));
  PackedDib d = pattern24(10, 10);
  ProgressLog log;
  ASSERT_EQ(print_whole(printer.dc, d, 0, 0, 100, 300, kNoClip, log_progress, &log), 1);
  // Two bands of 150 rows: after rows 0, 64 and 128, and after the band.
  const std::vector<std::pair<std::int32_t, std::int32_t>> want = {{1, 2}, {1, 2}, {1, 2}, {1, 2},
                                                                   {2, 2}, {2, 2}, {2, 2}, {2, 2}};
  EXPECT_EQ(log.calls, want);
}

// Bands here are at most 8 rows high, so each makes two calls, one at row 0 and one after its
// output. Call 6 thus follows band 3 and call 4 follows band 2, while call 1 comes before anything
// is sent. A stop is silent; a thrown fault is caught and shown.
TEST_F(DibPrintTest, ProgressStopsAndFaultsEndThePrint) {
  ScopedScreen screen(16, 8, 32);
  PackedDib d = pattern24(40, 30);
  PrnDibSetShowErrors(-1);
  struct Case {
    const char* name;
    std::size_t stop_at;
    bool throws;
    bool win_stretch;
    std::size_t printed;
    const char* message;
  } cases[] = {
      {"stop at the first call", 1, false, false, 0, nullptr},
      {"stop after band 3", 6, false, false, 3, nullptr},
      {"fault after band 2", 4, true, false, 2, "PrnDibCustomFormTileCallbackFn Exception"},
      {"fault while building, WinStretch", 1, true, true, 0, "PrnDibCustomFormTileCallbackFn2 Exception"},
  };
  for (const auto& c : cases) {
    user::clear_shown_message_boxes();
    // WinStretch bands are built by a separate routine, which reports a fault under its own name,
    // so the setting decides which message is expected.
    PrnDibSetWinStretch(c.win_stretch ? -1 : 0);
    PrinterDc printer(simple_caps(64, 48, true));
    ProgressLog log;
    log.stop_at = c.stop_at;
    log.throw_instead = c.throws;
    EXPECT_EQ(print_whole(printer.dc, d, 5, 7, 40, 30, kNoClip, log_progress, &log),
              USER_ABORT_OR_OTHER_ERROR)
        << c.name;
    EXPECT_EQ(printer->placements.size(), c.printed) << c.name;
    // The callback must not be called again once it has stopped the job or thrown.
    EXPECT_EQ(log.calls.size(), c.stop_at) << c.name;
    const auto& boxes = user::shown_message_boxes();
    if (c.message == nullptr) {
      EXPECT_TRUE(boxes.empty()) << c.name;
    } else {
      ASSERT_EQ(boxes.size(), 1u) << c.name;
      EXPECT_EQ(boxes[0].text, c.message);
    }
  }
}

TEST_F(DibPrintTest, DrawingStateOfTheCallersDcIsRestored) {
  ScopedScreen screen(16, 8, 32);
  PackedDib d = pattern24(40, 30);
  PrnDibSetReduction(3, 3);  // bands overhang their tiles and are clipped
  PrinterDc printer(simple_caps(64, 48, true));
  IntersectClipRect(printer.dc, 2, 2, 60, 40);
  RECT before{}, after{};
  GetClipBox(printer.dc, &before);
  // SaveDC returns the depth of the saved-state stack. The second SaveDC below must return exactly
  // one more, which holds only if the print undid the saves it made.
  const int level = SaveDC(printer.dc);
  ASSERT_EQ(print_whole(printer.dc, d, 5, 7, 40, 30), 1);
  // Shows that the print really clipped some bands; otherwise an unchanged clip box would prove
  // little.
  EXPECT_TRUE(std::ranges::any_of(printer->placements, [](const Placed& p) { return p.clipped; }));
  GetClipBox(printer.dc, &after);
  EXPECT_EQ(TRect(after), TRect(before));
  EXPECT_EQ(SaveDC(printer.dc), level + 1);
}

TEST_F(DibPrintTest, SleepFollowsEveryOutputAttempt) {
  ScopedScreen screen(16, 8, 32);
  PackedDib d = pattern24(40, 30);
  // A sleep of 0 still makes the call, once per band, while -1 turns it off.
  struct Case {
    std::int32_t sleep;
    bool fail_blits;
    std::vector<DWORD> want;
  } cases[] = {
      {1000, false, std::vector<DWORD>(12, 1000)},
      {0, false, std::vector<DWORD>(12, 0)},
      {-1, false, {}},
      {5, true, {5}},  // the failed band still sleeps
  };
  for (const auto& c : cases) {
    kernel::testing::ScopedSleepRecorder sleeps;
    PrnDibSetSleepAfterBlt(c.sleep);
    // With bitmaps chosen from the start, the refused blit is the first band's only attempt. The
    // job then ends, so one sleep is expected.
    PrnDibSetUseDdb(c.fail_blits ? -1 : 0);
    PrinterDc printer(simple_caps(64, 48, true));
    printer->refuse_blits = c.fail_blits;
    print_whole(printer.dc, d, 5, 7, 40, 30);
    EXPECT_EQ(sleeps.calls(), c.want) << c.sleep;
  }
}
