// The two print commands on the Memory printer: outcomes and their messages, Cancel, the options the
// check boxes give the engines, and the pixels on the page.
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "demo/TVantorellDemoFit.h"
#include "demo/TVantorellDemoPrnPage.h"
#include "demo_fixture.h"
#include "platform/gdi/gdi_testing.h"
#include "platform/kernel/kernel_testing.h"
#include "platform/print/print_testing.h"
#include "printing/PrnDib.h"
#include "printing/PrnForm.h"
#include "printing/PrnUtils.h"
#include "tests/platform/print/print_test_util.h"

namespace {

using demo_test::DemoTest;

// Gives the text of the newest recorded message box. With no box recorded it returns "(none)", so
// a failed comparison prints something readable and back() is not called on an empty list.
std::string last_message() {
  const auto& boxes = user::shown_message_boxes();
  return boxes.empty() ? std::string("(none)") : boxes.back().text;
}

// A window surface that clicks Cancel in the abort dialog when the dialog's title becomes `trigger`
// (or, for an empty trigger, any per-cent text other than 0%). Paint goes nowhere.
class CancelSurface : public user::WindowSurface {
 public:
  // Installs itself and keeps the surface that was there, which the destructor puts back. The
  // object's scope is therefore exactly the time in which it can click, and nested surfaces must
  // end in reverse order.
  explicit CancelSurface(String trigger) : m_trigger(std::move(trigger)) {
    m_old = user::set_window_surface(this);
  }
  ~CancelSurface() override { user::set_window_surface(m_old); }
  // Each paint gets a fresh memory DC of its own, so release_paint_dc has to delete it.
  HDC paint_dc(HWND) override { return CreateCompatibleDC(nullptr); }
  void release_paint_dc(HWND, HDC dc) override { DeleteDC(dc); }
  void window_destroyed(HWND) override {}
  // Finds the abort dialog among the screen's forms by comparing window handles, then tests its
  // title. It clicks once per object: after the first hit, m_clicked turns every later call into a
  // no-op.
  void window_changed(HWND hwnd) override {
    if (m_clicked) return;
    for (int i = 0; i < Screen->FormCount(); ++i) {
      auto* dialog = dynamic_cast<TAbortDialog*>(Screen->Forms(i));
      // HandleAllocated comes before Handle because reading Handle in the VCL creates a missing
      // window, which must not happen inside a window notification.
      if (dialog == nullptr || !dialog->HandleAllocated() || dialog->Handle() != hwnd) continue;
      // The click is posted to the button's own window, so the button must exist and have one by
      // now. A change reported earlier is passed over and a later one is used.
      if (!dialog->Visible() || dialog->btnCancel == nullptr || !dialog->btnCancel->HandleAllocated())
        continue;
      const String& title = dialog->Caption();
      // With an empty trigger "Printing - 7%" hits, while "Printing - 0%" and the plain "Printing"
      // do not, so the click falls after real progress has been made on the page.
      const bool hit = m_trigger.empty() ? title.starts_with(u"Printing - ") && title != u"Printing - 0%"
                                         : title == m_trigger;
      if (!hit) continue;
      // Posted rather than sent: the click waits in the queue until the dialog's Aborted() pumps
      // it. PrnCreateAbortDialog and PrnSetAbortDialogText both pump right after showing or
      // retitling the dialog, so Canceled is set before they return.
      PostMessageW(dialog->btnCancel->Handle(), BM_CLICK, 0, 0);
      m_clicked = true;
    }
  }
  bool clicked() const { return m_clicked; }

