// The SDL display host on a private X server: a form on screen exactly as the library paints it,
// mouse and keys reaching the right controls, a modal message box, and the abort dialog's own pump.
#include "platform/host/sdl/sdl_host.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "platform/vcl/control_paint.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menu_tracking.h"
#include "platform/vcl/menus.h"
#include "printing/PrnUtils.h"
#include "tests/platform/host/display_fixture.h"
#include "tests/platform/host/display_host.h"
#include "tests/platform/vcl/paint_fixture.h"

namespace {

using host_test::run;

struct Clicks {
  int count = 0;
  void click(TObject*) { ++count; }
};

// The display fixture with the sample form of the painting tests.
class DisplayHost : public host_test::DisplayHost {
 protected:
  vcl_test::TSampleForm* show_sample() {
    auto* form = New<vcl_test::TSampleForm>(nullptr);
    vcl_test::fill_sample_picture(form->Image1);
    form->SetLeft(100);
    form->SetTop(80);
    show(form);
    return form;
  }
};

TEST_F(DisplayHost, ShowsTheClientAreaExactlyAsTheLibraryPaintsIt) {
  vcl_test::TSampleForm* form = show_sample();
  SDL_Window* w = m_host->display_window(form->Handle());
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(w), "Sample");
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(w, &width, &height);
  EXPECT_EQ(width, form->ClientWidth());
  EXPECT_EQ(height, form->ClientHeight());
  // A single border: the user cannot resize it.
  EXPECT_EQ(SDL_GetWindowFlags(w) & SDL_WINDOW_RESIZABLE, 0u);
  EXPECT_EQ(presented(), rendered());
  EXPECT_TRUE(screen_shows_rendering());

  // A change repaints through invalidation and reaches the screen.
  form->Panel1->SetColor(clYellow);
  EXPECT_TRUE(pump_until([&] { return presented() == rendered(); }));
  EXPECT_TRUE(screen_shows_rendering());

  // Hidden, the window leaves the display; shown again, it comes back painted.
  form->Hide();
  EXPECT_TRUE(pump_until([&] { return m_host->display_window(form->Handle()) == nullptr; }));
  form->Show();
  EXPECT_TRUE(pump_until([&] { return window() != 0 && presented() == rendered(); }));
}

// A sizeable form follows its display window: the new client size arrives as WM_SIZE and the form
// repaints at that size.
TEST_F(DisplayHost, ResizingTheDisplayWindowResizesAndRepaintsTheForm) {
  vcl_test::TSampleForm* form = show_sample();
  form->SetBorderStyle(bsSizeable);
  form->Hide();
  form->Show();
  ASSERT_TRUE(pump_until([&] { return window() != 0 && presented() == rendered(); }));
  EXPECT_NE(SDL_GetWindowFlags(m_host->display_window(form->Handle())) & SDL_WINDOW_RESIZABLE, 0u);
  ASSERT_EQ(run({"xdotool", "windowsize", "--sync", std::to_string(window()), "300", "220"}), 0);
  EXPECT_TRUE(pump_until([&] { return form->ClientWidth() == 300 && form->ClientHeight() == 220; }));
  EXPECT_TRUE(pump_until([&] {
    int w = 0;
    int h = 0;
    const auto frame = m_host->presented_frame(form->Handle(), w, h);
    return w == 300 && h == 220 && frame == rendered();
  }));
}

TEST_F(DisplayHost, MouseClicksReachTheButtonAndTheCheckBoxUnderThePointer) {
  vcl_test::TSampleForm* form = show_sample();
  auto* button = static_cast<TButton*>(form->FindComponent(u"btnPrint"));
  auto* box = static_cast<TCheckBox*>(form->FindComponent(u"CkBx"));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(box, nullptr);
  Clicks clicks;
  button->SetOnClick(MakeEvent<&Clicks::click>(&clicks));
  ASSERT_TRUE(box->Checked());

  click(8 + 50, 66 + 12);  // btnPrint at 8,66, 100 x 25
  EXPECT_TRUE(pump_until([&] { return clicks.count == 1; }));
  EXPECT_TRUE(button->Focused());

  click(8 + 6 + 8, 110 + 14 + 8);  // CkBx at 6,14 in GroupBox1 at 8,110
  EXPECT_TRUE(pump_until([&] { return !box->Checked(); }));
  EXPECT_EQ(clicks.count, 1);
  // The unchecked box, now focused, is on the screen as the library paints it.
  EXPECT_TRUE(pump_until([&] { return presented() == rendered(); }));
  EXPECT_TRUE(screen_shows_rendering());

  // Over a label with its own cursor (as the demo's mail links have) the mouse shows it.
  auto* link = static_cast<TLabel*>(form->FindComponent(u"lbLink"));
  link->SetCursor(crHandPoint);
  ASSERT_EQ(run({"xdotool", "mousemove", "--sync", "--window", std::to_string(window()), "118", "131"}), 0);
  EXPECT_TRUE(pump_until([] { return GetCursor() == LoadCursorW(nullptr, IDC_HAND); }));
  ASSERT_EQ(run({"xdotool", "mousemove", "--sync", "--window", std::to_string(window()), "200", "90"}), 0);
  EXPECT_TRUE(pump_until([] { return GetCursor() == LoadCursorW(nullptr, IDC_ARROW); }));

  // A disabled control hears nothing.
  button->SetEnabled(false);
  click(8 + 50, 66 + 12);
  for (int i = 0; i < 20; ++i) Application->ProcessMessages(), usleep(5000);
  EXPECT_EQ(clicks.count, 1);
}

