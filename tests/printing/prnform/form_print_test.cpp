// The form printer end to end on real pages: a 1:1 print equals the form painted directly, the page does
// not depend on band size or poster cuts, reduction leaves no gaps, and nothing leaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/gdi/gdi_testing.h"
#include "platform/vcl/menus.h"
#include "tests/printing/prnform/form_fixture.h"
#include "tests/printing/prnform/page_fixture.h"

namespace {

using prnform_test::crop;
using prnform_test::FormPrinterTest;
using prnform_test::PageCapture;
using prnform_test::SampleForm;
using prnform_test::Surface;

// The colour expected wherever nothing was printed; the checks just outside a destination
// rectangle compare with it.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// One print job: the page size in pixels, the destination rectangle (x, y, width, height), the
// clip and the options. Negative x and y are allowed and shift the form off the left and top of
// the page, which is how the poster test picks a part. The last option is FullColor, off by
// default.
struct PrintCall {
  int page_width, page_height;
  int x, y, width, height;
  TRect clip;
  bool banding = true;
  TPrnFormOptions options{16, 0, 0, 0};
};

// Prints the form on a fresh captured page and hands back the pixels. The return value is checked
// with EXPECT rather than ASSERT, so the raster still comes back after a failure and the caller's
// pixel checks add their own messages. -1 is the printer's success value.
print::Raster print_form(TCustomForm* form, const PrintCall& c, BOOL expected = -1) {
  PageCapture page(c.page_width, c.page_height, c.banding);
  page.begin();
  EXPECT_EQ(PrnFormPrint(form, page.dc(), c.x, c.y, c.width, c.height, c.clip, nullptr, nullptr, {}, {},
                         &c.options),
            expected);
  return page.end();
}

// The form as the class library paints it into a bitmap: background, OnPaint, controls.
std::vector<COLORREF> painted_directly(SampleForm& sample) {
  // The surface starts in an odd colour, so a pixel the form fails to paint stays RGB(1, 2, 3) and
  // shows up as a difference instead of passing for white paper.
  Surface surface(sample.width(), sample.height(), RGB(1, 2, 3));
  TMessage print{WM_PRINT, reinterpret_cast<WPARAM>(surface.dc()), PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN,
                 0};
  sample.form()->Dispatch(print);
  return surface.pixels();
}

}  // namespace

TEST_F(FormPrinterTest, OneToOneEqualsTheFormPaintedDirectly) {
  SampleForm sample;
  const int w = sample.width();
  const int h = sample.height();
  const std::vector<COLORREF> direct = painted_directly(sample);
  // Both band modes and both colour options must give the same pixels, since at 1:1 there is no
  // scaling that could excuse a deviation.
  for (bool banding : {true, false}) {
    for (BOOL full_color : {0, -1}) {
      PrintCall c{w + 20, h + 20, 10, 10, w, h, TRect(0, 0, w + 20, h + 20), banding};
      c.options.FullColor = full_color;
      const print::Raster page = print_form(sample.form(), c);
      EXPECT_EQ(crop(page, 10, 10, w, h), direct) << "banding " << banding << " full colour " << full_color;
      // The 10-pixel margin must stay untouched: (9, 9) is the last pixel before the form's top
      // left corner and (10 + w, 10 + h) the first one past its bottom right corner, so a print
      // shifted or grown diagonally by one pixel is caught.
      EXPECT_EQ(page.pixel(9, 9), kWhite);
      EXPECT_EQ(page.pixel(10 + w, 10 + h), kWhite);
    }
  }
}

// The form is drawn off screen into a true-colour bitmap, so a palette screen changes none of its colours.
TEST_F(FormPrinterTest, AnEightBitScreenLeavesThePrintedColoursTrue) {
  SampleForm sample;
  const int w = sample.width();
  const int h = sample.height();
  const std::vector<COLORREF> direct = painted_directly(sample);
  // The sample has to contain this red, which is not among the static colours of a palette screen.
  // Without such a colour the comparison below could pass even if the colours had been mapped to
  // the palette.
  ASSERT_NE(std::find(direct.begin(), direct.end(), RGB(200, 30, 30)), direct.end());
  // Switched on after the reference was painted, so that the true colours are compared with a
  // print made under 8 bits.
  gdi::testing::ScopedScreen palette_screen(1024, 768, 8);
  for (bool banding : {true, false}) {
    const PrintCall c{w + 20, h + 20, 10, 10, w, h, TRect(0, 0, w + 20, h + 20), banding};
    const std::vector<COLORREF> printed = crop(print_form(sample.form(), c), 10, 10, w, h);
    // Finds the first differing pixel to report its place: the offset modulo w is the column and
    // the offset divided by w the row, so with w = 180 offset 365 means (5, 2). The message is
    // built only if the vectors differ.
    const auto first = std::mismatch(printed.begin(), printed.end(), direct.begin(), direct.end()).first;
    EXPECT_TRUE(printed == direct) << "banding " << banding << ", first difference at ("
                                   << (first - printed.begin()) % w << ", " << (first - printed.begin()) / w
                                   << ")";
  }
}