 private:
  String m_trigger;
  user::WindowSurface* m_old = nullptr;
  bool m_clicked = false;
};

// A window surface that runs an action once, when the job's abort dialog gets its window (the job has
// started then, and the page metrics are not yet read). Paint goes nowhere.
class OnDialogSurface : public user::WindowSurface {
 public:
  // An empty action is allowed; the surface then only swallows painting. As with CancelSurface,
  // the previous surface returns when the object goes out of scope.
  explicit OnDialogSurface(std::function<void()> action) : m_action(std::move(action)) {
    m_old = user::set_window_surface(this);
  }
  ~OnDialogSurface() override { user::set_window_surface(m_old); }
  HDC paint_dc(HWND) override { return CreateCompatibleDC(nullptr); }
  void release_paint_dc(HWND, HDC dc) override { DeleteDC(dc); }
  void window_destroyed(HWND) override {}
  void window_changed(HWND hwnd) override {
    WCHAR name[32]{};
    if (m_action == nullptr || GetClassNameW(hwnd, name, 32) == 0 || String(name) != u"TAbortDialog") return;
    // The member is emptied before the action runs, so window changes caused by the action itself
    // find nothing to run and cannot re-enter it.
    std::exchange(m_action, nullptr)();
  }

 private:
  std::function<void()> m_action;
  user::WindowSurface* m_old = nullptr;
};

// Measures the current printer through a DC of its own, so it must be called while the printer
// that did the job is still selected. A failed query is recorded as a test failure, but the zeroed
// record is still returned.
TPrnPageInfo memory_page_info() {
  HDC dc = Printer()->Device().create_dc();
  TPrnPageInfo info{};
  EXPECT_NE(PrnGetPageInfo(dc, &info), FALSE);
  DeleteDC(dc);
  return info;
}

// Every test starts with the sample image in the working directory, a new main window and no
// recorded boxes. The tests click a command, then judge the outcome by the last message, the
// device's job log and, for some, its pages.
class PrintTest : public DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    put_sample();
    make_form();
    // Cleared last, because some tests check the exact number of boxes and must not count any from
    // the setup.
    user::clear_shown_message_boxes();
  }
  // Where a fitted destination lands on the sheet.
  static RECT on_sheet(const TPrnPageInfo& info, const TDemoFit& fit) {
    // Fits are relative to the usable area, which is itself relative to the printable area. With
    // PhysOffsetX 100 and a margin of 150, UsableOffsetX is 50, so an X0 of 1185 lands at 1335
    // from the sheet's edge. Right and bottom are exclusive.
    const LONG x = info.PhysOffsetX + info.UsableOffsetX + fit.X0;
    const LONG y = info.PhysOffsetY + info.UsableOffsetY + fit.Y0;
    return RECT{x, y, x + fit.DW, y + fit.DH};
  }
  // Checks what each command must leave behind however it ends: no running job, and a main window
  // that accepts input again.
  void expect_idle_and_enabled() {
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_NE(IsWindowEnabled(Form1->Handle()), FALSE) << "the window is enabled again";
  }
};

TEST_F(PrintTest, ImageIsPrintedFittedAndCentred) {
  Form1->btnPrintImage->Click();
  EXPECT_EQ(last_message(), "Printing Completed!");
  expect_idle_and_enabled();
  // The command leaves its sleep hook installed after the job has ended.
  EXPECT_EQ(SleepProcHook, &DemoSleepProc);
  const print::Printer& device = Printer()->Device();
  EXPECT_EQ(device.log().state, print::JobLog::State::Finished);
  // Asserted rather than expected, because the first page is indexed below.
  ASSERT_EQ(device.pages().size(), 1u) << "one page, no NewPage";

  const TPrnPageInfo info = memory_page_info();
  // 640 x 480 has to be the pixel size of the sample image; replacing test.bmp means changing it
  // here.
  const TDemoFit fit = DemoFitImage(640, 480, info.UsableWidth, info.UsableHeight, 1, 1);
  const RECT expected = on_sheet(info, fit);
  const RECT ink = print::test::ink_bounds(device.pages()[0]);
  // The sample's frame makes the whole destination ink, and nothing lies outside it.
  EXPECT_EQ(ink.left, expected.left);
  EXPECT_EQ(ink.top, expected.top);
  EXPECT_EQ(ink.right, expected.right);
  EXPECT_EQ(ink.bottom, expected.bottom);
  // The engine's error boxes belong to the job's dialog, which is gone now; no other box was shown.
  EXPECT_EQ(user::shown_message_boxes().size(), 1u);
}

