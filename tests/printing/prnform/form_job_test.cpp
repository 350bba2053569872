// The form printer's print entry and band callback: fallbacks and their messages, progress and cancel,
// hooks and faults, pauses, allocation failures and the own abort dialog.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/kernel/kernel_testing.h"
#include "printing/PrnUtils.h"
#include "tests/printing/prnform/form_fixture.h"
#include "tests/printing/prnform/page_fixture.h"

namespace {

using prnform_test::FormPrinterTest;
using prnform_test::PageCapture;
using prnform_test::SampleForm;

// Wide enough not to cut any destination the tests draw to. The destination at x = 2147483000 lies
// outside it as well, so the 0 expected there, and not the -1 of a clip that misses, shows that
// the range check is decided before the clip.
const TRect kEverywhere(-100000, -100000, 100000, 100000);

// Handed to the print as the callback's untyped data pointer, so it must outlive the print call.
// The two call numbers are compared with the 1-based count of calls, which is why 0 turns each of
// them off.
struct Progress {
  std::vector<std::pair<std::int32_t, std::int32_t>> calls;
  int stop_at_call = 0;  // 1-based call that answers stop
  int throw_at_call = 0;
  std::vector<std::u16string> dialog_texts;
  bool cancel_dialog = false;
};

// Logs the call before it decides on an answer, so `calls` includes the call that stops or raises.
// Answers -1 for "go on" and 0 for "stop".
BOOL record_progress(std::int32_t number, std::int32_t count, void* data) {
  auto* p = static_cast<Progress*>(data);
  p->calls.emplace_back(number, count);
  // The print's own dialog is found by looking through the open forms, and a print without it adds
  // no text. A caption equal to the last one is dropped, so the many calls within one band leave a
  // single entry.
  for (int i = 0; i < Screen->FormCount(); ++i) {
    if (auto* dialog = dynamic_cast<TAbortDialog*>(Screen->Forms(i))) {
      if (p->dialog_texts.empty() || p->dialog_texts.back() != dialog->Caption()) {
        p->dialog_texts.push_back(dialog->Caption());
      }
    }
  }
  const int n = static_cast<int>(p->calls.size());
  if (n == p->throw_at_call) throw std::runtime_error("caller fault");
  return n == p->stop_at_call ? 0 : -1;
}

// Counts the page's logged placements that arrived through one particular GDI call. Other kinds of
// logged operation are ignored, so the result can be compared with the number of bands.
std::size_t placements(const PageCapture& page, gdi::PlacementVia via) {
  std::size_t n = 0;
  for (const print::LoggedOp& op : page.ops()) {
    n += op.kind == print::LoggedOp::Kind::Placement && op.via == via ? 1 : 0;
  }
  return n;
}

// Returns the texts in the order shown and checks each caption on the way. Shown boxes pile up
// until they are cleared, so a test with several cases has to clear them between cases.
std::vector<std::string> message_texts() {
  std::vector<std::string> out;
  for (const auto& box : user::shown_message_boxes()) {
    EXPECT_EQ(box.caption, "TVantorellFormPrinter");
    out.push_back(box.text);
  }
  return out;
}

// A form whose band count is known: 120 x 60 printed 1:1 on a 1920-pixel screen without banding gives
// bands 1920 x 11, so 6 bands.
struct SmallForm {
  // Created without an owner, so the destructor has to free it.
  TForm* form = New<TForm>(nullptr);
  SmallForm() {
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 120, 60);
    form->SetColor(static_cast<TColor>(RGB(90, 100, 110)));
  }
  ~SmallForm() { form->Free(); }
};

}  // namespace

