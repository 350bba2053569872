// Controls of the library on paper: children beyond the client area print though the program set no
// range, and a speed button printed through its off-screen copy keeps the form's colour around it.
#include <gtest/gtest.h>

#include "platform/vcl/extctrls.h"
#include "platform/vcl/speed_button.h"
#include "tests/printing/prnform/form_fixture.h"
#include "tests/printing/prnform/page_fixture.h"

namespace {

using prnform_test::FormPrinterTest;
using prnform_test::PageCapture;

// Prints forms built in code onto a captured page and reads single pixels back. Both tests follow
// the same order: build the form, begin the page, print with a result of -1 for success, end the
// page to get its raster, and only then free the form. One looks for panels placed outside a small
// form, the other for white left around a flat button's caption.
TEST_F(FormPrinterTest, ChildrenBeyondTheClientAreaPrintWithoutARangeSetByTheProgram) {
  TForm* form = New<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 120, 90);
  form->SetColor(static_cast<TColor>(RGB(230, 225, 200)));
  struct Far {
    int left, top;
    TColor color;
  };
  const Far fars[] = {{300, 20, clRed}, {30, 250, clBlue}, {280, 330, clLime}};
  for (const Far& f : fars) {
    auto* panel = New<TPanel>(form);
    panel->SetParent(form);
    panel->SetBounds(f.left, f.top, 40, 30);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(f.color);
  }
  TSize full{};
  PrnFormGetFullSize(form, full);
  EXPECT_EQ(full.cx, 340 + 2) << "the far right edge, and room for the other bar";
  // Each extent comes from a different panel: the first ends at 300 + 40 = 340 across, the third
  // at 330 + 30 = 360 down.
  EXPECT_EQ(full.cy, 360 + 2);

  PageCapture page(full.cx, full.cy);
  page.begin();
  TPrnFormOptions options{16, 0, 0, 0};
  ASSERT_EQ(PrnFormPrint(form, page.dc(), 0, 0, full.cx, full.cy, TRect(0, 0, full.cx, full.cy), nullptr,
                         nullptr, {}, {}, &options),
            -1);
  const print::Raster printed = page.end();
  for (const Far& f : fars) {
    // Samples the middle of each 40 x 30 panel, away from its edges.
    EXPECT_EQ(printed.pixel(f.left + 20, f.top + 15), ColorToRGB(f.color)) << f.left << "," << f.top;
  }
  // The form owns the panels, so freeing it destroys them too.
  form->Free();
}

TEST_F(FormPrinterTest, AFlatSpeedButtonPrintsOnTheFormsColourNotOnWhite) {
  TForm* form = New<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 80, 40);
  // Differs from white in every channel, so unpainted paper cannot pass for the form's colour.
  const COLORREF ground = RGB(200, 220, 240);
  form->SetColor(static_cast<TColor>(ground));
  auto* button = New<TSpeedButton>(form);
  button->SetParent(form);
  button->SetBounds(10, 8, 50, 24);
  button->SetFlat(true);
  button->SetCaption(u"Flat");

  PageCapture page(80, 40);
  page.begin();
  TPrnFormOptions options{16, 0, 0, -1};
  ASSERT_EQ(
      PrnFormPrint(form, page.dc(), 0, 0, 80, 40, TRect(0, 0, 80, 40), nullptr, nullptr, {}, {}, &options),
      -1);
  const print::Raster printed = page.end();
  int text = 0;
  for (int y = 8; y < 32; ++y) {
    for (int x = 10; x < 60; ++x) {
      const COLORREF c = printed.pixel(x, y);
      ASSERT_NE(c, RGB(255, 255, 255)) << "white at " << x << "," << y;
      // Counts whatever is not background; without it a button that printed nothing would pass the
      // white check.
      text += c != ground ? 1 : 0;
    }
  }
  EXPECT_GT(text, 0) << "the caption is there";
  EXPECT_EQ(printed.pixel(11, 9), ground);
  form->Free();
}

}  // namespace