TEST_F(PrintTest, FormIsPrintedAsItPaintsItself) {
  Form1->Show();
  Form1->btnPrintForm->Click();
  EXPECT_EQ(last_message(), "Printing Completed!");
  expect_idle_and_enabled();
  const print::Printer& device = Printer()->Device();
  ASSERT_EQ(device.pages().size(), 1u);
  const print::Raster& page = device.pages()[0];

  TSize full{};
  PrnFormGetFullSize(Form1, full);
  const TPrnPageInfo info = memory_page_info();
  const TDemoFit fit = DemoFitForm(full.cx, full.cy, info.UsableWidth, info.UsableHeight, 1, 1);
  const RECT dest = on_sheet(info, fit);
  const RECT ink = print::test::ink_bounds(page);
  // Only containment is required here. The image test can demand equal edges because its sample
  // has a frame; the form promises no ink along its border.
  EXPECT_GE(ink.left, dest.left);
  EXPECT_GE(ink.top, dest.top);
  EXPECT_LE(ink.right, dest.right);
  EXPECT_LE(ink.bottom, dest.bottom);

  // The form painted directly, then compared with the page sample by sample: each printed pixel must
  // be one of the form pixels under it (nearest, either side of the sampling edge). WM_PRINT draws the
  // client area where it lies in the window, so the bitmap has the window's size.
  RECT window{};
  // The insets are the distance from the window's corner to its client area. A window at (100,
  // 100) whose client area starts at (104, 123) has insets 4 and 23, and form pixel (0, 0) is then
  // bitmap pixel (4, 23).
  GetWindowRect(Form1->Handle(), &window);
  const TPoint client = Form1->ClientToScreen(TPoint(0, 0));
  const int inset_x = client.X - window.left;
  const int inset_y = client.Y - window.top;
  const int surface_w = window.right - window.left;
  const int surface_h = window.bottom - window.top;
  // Together these two assertions keep every lookup in direct() inside the bitmap.
  ASSERT_GE(surface_w, inset_x + full.cx);
  ASSERT_GE(surface_h, inset_y + full.cy);
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = surface_w;
  // A negative height makes the bitmap top-down, so row 0 is the top row and rows can be addressed
  // by y without flipping.
  bmi.bmiHeader.biHeight = -surface_h;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bmp);
  TMessage print{WM_PRINT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN, 0};
  Form1->Dispatch(print);
  // GDI may batch drawing calls; the flush completes them before the bitmap's memory is read
  // directly.
  GdiFlush();
  // Rows are padded to four bytes: a width of 475 needs 1425 bytes, and (11400 + 31) / 32 * 4
  // gives 1428.
  const int stride = ((surface_w * 24 + 31) / 32) * 4;
  // Reads one form pixel from the directly painted bitmap. Clamping lets the neighbour search
  // below step over the form's edge and get the edge pixel again. The bytes lie in blue, green,
  // red order, hence the reversed indices.
  auto direct = [&](std::int64_t x, std::int64_t y) {
    x = std::clamp<std::int64_t>(x, 0, full.cx - 1);
    y = std::clamp<std::int64_t>(y, 0, full.cy - 1);
    const BYTE* p = static_cast<const BYTE*>(bits) + (y + inset_y) * stride + (x + inset_x) * 3;
    return RGB(p[2], p[1], p[0]);
  };
  std::int64_t compared = 0;
  std::int64_t matched = 0;
  for (int dy = 0; dy < fit.DH; dy += 3) {
    for (int dx = 0; dx < fit.DW; dx += 3) {
      // Maps a page pixel back to the form with truncating division: at dx 1580 of a width of 3160
      // and a form width of 475 the result is 237, so columns 236 to 238 are accepted.
      const std::int64_t sx = std::int64_t{dx} * full.cx / fit.DW;
      const std::int64_t sy = std::int64_t{dy} * full.cy / fit.DH;
      const COLORREF got = page.pixel(dest.left + dx, dest.top + dy);
      // Mismatches are counted and checked once at the end, so a wrong page gives one failure with
      // two totals instead of one for each pixel.
      ++compared;
      bool ok = false;
      for (int ey = -1; ey <= 1 && !ok; ++ey) {
        for (int ex = -1; ex <= 1 && !ok; ++ex) ok = direct(sx + ex, sy + ey) == got;
      }
      matched += ok ? 1 : 0;
    }
  }
  // The bitmap must be out of the DC before it is deleted. Its pixel memory goes with it, so
  // direct() must not be called after this.
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  EXPECT_EQ(matched, compared) << "printed pixels that are no form pixel nearby";
}

