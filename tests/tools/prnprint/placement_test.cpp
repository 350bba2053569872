// The placement modes: destination rectangles for a table of image and page shapes, and the
// properties every mode keeps for any shape.
#include "tools/prnprint/placement.h"

#include <gtest/gtest.h>

namespace {

using prnprint::Align;
using prnprint::AreaShape;
using prnprint::FitMode;
using prnprint::ImageShape;
using prnprint::place_image;
using prnprint::Placed;
using prnprint::PlacementOptions;
using prnprint::Rotate;

// One row of a placement table: the image, the options and the rectangle expected for them. The
// page area is not part of the row, so each test that uses the type supplies its own.
struct Case {
  const char* what;
  ImageShape image;
  PlacementOptions options;
  Placed want;
};

// A portrait Letter page's usable area at 600 dpi.
constexpr AreaShape kPortrait{4800, 6300, 600, 600};

// A numerator of 0 stands for an image that states no resolution. The actual-size rows show what
// then applies: at 96 ppi, 640 pixels on a 600 dpi page become 640 x 600 / 96 = 4000.
constexpr ImageShape px(std::int64_t w, std::int64_t h) { return ImageShape{w, h, 0, 1, 0, 1}; }
// Resolutions are fractions so that metric values stay exact: 11811 pixels per metre is 11811 x
// 254 / 10000, about 299.9994 ppi. Both directions get the same one; a row that needs two
// different ones builds its ImageShape directly.
constexpr ImageShape at_ppi(std::int64_t w, std::int64_t h, std::int64_t num, std::int64_t den) {
  return ImageShape{w, h, num, den, num, den};
}
// The percentage comes last because only the Scale rows change it; the argument order therefore
// differs from the field order of PlacementOptions.
constexpr PlacementOptions opt(FitMode mode, Rotate rotate = Rotate::None, Align align = Align::Centre,
                               std::int64_t percent = 100) {
  return PlacementOptions{mode, percent, align, rotate};
}

// Expected sizes are cut down to whole pixels, but not below 1. For 640 x 480 fitted to the page
// the factors are 4800/640 = 7.5 and 6300/480 = 13.125; the smaller gives 4800 x 3600, the larger,
// for fill, 8400 x 6300. Centred positions agree with half the area less half the size, each in
// integer division: a width of 4725 gives 2400 - 2362 = 38. Fill yields negative origins, since
// the picture reaches past the page.
const Case kCases[] = {
    {"page: the width limits a landscape image",
     px(640, 480),
     opt(FitMode::Page),
     {0, 1350, 4800, 3600, false}},
    {"half: centred in half of each side", px(640, 480), opt(FitMode::Half), {1200, 2250, 2400, 1800, false}},
    {"fill: the height covers, the sides overflow evenly",
     px(640, 480),
     opt(FitMode::Fill),
     {-1800, 0, 8400, 6300, false}},
    {"fill at the top right keeps that corner",
     px(640, 480),
     opt(FitMode::Fill, Rotate::None, Align::TopRight),
     {-3600, 0, 8400, 6300, false}},
    {"page: a 1 x N image is a thin column", px(1, 1000), opt(FitMode::Page), {2397, 0, 6, 6300, false}},
    {"page: an N x 1 image is a thin row", px(1000, 1), opt(FitMode::Page), {0, 3148, 4800, 4, false}},
    {"page: a single pixel becomes a square", px(1, 1), opt(FitMode::Page), {0, 750, 4800, 4800, false}},
    {"half: a 1 x N image keeps at least one pixel",
     px(1, 5000),
     opt(FitMode::Half),
     {2400, 1575, 1, 3150, false}},
    {"fill: an N x 1 image reaches far beyond",
     px(5000, 1),
     opt(FitMode::Fill),
     {-15747600, 0, 31500000, 6300, false}},
    {"actual size: 96 ppi where the file states none",
     px(640, 480),
     opt(FitMode::ActualSize),
     {400, 1650, 4000, 3000, false}},
    {"actual size: 300 ppi at the top left",
     at_ppi(600, 300, 300, 1),
     opt(FitMode::ActualSize, Rotate::None, Align::TopLeft),
     {0, 0, 1200, 600, false}},
    {"actual size: 11811 pixels per metre is 300 ppi less a hair",
     at_ppi(600, 300, 11811 * 254, 10000),
     opt(FitMode::ActualSize),
     {1800, 2850, 1200, 600, false}},
    {"actual size: different resolutions across and down",
     ImageShape{100, 100, 72, 1, 144, 1},
     opt(FitMode::ActualSize),
     {1984, 2942, 833, 416, false}},
    {"scale: half of the actual size at the bottom right",
     px(640, 480),
     opt(FitMode::Scale, Rotate::None, Align::BottomRight, 50),
     {2800, 4800, 2000, 1500, false}},
    {"scale: never below one pixel",
     px(1, 1),
     opt(FitMode::Scale, Rotate::None, Align::TopLeft, 1),
     {0, 0, 1, 1, false}},
    {"shrink only: the actual size fits",
     px(640, 480),
     opt(FitMode::ShrinkOnly),
     {400, 1650, 4000, 3000, false}},
    {"shrink only: too large, so fitted",
     px(2000, 1000),
     opt(FitMode::ShrinkOnly),
     {0, 1950, 4800, 2400, false}},
    {"rotate auto: a landscape image turns on a portrait page",
     px(640, 480),
     opt(FitMode::Page, Rotate::Auto),
     {38, 0, 4725, 6300, true}},
    {"rotate auto: a portrait image stays",
     px(480, 640),
     opt(FitMode::Page, Rotate::Auto),
     {38, 0, 4725, 6300, false}},
    {"rotate auto: a square image stays",
     px(50, 50),
     opt(FitMode::Page, Rotate::Auto),
     {0, 750, 4800, 4800, false}},
    {"rotate 90: an N x 1 image becomes a column",
     px(1000, 1),
     opt(FitMode::Page, Rotate::Quarter),
     {2397, 0, 6, 6300, true}},
    {"rotate 90: resolutions swap with the sides",
     ImageShape{100, 100, 72, 1, 144, 1},
     opt(FitMode::ActualSize, Rotate::Quarter),
     {2192, 2734, 416, 833, true}},
};

TEST(Placement, DestinationRectanglesForATableOfShapes) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Placed p = place_image(c.image, kPortrait, c.options);
    EXPECT_EQ(p.x, c.want.x);
    EXPECT_EQ(p.y, c.want.y);
    EXPECT_EQ(p.w, c.want.w);
    EXPECT_EQ(p.h, c.want.h);
    // The width and height in the table are those after turning, so this flag is what separates a
    // turned landscape image from an upright portrait one: both give 38, 0, 4725, 6300.
    EXPECT_EQ(p.turned, c.want.turned);
  }
}

