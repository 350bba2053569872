// The fit of the form and the image into the page: aspect kept, centred, exact integers, never empty.
#include <gtest/gtest.h>

#include "demo/TVantorellDemoFit.h"

namespace {

struct FitCase {
  bool form;
  std::int32_t w, h, usable_w, usable_h;
  TDemoFit expected;
};

bool operator==(const TDemoFit& a, const TDemoFit& b) {
  return a.X0 == b.X0 && a.Y0 == b.Y0 && a.DW == b.DW && a.DH == b.DH;
}

TEST(DemoFit, FormInTwoThirdsAndImageInHalfOfTheUsableArea) {
  const FitCase cases[] = {
      {true, 475, 518, 4740, 6240, {790, 1397, 3160, 3446}},
      {true, 600, 300, 4740, 6240, {790, 2330, 3160, 1580}},
      {true, 100, 100, 300, 300, {50, 50, 200, 200}},  // equal scales: the height takes the box
      {false, 640, 480, 4740, 6240, {1185, 2232, 2370, 1777}},
      {false, 401, 1000, 4740, 6240, {1745, 1560, 1251, 3120}},
      {false, 1000, 1000, 4740, 6240, {1185, 1935, 2370, 2370}},
      {false, 11, 143, 4740, 6240, {2250, 1560, 240, 3120}},  // 240 exactly, whatever the floating point
      {false, 5000, 1, 4740, 6240, {1185, 3120, 2370, 1}},    // a thin line keeps one row
      {true, 0, 0, 300, 300, {50, 50, 200, 200}},             // no extent: no division by zero
      {false, 640, 480, 0, 0, {0, 0, 1, 1}},                  // no usable area: still not empty
  };
  for (const FitCase& c : cases) {
    const TDemoFit got = c.form ? DemoFitForm(c.w, c.h, c.usable_w, c.usable_h, 1, 1)
                                : DemoFitImage(c.w, c.h, c.usable_w, c.usable_h, 1, 1);
    EXPECT_TRUE(got == c.expected) << c.w << "x" << c.h << " in " << c.usable_w << "x" << c.usable_h
                                   << ": got " << got.X0 << "," << got.Y0 << " " << got.DW << "x" << got.DH;
  }
}

TEST(DemoFit, BothFitsCentreOverTheWholePageGrid) {
  EXPECT_TRUE(DemoFitImage(640, 480, 1000, 1000, 2, 2) == (TDemoFit{500, 625, 1000, 750}));
  // Two thirds of the 2 x 2 grid of 300 x 300 pages, centred on the grid, not on its first page.
  EXPECT_TRUE(DemoFitForm(100, 100, 300, 300, 2, 2) == (TDemoFit{100, 100, 400, 400}));
  EXPECT_TRUE(DemoFitForm(600, 300, 4740, 6240, 3, 1) == (TDemoFit{2950, 1040, 8320, 4160}));
}

}  // namespace