TEST_F(FormPrinterTest, GeometryAndArgumentsDecideBeforeAnythingIsPrinted) {
  SmallForm small;
  PageCapture page(200, 100);
  page.begin();
  Progress p;
  // Taken before the calls so that the comparison below proves that none of them got as far as
  // allocating a block.
  const std::size_t blocks = kernel::testing::global_alloc_calls();
  // A missing form is a failure and gives 0, whereas the empty destinations below give -1: having
  // nothing to draw counts as success.
  EXPECT_EQ(PrnFormPrint(nullptr, page.dc(), 0, 0, 10, 10, kEverywhere, record_progress, &p, {}, {}, nullptr),
            0);
  EXPECT_EQ(
      PrnFormPrint(small.form, page.dc(), 0, 0, 0, 10, kEverywhere, record_progress, &p, {}, {}, nullptr),
      -1);
  EXPECT_EQ(
      PrnFormPrint(small.form, page.dc(), 0, 0, 10, -5, kEverywhere, record_progress, &p, {}, {}, nullptr),
      -1);
  // The clip begins at x = 10, exactly where the destination from 0 to 10 ends. Right edges are
  // exclusive, so the two share no pixel.
  EXPECT_EQ(PrnFormPrint(small.form, page.dc(), 0, 0, 10, 10, TRect(10, 0, 20, 10), record_progress, &p, {},
                         {}, nullptr),
            -1);  // the clip misses the destination
  // A destination whose far edge lies beyond the 32-bit range cannot be drawn to.
  EXPECT_EQ(PrnFormPrint(small.form, page.dc(), 2147483000, 0, 1000, 10, kEverywhere, record_progress, &p, {},
                         {}, nullptr),
            0);
  EXPECT_TRUE(p.calls.empty());
  EXPECT_EQ(kernel::testing::global_alloc_calls(), blocks);
  page.end();
  EXPECT_TRUE(page.ops().empty());
}

TEST_F(FormPrinterTest, ProgressComesTwicePerChildAndTwicePerBandAndCanStop) {
  SampleForm sample;  // 5 children
  // ControlCount() takes in the form's direct children, hidden ones too, but not the button inside
  // the panel. Label, button, panel and hidden panel give 2 * 4 + 2 = 10 calls per band.
  const int per_band = 2 * sample.form()->ControlCount() + 2;
  PageCapture page(sample.width(), sample.height(), false);  // bands 1920 x 11: 12 bands
  page.begin();
  Progress p;
  ASSERT_EQ(PrnFormPrint(sample.form(), page.dc(), 0, 0, sample.width(), sample.height(), kEverywhere,
                         record_progress, &p, {}, {}, nullptr),
            -1);
  ASSERT_EQ(p.calls.size(), static_cast<std::size_t>(12 * per_band));
  // Integer division turns the call index into the band number: with 10 calls per band, indexes 0
  // to 9 report band 1 and index 10 is the first to report band 2.
  for (std::size_t i = 0; i < p.calls.size(); ++i) {
    EXPECT_EQ(p.calls[i], std::make_pair(static_cast<std::int32_t>(i / per_band + 1), 12));
  }
  page.end();

  // Stop during the second control pass of band 2: false, and band 2 never reaches the page.
  PageCapture stopped(sample.width(), sample.height(), false);
  stopped.begin();
  Progress q;
  // Counts past all of band 1, then one call and a full control pass of band 2, and two calls
  // further: 10 + 1 + 4 + 2 = 17.
  q.stop_at_call = per_band + 1 + sample.form()->ControlCount() + 2;
  EXPECT_EQ(PrnFormPrint(sample.form(), stopped.dc(), 0, 0, sample.width(), sample.height(), kEverywhere,
                         record_progress, &q, {}, {}, nullptr),
            0);
  // Equality means that the callback is not asked again once it has answered stop.
  EXPECT_EQ(q.calls.size(), static_cast<std::size_t>(q.stop_at_call));
  stopped.end();
  EXPECT_EQ(placements(stopped, gdi::PlacementVia::StretchDIBits), 1u);

  // A callback that raises counts as "go on".
  PageCapture raised(sample.width(), sample.height(), false);
  raised.begin();
  Progress r;
  // The third call falls into band 1, so the 12 placements below show that neither this band nor a
  // later one is lost.
  r.throw_at_call = 3;
  EXPECT_EQ(PrnFormPrint(sample.form(), raised.dc(), 0, 0, sample.width(), sample.height(), kEverywhere,
                         record_progress, &r, {}, {}, nullptr),
            -1);
  raised.end();
  EXPECT_EQ(placements(raised, gdi::PlacementVia::StretchDIBits), 12u);
}

