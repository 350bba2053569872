// Printer page metrics: the usable area with one uniform margin, devices without page data, the 32000 cap.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/kernel_testing.h"
#include "platform/kernel/winbase.h"
#include "printing/PrnUtils.h"
#include "tests/printing/test_printer.h"

using namespace prn_test;

namespace {

// Checks the page record that PrnGetPageInfo fills from a printer DC by comparing it byte for byte
// with values worked out by hand. Each set of caps goes through PrinterDc into a driver-backed DC,
// so the expected numbers follow from the caps and the platform id in force during the call. The
// two resolutions differ, so swapped axes would show.
gdi::PrinterCaps caps_of(int off_x, int off_y, int sheet_w, int sheet_h, int printable_w, int printable_h) {
  gdi::PrinterCaps caps;
  caps.offset_x = off_x;
  caps.offset_y = off_y;
  caps.sheet_width = sheet_w;
  caps.sheet_height = sheet_h;
  caps.printable_width = printable_w;
  caps.printable_height = printable_h;
  caps.dpi_x = 600;
  caps.dpi_y = 300;
  return caps;
}

}  // namespace

// In the first row the right border is 5100 - 100 - 4900 = 100 and the bottom one 6600 - 120 -
// 6300 = 180. The widest, 180, is the margin on all sides, leaving 5100 - 360 = 4740 by 6240. In
// the last row the 8000 cut off by the cap counts as a border, so the usable height becomes 3000 -
// 16000 = -13000.
TEST(UtilsPageInfo, UsableAreaKeepsTheWidestBorderOnAllSides) {
  struct Case {
    const char* name;
    gdi::PrinterCaps caps;
    DWORD platform;
    TPrnPageInfo want;
  } cases[] = {
      {"sheet with margins",
       caps_of(100, 120, 5100, 6600, 4900, 6300),
       VER_PLATFORM_WIN32_NT,
       {100, 120, 100, 180, 5100, 6600, 4900, 6300, 180, 180, 180, 180, 4740, 6240, 80, 60, 600, 300}},
      {"no physical page data",
       caps_of(0, 0, 0, 0, 4000, 3000),
       VER_PLATFORM_WIN32_NT,
       {0, 0, 0, 0, 4000, 3000, 4000, 3000, 0, 0, 0, 0, 4000, 3000, 0, 0, 600, 300}},
      {"40000 wide on the NT family",
       caps_of(0, 0, 0, 0, 40000, 3000),
       VER_PLATFORM_WIN32_NT,
       {0, 0, 0, 0, 40000, 3000, 40000, 3000, 0, 0, 0, 0, 40000, 3000, 0, 0, 600, 300}},
      {"40000 wide on the older family",
       caps_of(0, 0, 0, 0, 40000, 3000),
       VER_PLATFORM_WIN32_WINDOWS,
       {0, 0, 8000, 0, 40000, 3000, 32000, 3000, 8000, 8000, 8000, 8000, 24000, -13000, 8000, 8000, 600,
        300}},
  };
  for (const auto& c : cases) {
    kernel::testing::ScopedPlatformId platform(c.platform);
    PrinterDc printer(c.caps);
    TPrnPageInfo info{};
    ASSERT_NE(PrnGetPageInfo(printer.dc, &info), 0) << c.name;
    EXPECT_EQ(0, std::memcmp(&info, &c.want, sizeof info))
        << c.name << ": usable " << info.UsableWidth << "x" << info.UsableHeight << " margin "
        << info.MarginLeft;
  }
}

TEST(UtilsPageInfo, NilRecordIsRefusedAndASilentDeviceGivesZeros) {
  PrinterDc printer(caps_of(0, 0, 100, 100, 100, 100));
  EXPECT_EQ(PrnGetPageInfo(printer.dc, nullptr), 0);

  // No DC answers every query with 0: an all-zero record, and still true.
  TPrnPageInfo info;
  // The fill pattern makes a field that the call leaves unwritten differ from zero.
  std::memset(&info, 0x5A, sizeof info);
  ASSERT_NE(PrnGetPageInfo(nullptr, &info), 0);
  const TPrnPageInfo zeros{};
  EXPECT_EQ(0, std::memcmp(&info, &zeros, sizeof info));
}