TEST_F(PrintTest, CheckBoxesGiveBothEnginesTheirOptions) {
  // The first four fields are the check boxes to set, the rest the settings expected in both
  // engines. The reduction applies to both axes, and a sleep of -1 is the value for an unchecked
  // box.
  struct Case {
    bool compress, winstretch, ddb, sleep_blt;
    std::int32_t reduction;
    BOOL winstretch_on;
    std::int32_t sleep;
  };
  const Case cases[] = {
      {false, false, false, false, 1, FALSE, -1},
      {true, false, true, true, 2, FALSE, 1000},
      {true, true, false, false, 1, TRUE, -1},  // WinStretch overrides the reduction
  };
  kernel::testing::ScopedSleepRecorder sleeps;
  for (const Case& c : cases) {
    Form1->CkBxCompress->SetChecked(c.compress);
    Form1->CkBxWinStretch->SetChecked(c.winstretch);
    Form1->CkBxDDB->SetChecked(c.ddb);
    Form1->ckbxSleepBlt->SetChecked(c.sleep_blt);
    // Switched off beforehand, so the ShowErrors checks below prove that each command switches it
    // on itself.
    PrnDibSetShowErrors(FALSE);
    PrnFormSetShowErrors(FALSE);

    Form1->btnPrintImage->Click();
    EXPECT_EQ(last_message(), "Printing Completed!");
    // A reference to the engine's global settings, which keep the command's values after the job
    // and can therefore be read here.
    const TPrnDibSettings& d = PrnDibSettings;
    EXPECT_EQ(d.ReductionX, c.reduction);
    EXPECT_EQ(d.ReductionY, c.reduction);
    // Both sides are reduced to bool because a true BOOL need not be 1; the printing utilities
    // return -1, for example.
    EXPECT_EQ(d.WinStretch != FALSE, c.winstretch_on != FALSE);
    EXPECT_NE(d.ShowErrors, FALSE);
    EXPECT_EQ(d.UseDdb != FALSE, c.ddb);
    EXPECT_EQ(d.SleepAfterBlt, c.sleep);

    Form1->btnPrintForm->Click();
    EXPECT_EQ(last_message(), "Printing Completed!");
    const TPrnFormSettings& f = PrnFormSettings;
    EXPECT_EQ(f.ReductionX, c.reduction);
    EXPECT_EQ(f.ReductionY, c.reduction);
    EXPECT_EQ(f.WinStretch != FALSE, c.winstretch_on != FALSE);
    EXPECT_NE(f.ShowErrors, FALSE);
    EXPECT_EQ(f.UseDdb != FALSE, c.ddb);
    EXPECT_EQ(f.SleepAfterBlt, c.sleep);
  }
}