// The menu bar lies in the frame: a form with a menu prints its client area alone, as painted directly.
TEST_F(FormPrinterTest, AMenuBarStaysOffThePage) {
  SampleForm sample;
  auto* menu = New<TMainMenu>(sample.form());
  auto* item = New<TMenuItem>(sample.form());
  item->SetCaption(u"&File");
  menu->Items()->Add(item);
  // The window grows by the bar, so that the client area still holds every control (a form prints
  // its whole scroll range, which painting directly would not show).
  const int full_height = sample.height();
  const int bar = GetSystemMetrics(SM_CYMENU);
  // The page before the menu exists, margins included. It is printed first because the form is
  // changed for good below.
  const PrintCall without{sample.width() + 20,
                          full_height + 20,
                          10,
                          10,
                          sample.width(),
                          full_height,
                          TRect(0, 0, sample.width() + 20, full_height + 20)};
  const std::vector<COLORREF> before =
      crop(print_form(sample.form(), without), 0, 0, sample.width() + 20, full_height + 20);
  // Growing the form by the bar's height and then attaching the menu leaves the client height as
  // it was; the ASSERT below confirms it, because the comparison with the earlier page needs equal
  // sizes.
  sample.form()->SetHeight(sample.form()->Height() + bar);
  sample.form()->SetMenu(menu);
  const int w = sample.width();
  const int h = sample.height();
  ASSERT_EQ(h, full_height);
  // WM_PRINT puts the client area below the bar, where it lies in the window.
  Surface surface(w, h + bar, RGB(1, 2, 3));
  TMessage print{WM_PRINT, reinterpret_cast<WPARAM>(surface.dc()), PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN,
                 0};
  sample.form()->Dispatch(print);
  const std::vector<COLORREF> window = surface.pixels();
  // Drops the bar's rows from the top of the window picture. Pixels lie row by row, so a bar of 20
  // rows at w = 180 means skipping 3600 entries.
  const std::vector<COLORREF> direct(window.begin() + static_cast<std::ptrdiff_t>(bar) * w, window.end());
  PrintCall c{w + 20, h + 20, 10, 10, w, h, TRect(0, 0, w + 20, h + 20)};
  const print::Raster page = print_form(sample.form(), c);
  const std::vector<COLORREF> printed = crop(page, 10, 10, w, h);
  const auto first = std::mismatch(printed.begin(), printed.end(), direct.begin(), direct.end()).first;
  EXPECT_TRUE(printed == direct) << "first difference at (" << (first - printed.begin()) % w << ", "
                                 << (first - printed.begin()) / w << ")";
  EXPECT_EQ(page.pixel(10, 9), kWhite) << "nothing above the client area";
  // Compares the margins too, so a bar drawn outside the destination rectangle would also be
  // found.
  EXPECT_TRUE(crop(page, 0, 0, w + 20, h + 20) == before) << "the same page as without the menu";
}

// Prints each scale on three simulated screens, banded and unbanded, and compares the six pages
// with one another. No outside reference is needed: the first page serves as the standard for the
// other five.
TEST_F(FormPrinterTest, PageIsTheSameForEveryBandSize) {
  SampleForm sample;
  struct Scale {
    int width, height, rx, ry;
  };
  // Enlarged by 2.7, reduced to 0.7, each with and without pixel reduction.
  const Scale scales[] = {{486, 351, 1, 1}, {126, 91, 1, 1}, {486, 351, 2, 3}, {126, 91, 3, 2}};
  const int screens[][2] = {{1920, 1080}, {333, 77}, {64, 700}};
  for (const Scale& s : scales) {
    // The reduction is a global setting and holds for all six prints of this scale. It changes the
    // pixels themselves, which is why the reference starts empty again for each scale.
    PrnFormSetReduction(s.rx, s.ry);
    std::vector<COLORREF> reference;
    for (const auto& screen : screens) {
      gdi::testing::ScopedScreen scoped(screen[0], screen[1], 32);
      for (bool banding : {true, false}) {
        // The clip reaches far beyond the page, so the printer has to cope with a clip larger than
        // the paper.
        const PrintCall c{s.width + 4, s.height + 4, 2, 2, s.width, s.height, TRect(0, 0, 10000, 10000),
                          banding};
        const std::vector<COLORREF> page =
            crop(print_form(sample.form(), c), 0, 0, s.width + 4, s.height + 4);
        if (reference.empty()) {
          reference = page;
          continue;
        }
        EXPECT_EQ(page, reference) << s.width << "x" << s.height << " / " << s.rx << "," << s.ry << " on "
                                   << screen[0] << "x" << screen[1] << (banding ? " banding" : "");
      }
    }
  }
}