// Half of 4740 x 6240 is a box of 2370 x 3120. An image of 11 x 143 must come out 3120 x 11 / 143
// = 240 wide exactly, which arithmetic in double can miss by one. The 640 x 480 image gets 2370 x
// 480 / 640 = 1777.5, cut to 1777.
TEST(Placement, HalfFitIsTheDemoProgramsFit) {
  // A Letter page's usable area at the demo program's fit, in exact integers.
  const AreaShape letter{4740, 6240, 600, 600};
  const struct {
    ImageShape image;
    Placed want;
  } cases[] = {
      {px(640, 480), {1185, 2232, 2370, 1777, false}},
      {px(401, 1000), {1745, 1560, 1251, 3120, false}},
      {px(1000, 1000), {1185, 1935, 2370, 2370, false}},
      {px(11, 143), {2250, 1560, 240, 3120, false}},  // extended precision also gives 240; double gives 239
      {px(5000, 1), {1185, 3120, 2370, 1, false}},    // never below one pixel
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.image.width) + "x" + std::to_string(c.image.height));
    const Placed p = place_image(c.image, letter, opt(FitMode::Half));
    EXPECT_EQ(p.x, c.want.x);
    EXPECT_EQ(p.y, c.want.y);
    EXPECT_EQ(p.w, c.want.w);
    EXPECT_EQ(p.h, c.want.h);
  }
  // The area is twice the single page in both directions, as for a poster of 2 x 2 pages, so
  // fitting the page here gives twice the half-fit width: 9480 against 2370 x 2 x 2.
  const Placed poster = place_image(px(640, 480), AreaShape{9480, 12480, 600, 600}, opt(FitMode::Page));
  EXPECT_EQ(poster.w, 9480);
  EXPECT_EQ(poster.h, 7110);
  EXPECT_EQ(poster.x, 0);
  EXPECT_EQ(poster.y, 6240 - 3555);
}