// Each case prints to a page that refuses StretchDIBits. BitBlt takes over when no scaling is
// asked for; a reduction of 2 or the WinStretch setting selects StretchBlt instead.
TEST_F(FormPrinterTest, RefusedStretchDIBitsFallsBackOnceWithOneMessage) {
  SmallForm small;
  PrnFormSetShowErrors(-1);
  // A made-up handle: the test just compares it with the owner recorded for the message box.
  HWND owner = reinterpret_cast<HWND>(0x1234);
  PrnFormSetMessageOwner(owner);
  const struct {
    BOOL win_stretch;
    int reduction;
    const char* message;
    gdi::PlacementVia via;
  } cases[] = {
      {0, 1, "StretchDIBits failed! Trying BitBlt", gdi::PlacementVia::BitBlt},
      {0, 2, "StretchDIBits failed! Trying StretchBlt", gdi::PlacementVia::StretchBlt},
      {-1, 1, "StretchDIBits failed! Trying StretchBlt", gdi::PlacementVia::StretchBlt},
  };
  for (const auto& c : cases) {
    PrnFormSetWinStretch(c.win_stretch);
    PrnFormSetReduction(c.reduction, c.reduction);
    user::clear_shown_message_boxes();
    PageCapture page(120, 60, false, "NoStretchDIB");
    page.begin();
    EXPECT_EQ(
        PrnFormPrint(small.form, page.dc(), 0, 0, 120, 60, kEverywhere, nullptr, nullptr, {}, {}, nullptr),
        -1);
    const print::Raster raster = page.end();
    // One message for six bands: the print remembers the refusal and does not try StretchDIBits
    // again in the later bands.
    EXPECT_EQ(message_texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(user::shown_message_boxes().front().owner, owner);
    EXPECT_EQ(placements(page, c.via), 6u);  // the refused band again, then every later one directly
    // Reads one pixel in every row, so a band left out or a gap where two bands of 11 rows meet
    // would show up at its row.
    for (int y = 0; y < 60; ++y) ASSERT_EQ(raster.pixel(7, y), RGB(90, 100, 110)) << y;
  }
}

TEST_F(FormPrinterTest, UseDdbSkipsStretchDIBitsAndAFailedBlitStopsThePrint) {
  SmallForm small;
  // Stays set for the second half too. That is why a failing blit yields one message there,
  // without a StretchDIBits message before it.
  PrnFormSetUseDdb(-1);
  {
    PageCapture page(120, 60, false);
    page.begin();
    EXPECT_EQ(
        PrnFormPrint(small.form, page.dc(), 0, 0, 120, 60, kEverywhere, nullptr, nullptr, {}, {}, nullptr),
        -1);
    page.end();
    EXPECT_EQ(placements(page, gdi::PlacementVia::StretchDIBits), 0u);
    EXPECT_EQ(placements(page, gdi::PlacementVia::BitBlt), 6u);
  }
  PrnFormSetShowErrors(-1);
  // With StretchDIBits out of play, this setting alone decides which blit is tried and therefore
  // which name the message carries.
  for (BOOL win_stretch : {0, -1}) {
    PrnFormSetWinStretch(win_stretch);
    user::clear_shown_message_boxes();
    PageCapture page(120, 60, false, "NoDDB");
    page.begin();
    EXPECT_EQ(
        PrnFormPrint(small.form, page.dc(), 0, 0, 120, 60, kEverywhere, nullptr, nullptr, {}, {}, nullptr),
        0);
    page.end();
    EXPECT_EQ(message_texts(),
              std::vector<std::string>{win_stretch != 0 ? "StretchBlt failed" : "BitBlt failed"});
    EXPECT_EQ(page.ops().size(), 1u);  // the walk stopped after the first band
  }
}

TEST_F(FormPrinterTest, AFaultInABandFailsThePrintWithEverythingGivenBack) {
  SampleForm sample;
  // OnPaint runs once per band, so the second call raises in band 2, after band 1 has been placed.
  sample.painter.raise_at_call = 2;
  // Fetched before the print, to be compared with the canvas's handle after the fault.
  HDC own_canvas = sample.form()->Canvas()->Handle();
  PageCapture page(sample.width(), sample.height(), false);
  page.begin();
  EXPECT_EQ(PrnFormPrint(sample.form(), page.dc(), 0, 0, sample.width(), sample.height(), kEverywhere,
                         nullptr, nullptr, {}, {}, nullptr),
            0);
  page.end();
  EXPECT_EQ(sample.painter.calls, 2);  // the walk stopped at the faulty band
  EXPECT_EQ(page.ops().size(), 1u);    // only the first band reached the page
  // The canvas has its own handle back and is unlocked, and no control was left marked.
  EXPECT_EQ(sample.form()->Canvas()->LockCount(), 0);
  EXPECT_EQ(sample.form()->Canvas()->Handle(), own_canvas);
  EXPECT_FALSE(sample.panel->ControlState().Contains(csPaintCopy));
}

namespace {

struct Hooks {
  int form_calls = 0;
  BOOL form_answer = 0;
  std::vector<TControl*> controls;
  BOOL paint_form(HDC) { return ++form_calls, form_answer; }
  // Claims each control as painted while drawing nothing, and keeps the order in which the
  // controls were offered.
  BOOL paint_control(TControl* control, HDC) {
    controls.push_back(control);
    return -1;
  }
};

}  // namespace

TEST_F(FormPrinterTest, WholeFormHookRunsBeforeOnPaintOnlyWhenThereIsOne) {
  SampleForm sample;
  Hooks hooks;
  const TPrnFormPaintFn hook = MakePrnFormPaintFn<&Hooks::paint_form>(&hooks);
  // The counters in `hooks` and in the painter run on across calls, so with 4 bands per print the
  // expected totals climb from 4 to 8 to 12.
  auto print = [&](TCustomForm* form) {
    PageCapture page(60, 40, false);  // 4 bands
    page.begin();
    EXPECT_EQ(PrnFormPrint(form, page.dc(), 0, 0, 60, 40, kEverywhere, nullptr, nullptr, hook, {}, nullptr),
              -1);
    page.end();
  };
  print(sample.form());  // OnPaint assigned, hook answers "not painted": both run
  EXPECT_EQ(hooks.form_calls, 4);
  EXPECT_EQ(sample.painter.calls, 4);
  hooks.form_answer = -1;  // the hook paints: OnPaint is skipped
  print(sample.form());
  EXPECT_EQ(hooks.form_calls, 8);
  EXPECT_EQ(sample.painter.calls, 4);

  sample.form()->SetOnPaint(TNotifyEvent());  // a published OnPaint without handler: no hook either
  print(sample.form());
  EXPECT_EQ(hooks.form_calls, 8);

  TCustomForm* plain = New<TCustomForm>(nullptr);  // publishes no OnPaint: the hook runs per band
  plain->SetBorderStyle(bsNone);
  plain->SetBounds(0, 0, 30, 20);
  print(plain);
  EXPECT_EQ(hooks.form_calls, 12);
  plain->Free();
}

TEST_F(FormPrinterTest, ControlHookReplacesThePainterButChildrenAreStillRendered) {
  SampleForm sample;
  Hooks hooks;
  // With the third argument left at its default the whole form fits one band, so each control
  // appears once in the list.
  PageCapture page(sample.width(), sample.height());
  page.begin();
  EXPECT_EQ(PrnFormPrint(sample.form(), page.dc(), 0, 0, sample.width(), sample.height(), kEverywhere,
                         nullptr, nullptr, {}, MakePrnControlPaintFn<&Hooks::paint_control>(&hooks), nullptr),
            -1);
  page.end();
  // One band: the label (non-windowed) first, then the button, the panel and the panel's button; the
  // hidden panel never.
  const std::vector<TControl*> expected = {sample.label, sample.button, sample.panel, sample.inner};
  EXPECT_EQ(hooks.controls, expected);
}

TEST_F(FormPrinterTest, SleepsAfterEveryBandOnlyWhenAsked) {
  SmallForm small;
  // A negative value switches the pause off, while 0 is a real request: it still gives six Sleep
  // calls, each of 0 milliseconds.
  for (int ms : {-1, 0, 7}) {
    PrnFormSetSleepAfterBlt(ms);
    kernel::testing::ScopedSleepRecorder sleeps;
    PageCapture page(120, 60, false);
    page.begin();
    EXPECT_EQ(
        PrnFormPrint(small.form, page.dc(), 0, 0, 120, 60, kEverywhere, nullptr, nullptr, {}, {}, nullptr),
        -1);
    page.end();
    EXPECT_EQ(sleeps.calls(), ms < 0 ? std::vector<DWORD>{} : std::vector<DWORD>(6, static_cast<DWORD>(ms)));
  }
}

TEST_F(FormPrinterTest, NoGdiFlushMeansNone) {
  SampleForm sample;
  for (BOOL no_flush : {0, -1}) {
    PageCapture page(sample.width(), sample.height());
    page.begin();
    const TPrnFormOptions options{16, 0, no_flush, 0};
    // The flush counter is a running total, so only the difference across the print says anything.
    const std::size_t before = gdi::testing::gdi_flush_count();
    EXPECT_EQ(PrnFormPrint(sample.form(), page.dc(), 0, 0, sample.width(), sample.height(), kEverywhere,
                           nullptr, nullptr, {}, {}, &options),
              -1);
    page.end();
    const std::size_t flushes = gdi::testing::gdi_flush_count() - before;
    if (no_flush != 0) {
      EXPECT_EQ(flushes, 0u);
    } else {
      EXPECT_GT(flushes, 0u);
    }
  }
}

TEST_F(FormPrinterTest, EveryAllocationFailureGivesFalseAndLeavesNothing) {
  SampleForm sample;
  // The two header blocks, then one output block per band.
  for (std::size_t n : {1, 2, 3, 4}) {
    PageCapture page(sample.width(), sample.height(), false);
    page.begin();
    // Armed after the page has begun, so that the count starts with the print's own blocks.
    // Failures 3 and 4 hit the output blocks of bands 1 and 2.
    kernel::testing::ScopedAllocFailure failure(n);
    EXPECT_EQ(PrnFormPrint(sample.form(), page.dc(), 0, 0, sample.width(), sample.height(), kEverywhere,
                           nullptr, nullptr, {}, {}, nullptr),
              0)
        << n;
    // Confirms that the planned failure really took place; otherwise the 0 above could have had
    // another cause.
    EXPECT_TRUE(failure.happened());
    page.end();
  }
}

TEST_F(FormPrinterTest, OwnDialogShowsPercentDisablesTheFormAndCancels) {
  SmallForm small;
  // Asking for the handle creates the window now, so its enabled state can be queried after the
  // print.
  HWND window = small.form->Handle();
  const TPrnFormOptions options{16, -1, 0, 0};
  {
    PageCapture page(120, 33, false);  // 3 bands
    page.begin();
    Progress p;
    EXPECT_EQ(PrnFormPrint(small.form, page.dc(), 0, 0, 120, 33, kEverywhere, record_progress, &p, {}, {},
                           &options),
              -1);
    page.end();
    // The percentage is cut, not rounded: 1 * 100 / 3 gives 33 and 2 * 100 / 3 gives 66.
    EXPECT_EQ(p.dialog_texts,
              (std::vector<std::u16string>{u"Printing - 33%", u"Printing - 66%", u"Printing - 100%"}));
    EXPECT_NE(IsWindowEnabled(window), 0);
    EXPECT_EQ(PrnFormSettings.MessageOwner, nullptr);
  }
  {
    // A form disabled before stays disabled.
    EnableWindow(window, FALSE);
    PageCapture page(120, 33, false);
    page.begin();
    EXPECT_EQ(
        PrnFormPrint(small.form, page.dc(), 0, 0, 120, 33, kEverywhere, nullptr, nullptr, {}, {}, &options),
        -1);
    page.end();
    EXPECT_EQ(IsWindowEnabled(window), 0);
    EnableWindow(window, TRUE);
  }
  {
    // Cancel clicked while a band is painted: without a callback the next progress check stops the walk;
    // a callback that answers "go on" overrides the dialog.
    struct Canceller {
      BOOL click(HDC) {
        for (int i = 0; i < Screen->FormCount(); ++i) {
          if (auto* dialog = dynamic_cast<TAbortDialog*>(Screen->Forms(i))) {
            // Posted rather than sent, so the click waits in the queue until the print handles
            // messages and does not act inside the hook.
            PostMessageW(dialog->btnCancel->Handle(), BM_CLICK, 0, 0);
          }
        }
        return 0;
      }
    } canceller;
    // A form class without a published OnPaint, so that the whole-form hook runs in every band.
    TCustomForm* plain = New<TCustomForm>(nullptr);
    plain->SetBorderStyle(bsNone);
    plain->SetBounds(0, 0, 120, 33);
    for (bool with_callback : {false, true}) {
      PageCapture page(120, 33, false);
      page.begin();
      Progress p;
      EXPECT_EQ(PrnFormPrint(plain, page.dc(), 0, 0, 120, 33, kEverywhere,
                             with_callback ? record_progress : nullptr, &p,
                             MakePrnFormPaintFn<&Canceller::click>(&canceller), {}, &options),
                with_callback ? -1 : 0);
      page.end();
      // Without a callback the cancel takes effect before band 1 is placed, so the page stays
      // empty; with one, all three bands arrive.
      EXPECT_EQ(page.ops().size(), with_callback ? 3u : 0u);
      EXPECT_NE(IsWindowEnabled(plain->Handle()), 0);
    }
    plain->Free();
  }
}