// Prints the form once on a whole page and once cut into two by two pages, then compares each part
// with the same area of the whole. Scaling or reduction that started afresh at a page edge would
// show as a shift along the cut.
TEST_F(FormPrinterTest, PosterPagesSideBySideEqualTheSinglePage) {
  SampleForm sample;
  const int w = 301;  // odd sizes: the cut falls inside form pixels
  const int h = 217;
  for (int reduction : {1, 3}) {
    PrnFormSetReduction(reduction, reduction);
    const print::Raster whole = print_form(sample.form(), {w, h, 0, 0, w, h, TRect(0, 0, w, h)});
    // Two pages of 151 cover the width of 301 with one pixel to spare, and two of 109 cover 217
    // likewise. Neither 151 nor 109 is divisible by 3, so with reduction 3 the cut also falls
    // inside a reduced cell.
    const int pw = 151;
    const int ph = 109;
    for (int row = 0; row < 2; ++row) {
      for (int col = 0; col < 2; ++col) {
        // The destination keeps its full size and moves left and up by whole pages: for column 1
        // it starts at x = -151, which puts pixel 151 of the whole at the page's left edge.
        const PrintCall c{pw, ph, -col * pw, -row * ph, w, h, TRect(0, 0, pw, ph), false};
        const print::Raster part = print_form(sample.form(), c);
        // The last column and row are narrower than the page: 301 - 151 = 150 pixels and 217 - 109
        // = 108. Beyond them the whole page has nothing to compare.
        const int cw = std::min(pw, w - col * pw);
        const int ch = std::min(ph, h - row * ph);
        EXPECT_EQ(crop(part, 0, 0, cw, ch), crop(whole, col * pw, row * ph, cw, ch))
            << "page " << col << "," << row << " reduction " << reduction;
      }
    }
  }
}

TEST_F(FormPrinterTest, ReductionLeavesNoWhiteLinesInAUniformForm) {
  TForm* form = New<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 50, 40);
  form->SetColor(static_cast<TColor>(RGB(10, 120, 70)));
  // Most of these factors do not divide the page: 410 leaves 2 over at 3 and 4 at 7, while 333
  // leaves 1 at 2, 3 at 5 and 1 at 4. Careless rounding of such remainders would leave white lines
  // between bands or at the far edges.
  for (auto [rx, ry] : {std::pair{2, 2}, std::pair{3, 5}, std::pair{7, 4}}) {
    PrnFormSetReduction(rx, ry);
    const print::Raster page = print_form(form, {410, 333, 0, 0, 410, 333, TRect(0, 0, 410, 333), false});
    for (int y = 0; y < 333; ++y) {
      for (int x = 0; x < 410; ++x) {
        // ASSERT ends the test at the first wrong pixel instead of reporting up to 136530 of them.
        ASSERT_EQ(page.pixel(x, y), RGB(10, 120, 70)) << x << "," << y << " at " << rx << "x" << ry;
      }
    }
  }
  form->Free();
}

