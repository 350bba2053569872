// Sharp forms: the form laid out at the destination's scale prints its text at printer resolution,
// and the form is exactly as before afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "printing/form/PrnFormSharp.h"
#include "tests/printing/prnform/form_fixture.h"
#include "tests/printing/prnform/page_fixture.h"

namespace {

using prnform_test::FormPrinterTest;
using prnform_test::PageCapture;
using prnform_test::SampleForm;

const TRect kEverywhere(-100000, -100000, 100000, 100000);

struct ControlState {
  TRect bounds;
  int font_height;
  bool parent_font;
  bool operator==(const ControlState&) const = default;
};

// Every control of the form, the form first: bounds, font height and whether it follows its parent.
std::vector<ControlState> states(TControl* control) {
  std::vector<ControlState> out{{control->BoundsRect(), control->Font()->Height(), control->ParentFont()}};
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    for (int i = 0; i < w->ControlCount(); ++i) {
      const auto inner = states(w->Controls(i));
      out.insert(out.end(), inner.begin(), inner.end());
    }
  }
  return out;
}

// The lengths of the horizontal runs of pixels darker than mid grey inside (x, y, w, h).
std::set<int> dark_runs(const print::Raster& page, int x, int y, int w, int h) {
  std::set<int> runs;
  w = std::min(w, page.width - x);
  h = std::min(h, page.height - y);
  for (int r = y; r < y + h; ++r) {
    int run = 0;
    for (int c = x; c <= x + w; ++c) {
      const COLORREF p = c < x + w ? page.pixel(c, r) : RGB(255, 255, 255);
      if (GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 128) {
        ++run;
      } else if (run > 0) {
        runs.insert(run);
        run = 0;
      }
    }
  }
  return runs;
}

TEST_F(FormPrinterTest, SharpTextHasPrinterResolutionAndTheFormIsGivenBack) {
  constexpr int kScale = 5;
  SampleForm sample;
  sample.label->Font()->SetHeight(-11);
  sample.label->SetCaption(u"Sharp mill");
  sample.label->SetTop(90);              // above the scroll bar
  sample.panel->Font()->SetHeight(-13);  // a font of its own, which the panel's button follows
  sample.form()->HorzScrollBar()->SetRange(400);
  sample.form()->HorzScrollBar()->SetPosition(30);
  const auto before = states(sample.form());
  const int position = sample.form()->HorzScrollBar()->Position();
  const int range = sample.form()->HorzScrollBar()->Range();
  TSize full{};
  PrnFormGetFullSize(sample.form(), full);

  auto print = [&](BOOL sharp) {
    PrnFormSetSharp(sharp);
    PageCapture page(full.cx * kScale, full.cy * kScale);
    page.begin();
    EXPECT_EQ(PrnFormPrint(sample.form(), page.dc(), 0, 0, full.cx * kScale, full.cy * kScale, kEverywhere,
                           nullptr, nullptr, {}, {}, nullptr),
              -1);
    PrnFormSetSharp(0);
    return page.end();
  };
  // The label's text, where it lies on the page (it moves with the scroll position).
  const TRect label = sample.label->BoundsRect();
  const int lx = (label.Left + position) * kScale;
  const int ly = label.Top * kScale;
  const print::Raster blocky = print(0);
  const std::set<int> blocky_runs =
      dark_runs(blocky, lx, ly, label.Width() * kScale, label.Height() * kScale);
  ASSERT_FALSE(blocky_runs.empty());
  for (int run : blocky_runs) EXPECT_EQ(run % kScale, 0) << "enlarged screen pixels come in whole cells";

  const print::Raster sharp = print(-1);
  const std::set<int> sharp_runs = dark_runs(sharp, lx, ly, label.Width() * kScale, label.Height() * kScale);
  ASSERT_FALSE(sharp_runs.empty());
  bool finer = false;
  for (int run : sharp_runs) finer = finer || run % kScale != 0;
  EXPECT_TRUE(finer) << "text laid out at the page's scale has stems of any width";

  EXPECT_EQ(states(sample.form()), before);
  EXPECT_EQ(sample.form()->HorzScrollBar()->Position(), position);
  EXPECT_EQ(sample.form()->HorzScrollBar()->Range(), range);
}

TEST(FormSharpScale, TheSmallerAxisScaleAndOnlyWhenItEnlarges) {
  struct Case {
    std::int32_t fw, fh, w, h;
    bool scaled;
    int numerator, denominator;
  };
  const Case cases[] = {
      {475, 518, 3160, 3446, true, 3446, 518},    // the demo's form on a 600-dpi page: height decides
      {100, 50, 400, 1000, true, 400, 100},       // width decides
      {100, 100, 100, 100, false, 0, 0},          // 1:1 needs nothing
      {100, 100, 50, 50, false, 0, 0},            // smaller: nothing
      {100, 100, 1000000, 1000000, false, 0, 0},  // beyond the platform's coordinates
      {0, 10, 100, 100, false, 0, 0},
  };
  for (const Case& c : cases) {
    int n = 0;
    int d = 0;
    EXPECT_EQ(prn_form::SharpScale(c.fw, c.fh, c.w, c.h, n, d), c.scaled) << c.fw << "x" << c.fh;
    if (c.scaled) {
      EXPECT_EQ(n, c.numerator);
      EXPECT_EQ(d, c.denominator);
    }
  }
}

}  // namespace