TEST_F(PrintTest, RefusalsAndFailuresStartNoJobOrAbortIt) {
  // The print dialog cancelled: nothing happens, no message.
  choose_printer(u"Memory", false);
  Form1->btnPrintForm->Click();
  Form1->btnPrintImage->Click();
  EXPECT_TRUE(user::shown_message_boxes().empty());
  EXPECT_EQ(Printer()->Device().log().state, print::JobLog::State::None);

  // A job already running.
  choose_printer(u"Memory");
  // Starts a job outside the commands, so that both must refuse. It is aborted afterwards because
  // the last part needs an idle printer.
  Printer()->BeginDoc();
  Form1->btnPrintForm->Click();
  EXPECT_EQ(last_message(), "Already printing... Please try again later!");
  Form1->btnPrintImage->Click();
  EXPECT_EQ(last_message(), "Already printing... Please try again later!");
  Printer()->Abort();

  // The printer cannot start the job.
  choose_printer(u"PDF");
  // The output path goes to the device selected at this moment, whereas choose_printer only takes
  // effect when the dialog opens, so a printer is selected by hand first.
  Printer()->SetPrinterIndex(0);
  Printer()->Device().set_output_path((m_dir / "missing-dir" / "out.pdf").string());
  Form1->btnPrintForm->Click();
  EXPECT_EQ(last_message(), "Printer corrupt or not installed!");
  expect_idle_and_enabled();
  // The image is read into memory before the job starts, so a failed start must free its header
  // and bits blocks; the count has to return to this value.
  const std::size_t blocks = kernel::testing::live_global_blocks();
  Form1->btnPrintImage->Click();
  EXPECT_EQ(last_message(), "Printer corrupt or not installed!");
  EXPECT_EQ(kernel::testing::live_global_blocks(), blocks) << "the image's blocks are released";
  expect_idle_and_enabled();
}

TEST_F(PrintTest, ImageFileProblemsAreReportedBeforeAnyJob) {
  std::filesystem::remove(m_dir / "test.bmp");
  Form1->btnPrintImage->Click();
  EXPECT_EQ(last_message(), "Error - test.bmp not found in current directory!");

  // Not a bitmap: the print dialog still comes first, then the load error; no job.
  put_file("BM but not really a bitmap file");
  int dialogs = 0;
  // Replaces the fixture's responder: it counts the call and confirms, leaving the selected
  // printer as it is.
  TPrintDialog::SetResponder([&dialogs](TPrintDialog&) { return ++dialogs, true; });
  // The text passes the "BM" check but is refused for its bits offset: bytes 10 to 13 are " rea",
  // read as 0x61657220, far beyond the 31 bytes of the file.
  Form1->btnPrintImage->Click();
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(last_message(), "Bitmap load error");
  EXPECT_FALSE(Printer()->Printing());
  EXPECT_EQ(Printer()->Device().log().state, print::JobLog::State::None);
}