TEST_F(DisplayHost, KeysMoveTheFocusToggleTheBoxAndPressTheDefaultButton) {
  vcl_test::TSampleForm* form = show_sample();
  auto* button = static_cast<TButton*>(form->FindComponent(u"btnPrint"));
  auto* box = static_cast<TCheckBox*>(form->FindComponent(u"CkBx"));
  Clicks clicks;
  button->SetOnClick(MakeEvent<&Clicks::click>(&clicks));
  box->SetFocus();

  key("space");
  EXPECT_TRUE(pump_until([&] { return !box->Checked(); }));
  // Return anywhere in the form presses the default button.
  key("Return");
  EXPECT_TRUE(pump_until([&] { return clicks.count == 1; }));
  // Tab and Shift+Tab walk the tab order and come back.
  const HWND start = GetFocus();
  key("Tab");
  EXPECT_TRUE(pump_until([&] { return GetFocus() != start; }));
  key("shift+Tab");
  EXPECT_TRUE(pump_until([&] { return GetFocus() == start; }));
}

// A message box opened by a click blocks the handler until its OK is pressed: a helper clicks the
// button again while the box shows (the disabled form must not take it), leaves a mark, then presses OK.
TEST_F(DisplayHost, AModalMessageBoxBlocksItsCallerUntilOk) {
  vcl_test::TSampleForm* form = show_sample();
  auto* button = static_cast<TButton*>(form->FindComponent(u"btnPrint"));
  char dir_template[] = "/tmp/prn-box-XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  const std::string mark = std::string(dir_template) + "/ok-pressed";
  struct Handler {
    std::string mark;
    int entered = 0;
    bool returned = false;
    bool mark_was_there = false;
    void click(TObject*) {
      ++entered;
      ShowMessage(u"Hello from the box");
      returned = true;
      mark_was_there = std::ifstream(mark).good();
    }
  } handler{mark};
  button->SetOnClick(MakeEvent<&Handler::click>(&handler));
  Application->SetTitle(u"BoxCaption");
  const pid_t helper = host_test::start(
      {"sh", "-c",
       "box=$(timeout 30 xdotool search --sync --onlyvisible --name '^BoxCaption$' | head -n 1) && "
       "[ -n \"$box\" ] && xdotool mousemove --sync --window \"$2\" 58 78 click 1 && touch \"$1\" && "
       "xdotool windowfocus --sync \"$box\" key Return",
       "sh", mark, std::to_string(window())});
  click(8 + 50, 66 + 12);
  EXPECT_TRUE(pump_until([&] { return handler.returned; }));
  EXPECT_EQ(host_test::finish(helper), 0);
  EXPECT_TRUE(handler.mark_was_there) << "ShowMessage returned before OK was pressed";
  EXPECT_EQ(handler.entered, 1) << "the form took a click while the box ran";
  EXPECT_TRUE(IsWindowEnabled(form->Handle()));
  Application->SetTitle(u"");
  std::remove(mark.c_str());
  rmdir(dir_template);
}

// While a job runs, the abort dialog's own pump takes only its messages: Cancel works although its
// owner is disabled, and a click on the disabled owner is lost, as on the platform.
TEST_F(DisplayHost, TheAbortDialogTakesCancelWhileItsOwnerIsDisabled) {
  vcl_test::TSampleForm* form = show_sample();
  auto* button = static_cast<TButton*>(form->FindComponent(u"btnPrint"));
  Clicks clicks;
  button->SetOnClick(MakeEvent<&Clicks::click>(&clicks));
  EnableWindow(form->Handle(), FALSE);
  TAbortDialog* dialog = PrnCreateAbortDialog(Application->Handle(), form);
  ASSERT_NE(dialog, nullptr);
  const unsigned long dialog_window = m_host->x11_window(dialog->Handle());
  ASSERT_NE(dialog_window, 0u);

  click(8 + 50, 66 + 12);
  ASSERT_EQ(run({"xdotool", "mousemove", "--sync", "--window", std::to_string(dialog_window), "85", "44",
                 "click", "1"}),
            0);
  bool aborted = false;
  for (int i = 0; i < 2000 && !aborted; ++i) {
    aborted = PrnAbortDialogAborted(dialog) != FALSE;
    if (!aborted) usleep(5000);
  }
  EXPECT_TRUE(aborted);
  PrnFreeAbortDialog(dialog);
  EnableWindow(form->Handle(), TRUE);
  for (int i = 0; i < 20; ++i) Application->ProcessMessages(), usleep(5000);
  EXPECT_EQ(clicks.count, 0);
}