// A form of a single colour fits into one bit per pixel, because the colour table carries the
// exact colour. With FullColor off the bands must therefore shrink to 1 bit, and with it on they
// stay at 24.
TEST_F(FormPrinterTest, BandsGoOutAtTheSmallestDepth) {
  TForm* form = New<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 40, 30);
  form->SetColor(static_cast<TColor>(RGB(10, 20, 30)));
  const struct {
    BOOL full_color;
    int bits;
  } cases[] = {{0, 1}, {-1, 24}};
  for (const auto& c : cases) {
    // The capture is used directly here because print_form returns the pixels alone, while this
    // test also needs the log of drawing operations.
    PageCapture page(120, 90, false);
    page.begin();
    TPrnFormOptions options{16, 0, 0, c.full_color};
    ASSERT_EQ(PrnFormPrint(form, page.dc(), 0, 0, 120, 90, TRect(0, 0, 120, 90), nullptr, nullptr, {}, {},
                           &options),
              -1);
    const print::Raster raster = page.end();
    ASSERT_FALSE(page.ops().empty());
    for (const print::LoggedOp& op : page.ops()) {
      if (op.kind != print::LoggedOp::Kind::Placement) continue;
      EXPECT_EQ(op.bits_per_pixel, c.bits);
      EXPECT_EQ(op.via, gdi::PlacementVia::StretchDIBits);
      // Without reduction the source has the destination's size: no stretching by the driver.
      EXPECT_EQ(op.source_rect.right - op.source_rect.left, op.rect.right - op.rect.left);
      EXPECT_EQ(op.source_rect.bottom - op.source_rect.top, op.rect.bottom - op.rect.top);
    }
    // The far corner still has the exact colour, even in the 1-bit case.
    EXPECT_EQ(raster.pixel(119, 89), RGB(10, 20, 30));
  }
  form->Free();
}

TEST_F(FormPrinterTest, ScrolledOutPartsPrintAndTheScrollPositionDoesNotMatter) {
  TForm* form = New<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 180, 130);
  form->SetColor(static_cast<TColor>(RGB(230, 225, 200)));
  form->SetAutoScroll(false);  // the program sets the range itself
  auto* top = New<TButton>(form);
  top->SetParent(form);
  top->SetBounds(10, 10, 60, 22);
  top->SetCaption(u"Top");
  auto* below = New<prnform_test::TGradientPanel>(form);
  below->SetParent(form);
  below->SetBounds(10, 300, 60, 50);
  form->VertScrollBar()->SetRange(400);

  TSize full{};
  PrnFormGetFullSize(form, full);
  ASSERT_EQ(full.cy, 400);
  // The full size was taken while unscrolled and is reused for both prints, so the pages can be
  // compared pixel by pixel.
  const PrintCall c{full.cx, full.cy, 0, 0, full.cx, full.cy, TRect(0, 0, full.cx, full.cy), false};
  const print::Raster unscrolled = print_form(form, c);
  EXPECT_NE(unscrolled.pixel(12, 302), RGB(230, 225, 200));  // the panel far below the client area

  // Scrolling moves the controls themselves: the panel goes from Top 300 to 200. The printer must
  // undo that offset to put it at 300 on the page again.
  form->VertScrollBar()->SetPosition(100);
  ASSERT_EQ(below->Top(), 200);
  const print::Raster scrolled = print_form(form, c);
  EXPECT_EQ(crop(scrolled, 0, 0, full.cx, full.cy), crop(unscrolled, 0, 0, full.cx, full.cy));
  form->Free();
}

namespace {

// An OnPaint handler giving every form pixel its own colour.
struct EveryPixelPainter {
  TCustomForm* form = nullptr;
  void paint(TObject*) {
    HDC dc = form->Canvas()->Handle();
    for (int y = 0; y < form->ClientHeight(); ++y) {
      for (int x = 0; x < form->ClientWidth(); ++x) SetPixel(dc, x, y, RGB(x * 6, y * 40, 100));
    }
  }
};

}  // namespace

TEST_F(FormPrinterTest, WinStretchBringsEveryFormPixelToThePage) {
  TForm* form = New<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 37, 5);
  EveryPixelPainter painter{form};
  // The event keeps a pointer to the painter, so the painter has to outlive the form's use; the
  // form is freed before the painter goes out of scope.
  form->SetOnPaint(MakeEvent<&EveryPixelPainter::paint>(&painter));
  PrnFormSetWinStretch(-1);
  for (bool banding : {true, false}) {
    // The form fills the page, so no margin adds white to the set. The scale is uneven, 413 / 37
    // and 61 / 5, so form pixels come out in differing widths and heights.
    const print::Raster page = print_form(form, {413, 61, 0, 0, 413, 61, TRect(0, 0, 413, 61), banding});
    std::set<COLORREF> seen;
    for (int y = 0; y < 61; ++y) {
      for (int x = 0; x < 413; ++x) seen.insert(page.pixel(x, y));
    }
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 37; ++x)
        EXPECT_TRUE(seen.count(RGB(x * 6, y * 40, 100))) << x << "," << y << " " << banding;
    }
    // Exactly 185 colours also rules out mixed ones, which smoothing between neighbouring pixels
    // would produce.
    EXPECT_EQ(seen.size(), 37u * 5u);  // and nothing else: no white seams
  }
  form->Free();
}