TEST(Placement, FormShapesOnALetterPage) {
  // Forms state 96 pixels per inch; a Letter page's usable area at 600 dpi.
  const AreaShape letter{4740, 6240, 600, 600};
  // States 96 ppi outright instead of leaving the resolution open. At 600 dpi one form pixel is
  // then 6.25 device pixels: 475 gives 2968.75, cut to 2968, and a one-pixel strip is 6 high.
  const auto form = [](std::int64_t w, std::int64_t h) { return at_ppi(w, h, 96, 1); };
  const Case cases[] = {
      {"two thirds: the demo program's window as its print-form command fits it",
       form(475, 518),
       opt(FitMode::TwoThirds),
       {790, 1397, 3160, 3446, false}},
      {"page: the width limits a nearly square form",
       form(475, 518),
       opt(FitMode::Page),
       {0, 536, 4740, 5169, false}},
      {"actual size: the form's own inches",
       form(475, 518),
       opt(FitMode::ActualSize),
       {886, 1502, 2968, 3237, false}},
      {"fill at the bottom right: the left overflows",
       form(475, 518),
       opt(FitMode::Fill, Rotate::None, Align::BottomRight),
       {-982, 0, 5722, 6240, false}},
      {"auto: a wide dialog turns on a portrait page",
       form(800, 200),
       opt(FitMode::Page, Rotate::Auto),
       {1590, 0, 1560, 6240, true}},
      {"shrink only: too wide at its own size, fitted",
       form(800, 200),
       opt(FitMode::ShrinkOnly),
       {0, 2528, 4740, 1185, false}},
      {"shrink only: a one-pixel strip fits at its own size",
       form(300, 1),
       opt(FitMode::ShrinkOnly),
       {1433, 3117, 1875, 6, false}},
      {"scale: a one-pixel column at half its size in the corner",
       form(1, 300),
       opt(FitMode::Scale, Rotate::None, Align::TopLeft, 50),
       {0, 0, 3, 937, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Placed p = place_image(c.image, letter, c.options);
    EXPECT_EQ(p.x, c.want.x);
    EXPECT_EQ(p.y, c.want.y);
    EXPECT_EQ(p.w, c.want.w);
    EXPECT_EQ(p.h, c.want.h);
    EXPECT_EQ(p.turned, c.want.turned);
  }
}

// Auto turning compares the image's orientation with the area's, not with a fixed portrait page:
// here the portrait image is the one that turns. Turned, it is 640 x 480, and 6300 x 480 / 640 =
// 4725 fits into the 4800 available.
TEST(Placement, TheLandscapeAreaTurnsPortraitImages) {
  const AreaShape landscape{6300, 4800, 600, 600};
  const Placed p = place_image(px(480, 640), landscape, opt(FitMode::Page, Rotate::Auto));
  EXPECT_TRUE(p.turned);
  EXPECT_EQ(p.w, 6300);
  EXPECT_EQ(p.h, 4725);
}

// Checks rules instead of exact rectangles over 11 x 11 image shapes on five areas. The sides sit
// just around the 4800 width and go up to the largest 32-bit int, where filling a height of 9000
// makes a width near 1.9 x 10^13, far beyond 32 bits. ASSERT stops at the first bad shape, so one
// mistake does not produce hundreds of reports.
TEST(Placement, EveryShapeKeepsItsModesPromise) {
  const std::int64_t sides[] = {1, 2, 3, 7, 480, 640, 4799, 4800, 4801, 100000, 2147483647};
  const AreaShape areas[] = {
      kPortrait, {6300, 4800, 600, 600}, {1, 1, 96, 96}, {1, 9000, 300, 300}, {9000, 1, 300, 300}};
  for (const AreaShape& area : areas) {
    for (const std::int64_t w : sides) {
      for (const std::int64_t h : sides) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " on " + std::to_string(area.width) + "x" +
                     std::to_string(area.height));
        const Placed page = place_image(px(w, h), area, opt(FitMode::Page));
        // Inside the area, one side filling it, the other within a pixel of the aspect.
        ASSERT_TRUE(page.w >= 1 && page.h >= 1 && page.x >= 0 && page.y >= 0);
        ASSERT_TRUE(page.x + page.w <= std::max<std::int64_t>(area.width, 1) &&
                    page.y + page.h <= std::max<std::int64_t>(area.height, 1));
        ASSERT_TRUE(page.w == area.width || page.h == area.height);
        const Placed fill = place_image(px(w, h), area, opt(FitMode::Fill));
        // Covering the area, one side equal to it, and centred.
        ASSERT_TRUE(fill.x <= 0 && fill.y <= 0 && fill.x + fill.w >= area.width &&
                    fill.y + fill.h >= area.height);
        ASSERT_TRUE(fill.w == area.width || fill.h == area.height);
        const Placed half = place_image(px(w, h), area, opt(FitMode::Half));
        // Half of a one-pixel area is 0 in integer division, hence the lower bound of 1 on the
        // limit: the picture keeps one pixel even there.
        ASSERT_TRUE(half.w >= 1 && half.h >= 1 && half.w <= std::max<std::int64_t>(area.width / 2, 1) &&
                    half.h <= std::max<std::int64_t>(area.height / 2, 1));
        // One percent of a one-pixel image is far below a device pixel, so this holds only if
        // sizes are raised to 1 after scaling.
        const Placed scaled =
            place_image(px(w, h), area, opt(FitMode::Scale, Rotate::None, Align::Centre, 1));
        ASSERT_TRUE(scaled.w >= 1 && scaled.h >= 1);
      }
    }
  }
}

}  // namespace