// A form with a menu: the display window shows the bar above the client area, as the library paints
// the frame, and the mouse opens a drop-down (a window of its own) and chooses an item in it.
TEST_F(DisplayHost, AFormShowsItsMenuBarAndTheMouseChoosesFromIt) {
  vcl_test::TSampleForm* form = show_sample();
  auto* menu = New<TMainMenu>(form);
  auto add = [&](TMenuItem* parent, const char16_t* caption) {
    auto* item = New<TMenuItem>(form);
    item->SetCaption(caption);
    parent->Add(item);
    return item;
  };
  TMenuItem* file = add(menu->Items(), u"&File");
  TMenuItem* open = add(file, u"&Open...");
  open->SetShortCut(ShortCut('O', scCtrl));
  add(file, u"-");
  add(file, u"E&xit")->SetEnabled(false);
  add(add(menu->Items(), u"&Help"), u"&About");
  Clicks clicks;
  open->SetOnClick(MakeEvent<&Clicks::click>(&clicks));
  const int client_height = form->ClientHeight();
  form->SetMenu(menu);
  ASSERT_EQ(form->ClientHeight(), client_height - GetSystemMetrics(SM_CYMENU));

  const int bar = GetSystemMetrics(SM_CYMENU);
  // The bar as the frame paints it, over the client area as the library renders it.
  auto expected_frame = [&] {
    const RECT bar_rect = vcl::menu_bar_rect(form);
    RECT outer{};
    GetWindowRect(form->Handle(), &outer);
    vcl_test::Surface frame(outer.right - outer.left, outer.bottom - outer.top, 32, RGB(1, 2, 3));
    form->Perform(WM_PRINT, reinterpret_cast<WPARAM>(frame.dc()), PRF_NONCLIENT);
    std::vector<std::uint32_t> out;
    for (int y = 0; y < bar; ++y) {
      for (int x = 0; x < form->ClientWidth(); ++x) {
        const COLORREF c = frame.at(bar_rect.left + x, bar_rect.top + y);
        out.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
      }
    }
    const std::vector<std::uint32_t> client = rendered();
    out.insert(out.end(), client.begin(), client.end());
    return out;
  };
  int w = 0;
  int h = 0;
  std::vector<std::uint32_t> shown;
  std::vector<std::uint32_t> expected;
  EXPECT_TRUE(pump_until([&] {
    shown = m_host->presented_frame(form->Handle(), w, h);
    expected = expected_frame();
    return w == form->ClientWidth() && h == form->ClientHeight() + bar && shown == expected;
  })) << "the bar in the top rows, the client area below it: "
      << w << " x " << h << ", first difference at "
      << std::mismatch(shown.begin(), shown.end(), expected.begin(), expected.end()).first - shown.begin();

  POINT origin{0, 0};
  ClientToScreen(form->Handle(), &origin);
  const RECT item = vcl::menu_bar_item_rect(form, 0);
  click((item.left + item.right) / 2 - origin.x, (item.top + item.bottom) / 2 - (origin.y - bar));
  ASSERT_TRUE(pump_until([] { return vcl::open_menus().windows.size() == 1; }));
  const HWND drop = vcl::open_menus().windows[0];
  ASSERT_TRUE(pump_until([&] { return m_host->x11_window(drop) != 0; }));
  if (const char* dir = std::getenv("PRN_SCREENSHOT_DIR")) {
    for (int i = 0; i < 20; ++i) Application->ProcessMessages(), usleep(5000);
    run({"xwd", "-root", "-silent", "-out", std::string(dir) + "/menu_screen.xwd"});
  }
  ASSERT_EQ(run({"xdotool", "mousemove", "--sync", "--window", std::to_string(m_host->x11_window(drop)), "20",
                 "11", "click", "1"}),
            0);
  EXPECT_TRUE(pump_until([&] { return clicks.count == 1; }));
  EXPECT_TRUE(vcl::open_menus().windows.empty());
}