TEST_F(PrintTest, MemoryFailuresEndInTheirMessagesWithEverythingReleased) {
  // The image's two blocks are the first allocations of the image command; the form printer's job
  // blocks are the first of the form command.
  struct Case {
    void (TForm1::*click)(TObject*);
    // Counted from 1 within the command. For the image, 1 is the header block and 3 is the first
    // allocation after both image blocks, which falls inside the started job.
    std::size_t failing_alloc;
    std::string message;
    bool job_started;
  };
  const Case cases[] = {
      {&TForm1::btnPrintImageClick, 1, "Bitmap load error", false},
      {&TForm1::btnPrintImageClick, 3, "MEMORY_ALLOC_FAILED", true},
      {&TForm1::btnPrintFormClick, 1, "Printing Aborted!", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    user::clear_shown_message_boxes();
    // Drops the printer so that the next Printer() call starts with an empty job log; otherwise an
    // aborted state could be left over from the previous case.
    std::unique_ptr<TPrinter> old(SetPrinter(nullptr));
    const std::size_t blocks = kernel::testing::live_global_blocks();
    {
      kernel::testing::ScopedAllocFailure failure(c.failing_alloc);
      (Form1->*c.click)(nullptr);
      // Without this a case could pass although the chosen allocation was never reached.
      EXPECT_TRUE(failure.happened());
    }
    EXPECT_EQ(last_message(), c.message);
    EXPECT_EQ(Printer()->Device().log().state,
              c.job_started ? print::JobLog::State::Aborted : print::JobLog::State::None);
    EXPECT_EQ(kernel::testing::live_global_blocks(), blocks);
    expect_idle_and_enabled();
  }
}

TEST_F(PrintTest, CancelBeforeThePageAbortsBothCommands) {
  for (auto click : {&TForm1::btnPrintFormClick, &TForm1::btnPrintImageClick}) {
    user::clear_shown_message_boxes();
    // "Printing" is the dialog's design caption, so the click is already handled by the pump in
    // PrnCreateAbortDialog. Canceled stays set, and the command sees it at its next poll.
    CancelSurface cancel(u"Printing");  // as soon as the dialog shows
    (Form1->*click)(nullptr);
    EXPECT_TRUE(cancel.clicked());
    EXPECT_EQ(last_message(), "Printing Aborted!");
    EXPECT_EQ(Printer()->Device().log().state, print::JobLog::State::Aborted);
    expect_idle_and_enabled();
  }
}

TEST_F(PrintTest, CancelDuringThePageAbortsWithEachCommandsMessage) {
  const std::pair<void (TForm1::*)(TObject*), std::string> cases[] = {
      {&TForm1::btnPrintFormClick, "Printing Aborted!"},
      {&TForm1::btnPrintImageClick, "USER_ABORT_OR_OTHER_ERROR!"},
  };
  // The messages differ because the image command shows its engine's error text, while the form
  // command has one message for any abort.
  for (const auto& [click, message] : cases) {
    user::clear_shown_message_boxes();
    const std::size_t blocks = kernel::testing::live_global_blocks();
    CancelSurface cancel(u"");  // at the first progress report
    (Form1->*click)(nullptr);
    EXPECT_TRUE(cancel.clicked());
    EXPECT_EQ(last_message(), message);
    EXPECT_EQ(Printer()->Device().log().state, print::JobLog::State::Aborted);
    EXPECT_EQ(kernel::testing::live_global_blocks(), blocks);
    expect_idle_and_enabled();
  }
}

TEST_F(PrintTest, AFormWhosePaintingFailsInABandIsAborted) {
  // Counts only the paints made during a job, so repainting on the screen does not shift the
  // count. The first band succeeds and the second throws.
  struct Painter {
    int calls = 0;
    void paint(TObject*) {
      if (Printer()->Printing() && ++calls == 2) throw std::runtime_error("paint fault");
    }
  } painter;
  Form1->SetOnPaint(MakeEvent<&Painter::paint>(&painter));
  const std::size_t blocks = kernel::testing::live_global_blocks();
  Form1->btnPrintForm->Click();
  EXPECT_EQ(painter.calls, 2) << "the print stopped at the faulty band";
  EXPECT_EQ(last_message(), "Printing Aborted!");
  EXPECT_EQ(Printer()->Device().log().state, print::JobLog::State::Aborted);
  EXPECT_EQ(kernel::testing::live_global_blocks(), blocks);
  // The exception must not leave the form's canvas locked, or later drawing from another thread
  // would block.
  EXPECT_EQ(Form1->Canvas()->LockCount(), 0);
  expect_idle_and_enabled();
}

TEST_F(PrintTest, EachCommandGivesTheEnginesMessageOwnerBackOnEveryPath) {
  enum class Path { Completed, Cancelled, DriverRefuses };
  struct Case {
    void (TForm1::*click)(TObject*);
    Path path;
    std::string message;
  };
  const Case cases[] = {
      {&TForm1::btnPrintFormClick, Path::Completed, "Printing Completed!"},
      {&TForm1::btnPrintFormClick, Path::Cancelled, "Printing Aborted!"},
      {&TForm1::btnPrintFormClick, Path::DriverRefuses, "Printing Aborted!"},
      {&TForm1::btnPrintImageClick, Path::Completed, "Printing Completed!"},
      {&TForm1::btnPrintImageClick, Path::Cancelled, "USER_ABORT_OR_OTHER_ERROR!"},
      {&TForm1::btnPrintImageClick, Path::DriverRefuses, "USER_ABORT_OR_OTHER_ERROR!"},
  };
  HWND mine = Form1->Handle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    user::clear_shown_message_boxes();
    choose_printer(c.path == Path::DriverRefuses ? u"NoDDB" : u"Memory");
    Form1->CkBxDDB->SetChecked(c.path == Path::DriverRefuses);
    // Set anew for each case, so a handle lost in one case cannot hide or cause a failure in the
    // next.
    PrnFormSetMessageOwner(mine);
    PrnDibSetMessageOwner(mine);
    {
      // The surface starts listening when constructed, so it is made only for the cancelled path.
      // The block ends before the checks, which puts the old surface back first.
      std::optional<CancelSurface> cancel;
      if (c.path == Path::Cancelled) cancel.emplace(u"");
      (Form1->*c.click)(nullptr);
    }
    EXPECT_EQ(last_message(), c.message);
    EXPECT_EQ(PrnFormSettings.MessageOwner, mine);
    EXPECT_EQ(PrnDibSettings.MessageOwner, mine);
    if (c.path == Path::DriverRefuses) {
      // The engine's own box was owned by the job's dialog, not by the window the command found.
      const auto& boxes = user::shown_message_boxes();
      // At least two boxes are needed to tell them apart: the engine's comes first and the
      // command's own message last.
      ASSERT_GE(boxes.size(), 2u);
      EXPECT_NE(boxes.front().owner, mine);
      EXPECT_NE(boxes.front().owner, nullptr);
    }
    expect_idle_and_enabled();
  }
}

