// Fails each allocation of a PrnDibPrint call in turn, for every format and output path: each run returns
// the code that allocation's failure means, leaves no block and no GDI object behind, and the print
// succeeds once no allocation fails.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/gdi_testing.h"
#include "platform/kernel/kernel_testing.h"
#include "platform/print/printers.h"
#include "printing/PrnDib.h"
#include "tests/printing/alloc_sweep/sweep_formats.h"

namespace {

struct Mode {
  const char* name;
  const char* printer;
  bool use_ddb = false;
  bool win_stretch = false;
  std::int32_t reduction = 1;
  bool make_palette = false;
};

const Mode kModes[] = {
    {"default builder", "Memory"},
    {"UseDdb", "Memory", true},
    {"WinStretch", "Memory", false, true},
    {"reduction 2", "Memory", false, false, 2},
    {"StretchDIBits refused", "NoStretchDIB"},
    {"made palette", "Palette8", false, false, 1, true},
};

// The settings a test changed go back to their defaults.
struct SettingsGuard {
  ~SettingsGuard() {
    PrnDibSetUseDdb(0);
    PrnDibSetWinStretch(0);
    PrnDibSetReduction(1, 1);
  }
};

TEST(AllocSweep, PrintFailsCleanlyAtEveryAllocation) {
  SettingsGuard guard;
  // A small screen makes small bands, so a print has several band allocations to fail.
  gdi::testing::ScopedScreen screen(24, 10, 32);
  const auto sheet = bmpgen::make_pattern("sample", 29, 13);
  for (const auto& image : sweep::sweep_images()) {
    const auto file = bmpgen::encode_bmp(sheet, image.options);
    const void* header = file.data() + 14;
    const std::uint32_t off_bits =
        file[10] | file[11] << 8 | file[12] << 16 | static_cast<std::uint32_t>(file[13]) << 24;
    const void* bits = file.data() + off_bits;
    const bool rle =
        image.options.format == bmpgen::Format::Rle8 || image.options.format == bmpgen::Format::Rle4;
    const bool has_table = image.options.format == bmpgen::Format::Pal8 ||
                           image.options.format == bmpgen::Format::Pal4 ||
                           image.options.format == bmpgen::Format::Pal1 || rle;

    for (const auto& mode : kModes) {
      SCOPED_TRACE(image.name + ", " + mode.name);
      PrnDibSetUseDdb(mode.use_ddb ? -1 : 0);
      PrnDibSetWinStretch(mode.win_stretch ? -1 : 0);
      PrnDibSetReduction(mode.reduction, mode.reduction);
      auto info = print::ad_hoc_printer(mode.printer, 61, 37, 600);
      ASSERT_TRUE(info.has_value());
      print::Printer printer(*info);
      printer.set_output_path("/tmp/alloc_sweep_unused");

      // Allocations in order: the header copy, the RLE expansion, the palette's block (only where a
      // palette is made), then two per band. A failed palette block only means no palette.
      const std::size_t first_band = 2 + (rle ? 1 : 0) + (mode.make_palette && has_table ? 1 : 0);
      bool completed = false;
      for (std::size_t n = 1; n < 400 && !completed; ++n) {
        SCOPED_TRACE("failing allocation " + std::to_string(n));
        HDC dc = printer.create_dc();
        ASSERT_NE(dc, nullptr);
        DOCINFOW doc{sizeof(DOCINFOW), u"sweep", nullptr, nullptr, 0};
        ASSERT_GT(StartDocW(dc, &doc), 0);
        ASSERT_GT(StartPage(dc), 0);
        const std::size_t blocks = kernel::testing::live_global_blocks();
        const std::size_t objects = gdi::testing::live_objects_total();

        std::int32_t result = 0;
        bool failed_one = false;
        {
          kernel::testing::ScopedAllocFailure failure(n);
          result = PrnDibPrint(dc, 3, 2, 55, 33, 0, 0, 29, 13, header, bits, nullptr, 0,
                               mode.make_palette ? -1 : 0, TRect{0, 0, 61, 37}, nullptr, nullptr);
          failed_one = failure.happened();
        }
        EXPECT_EQ(kernel::testing::live_global_blocks(), blocks);
        EXPECT_EQ(gdi::testing::live_objects_total(), objects);
        AbortDoc(dc);
        DeleteDC(dc);

        if (!failed_one) {
          EXPECT_EQ(result, 1);
          EXPECT_GT(n, first_band + 1) << "the print made no band";
          completed = true;
        } else if (n == 1 || (rle && n == 2)) {
          EXPECT_EQ(result, MEMORY_ALLOC_FAILED);
        } else if (n < first_band) {
          EXPECT_EQ(result, 1);  // the palette's block: printed without a palette
        } else {
          EXPECT_EQ(result, USER_ABORT_OR_OTHER_ERROR);
        }
      }
      EXPECT_TRUE(completed);
    }
  }
}

}  // namespace