// A form taller than its window: the display window holds the vertical scroll bar right of the client
// area, painted as the library paints the frame with the thumb where the position says, and the arrows,
// the thumb and the wheel scroll the form.
TEST_F(DisplayHost, AScrolledFormShowsItsScrollBarAndScrollsByMouseAndWheel) {
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  form->SetBorderStyle(bsSingle);
  form->SetCaption(u"Tall");
  form->SetBounds(120, 90, 200, 150);
  const TColor colours[] = {clRed, clLime, clBlue, clYellow};
  for (int i = 0; i < 4; ++i) {
    auto* band = New<TPanel>(form.get());
    band->SetParent(form.get());
    band->SetBounds(4, 4 + 150 * i, 120, 140);
    band->SetColor(colours[i]);
  }
  // A scroll box beside the bands, its client area 30 x 76 within its edge, its bar right of that.
  auto* box = New<TScrollBox>(form.get());
  box->SetParent(form.get());
  box->SetBounds(128, 4, 50, 80);
  auto* inner = New<TPanel>(form.get());
  inner->SetParent(box);
  inner->SetBounds(0, 0, 30, 200);
  inner->SetColor(clAqua);
  form->Show();
  const HWND hwnd = form->Handle();
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  ASSERT_TRUE(form->VertScrollBar()->IsScrollBarVisible());
  ASSERT_FALSE(form->HorzScrollBar()->IsScrollBarVisible());

  // The window as the library prints it whole, cut to the client area and the bar beside it.
  auto expected = [&] {
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    vcl_test::Surface s(outer.right - outer.left, outer.bottom - outer.top, 32, RGB(1, 2, 3));
    form->Perform(WM_PRINT, reinterpret_cast<WPARAM>(s.dc()),
                  PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    std::vector<std::uint32_t> out;
    for (int y = 0; y < form->ClientHeight(); ++y) {
      for (int x = 0; x < form->ClientWidth() + bar; ++x) {
        const COLORREF c = s.at(x + origin.x - outer.left, y + origin.y - outer.top);
        out.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
      }
    }
    return out;
  };
  const unsigned long x11 = [&] {
    unsigned long id = 0;
    pump_until([&] { return (id = m_host->x11_window(hwnd)) != 0; });
    return id;
  }();
  ASSERT_NE(x11, 0u);
  auto screen_shows = [&] {
    return pump_until([&] {
      int w = 0;
      int h = 0;
      const auto shot = host_test::screenshot(x11, w, h);
      return w == form->ClientWidth() + bar && h == form->ClientHeight() && shot == expected();
    });
  };
  auto mouse = [&](const std::vector<std::string>& actions) {
    std::vector<std::string> args{"xdotool"};
    args.insert(args.end(), actions.begin(), actions.end());
    ASSERT_EQ(run(args), 0);
  };
  const std::string window_id = std::to_string(x11);
  const std::string bar_x = std::to_string(form->ClientWidth() + bar / 2);
  EXPECT_TRUE(screen_shows()) << "the bar with its thumb at the top";

  // The scroll box's own down arrow scrolls the box, not the form.
  mouse({"mousemove", "--sync", "--window", window_id, "168", "76", "click", "1"});
  EXPECT_TRUE(pump_until([&] { return box->VertScrollBar()->Position() == 8; }));
  EXPECT_EQ(form->VertScrollBar()->Position(), 0);

  // The down arrow, at the bottom of the bar.
  mouse({"mousemove", "--sync", "--window", window_id, bar_x, std::to_string(form->ClientHeight() - 4),
         "click", "1"});
  EXPECT_TRUE(pump_until([&] { return form->VertScrollBar()->Position() == 8; }));
  // A notch of the wheel (button 5) over the client area: three more increments.
  mouse({"mousemove", "--sync", "--window", window_id, "150", "40", "click", "5"});
  EXPECT_TRUE(pump_until([&] { return form->VertScrollBar()->Position() == 32; }));
  EXPECT_TRUE(screen_shows()) << "the thumbs moved down with the positions";

  // The thumb dragged to the bottom of its track: the end of the range.
  int range = 0;
  int page = 0;
  int position = 0;
  ASSERT_TRUE(form->ScrollBarState(true, range, page, position));
  const vcl::ScrollThumb thumb = vcl::scroll_thumb(form->ClientHeight(), range, page, position);
  const int grab = thumb.at + thumb.length / 2;
  mouse({"mousemove", "--sync", "--window", window_id, bar_x, std::to_string(grab), "mousedown", "1"});
  mouse({"mousemove", "--sync", "--window", window_id, bar_x, std::to_string(grab + 40)});
  mouse({"mousemove", "--sync", "--window", window_id, bar_x, std::to_string(form->ClientHeight() + 60),
         "mouseup", "1"});
  EXPECT_TRUE(pump_until([&] { return form->VertScrollBar()->Position() == range - page; }));
  EXPECT_TRUE(screen_shows()) << "the last band in view, the thumb at the bottom";
  if (const char* dir = std::getenv("PRN_SCREENSHOT_DIR"))
    run({"xwd", "-root", "-silent", "-out", std::string(dir) + "/scrolled_screen.xwd"});
}

}  // namespace