TEST_F(PrintTest, SleepProcSleepsOneSecondBeforeEachPageOnlyWhenChecked) {
  for (bool checked : {false, true}) {
    Form1->CkBxSleep->SetChecked(checked);
    for (auto click : {&TForm1::btnPrintFormClick, &TForm1::btnPrintImageClick}) {
      // A new recorder for each click keeps the jobs apart. Each job has one page, so a checked
      // box gives exactly one sleep of 1000 ms.
      kernel::testing::ScopedSleepRecorder sleeps;
      (Form1->*click)(nullptr);
      EXPECT_EQ(last_message(), "Printing Completed!");
      EXPECT_EQ(sleeps.calls(), checked ? std::vector<DWORD>{1000} : std::vector<DWORD>{});
    }
  }
}

TEST_F(PrintTest, FormCommandFailuresAbortTheJobAndLeaveNoFile) {
  // Each case on the PDF printer writing into the test's directory: whatever fails, no document.
  struct Case {
    std::string name;
    // The two hooks differ in timing: arm runs before the click, in_job from within it, when the
    // abort dialog gets its window and the job's DC exists. Either may be empty.
    std::function<void()> arm;     // before the click
    std::function<void()> in_job;  // once the job has started
    std::string message;
  };
  const Case cases[] = {
      {"abort dialog not created", [] { user::testing::refuse_window_class(u"TAbortDialog"); }, nullptr,
       "Abort dialog could not be created!"},
      {"page metrics unreadable", nullptr,
       [] { gdi::testing::fail_all_calls(Printer()->Handle(), "GetDeviceCaps"); }, "Printing Aborted!"},
      {"driver refuses the band",
       [this] {
         choose_printer(u"NoDDB");
         Form1->CkBxDDB->SetChecked(true);
       },
       nullptr, "Printing Aborted!"},
      {"EndDoc fails", [] { print::testing::fail_writes(true); }, nullptr, "Printing Aborted!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    user::clear_shown_message_boxes();
    choose_printer(u"PDF");
    Form1->CkBxDDB->SetChecked(false);
    // Runs after the defaults above, because the refusing-driver case replaces both the PDF
    // printer and the cleared check box.
    if (c.arm) c.arm();
    {
      OnDialogSurface surface(c.in_job);
      Form1->btnPrintForm->Click();
    }
    // Both injected faults are global and are lifted before the checks, so that they cannot reach
    // the next case.
    user::testing::refuse_window_class({});
    print::testing::fail_writes(false);
    EXPECT_EQ(last_message(), c.message);
    // A job whose end failed has no abort left to do; every other one was aborted.
    EXPECT_EQ(Printer()->Device().log().state,
              c.name == "EndDoc fails" ? print::JobLog::State::Failed : print::JobLog::State::Aborted);
    expect_idle_and_enabled();
    // The directory held only test.bmp, so a file with any other extension is a document left
    // behind by a failed job.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
      EXPECT_EQ(entry.path().extension(), ".bmp") << entry.path();
    }
  }
}

}  // namespace
