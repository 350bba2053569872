// The fixture of the display tests: a form on the private X server, and real input reaching it.
#include "tests/platform/host/display_host.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "tests/platform/host/display_fixture.h"
#include "tests/platform/vcl/paint_fixture.h"

namespace host_test {

namespace {

// Puts a form on the private X server, feeds it mouse and keyboard input through xdotool and
// compares what is on the screen with what the form should look like. The server starts on first
// use and is shared by the tests of the program, while each test opens its own host and form. The
// input methods wait only for xdotool; the form reacts when messages are pumped, so a test follows
// them with pump_until or a screen check. Frames are compared as client-area pixels in 0x00RRGGBB,
// whether presented, rendered afresh or captured.
XServer& server() {
  static XServer s;
  return s;
}

// Reverses the byte order of a COLORREF, so that rendered pixels can be compared directly with
// those of a screenshot.
std::uint32_t rgb_of(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

}  // namespace

void DisplayHost::SetUp() {
  if (!server().running()) GTEST_SKIP() << "no X server for the display tests: " << server().why_not();
  const char* old = std::getenv("DISPLAY");
  // The value is copied, as setenv may invalidate the pointer. The flag beside it tells an unset
  // variable from an empty one, so TearDown can restore either.
  m_old_display = old != nullptr ? old : "";
  m_had_display = old != nullptr;
  // Must come before the host is opened, which is to connect to this display; the xdotool and xwd
  // children inherit it too.
  setenv("DISPLAY", server().display().c_str(), 1);
  std::string error;
  m_host = host::SdlHost::open(error);
  ASSERT_NE(m_host, nullptr) << error;
}

void DisplayHost::TearDown() {
  // The form goes while the host that shows its window still exists. Messages left over are then
  // dropped, so they cannot reach the next test.
  m_form.reset();
  m_host.reset();
  user::testing::clear_message_queue();
  if (m_had_display) {
    setenv("DISPLAY", m_old_display.c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
}

bool DisplayHost::pump_until(const std::function<bool()>& done) {
  // Up to 2000 rounds with a 5 ms sleep give at least 10 seconds before giving up. The condition
  // is tested before each round and once more at the end, so it should have no side effects.
  for (int i = 0; i < 2000 && !done(); ++i) {
    Application->ProcessMessages();
    usleep(5000);
  }
  return done();
}

void DisplayHost::pump_a_while() {
  for (int i = 0; i < 20; ++i) {
    Application->ProcessMessages();
    usleep(5000);
  }
}

void DisplayHost::show(TForm* form) {
  m_form.reset(form);
  m_form->Show();
  // Waits until the frame presented equals a fresh rendering, so that input meets a window that
  // has finished painting.
  EXPECT_TRUE(pump_until([&] { return window() != 0 && presented() == rendered(); }));
}

std::vector<std::uint32_t> DisplayHost::presented() const {
  int w = 0;
  int h = 0;
  return m_host->presented_frame(m_form->Handle(), w, h);
}

std::vector<std::uint32_t> DisplayHost::rendered() const {
  RECT outer{};
  GetWindowRect(m_form->Handle(), &outer);
  POINT origin{0, 0};
  ClientToScreen(m_form->Handle(), &origin);
  const int w = m_form->ClientWidth();
  const int h = m_form->ClientHeight();
  vcl_test::Surface s(outer.right - outer.left, outer.bottom - outer.top, 32, RGB(1, 2, 3));
  m_form->Perform(WM_PRINT, reinterpret_cast<WPARAM>(s.dc()), PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
  std::vector<std::uint32_t> out;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      out.push_back(rgb_of(s.at(x + origin.x - outer.left, y + origin.y - outer.top)));
  }
  return out;
}

bool DisplayHost::screen_shows_rendering() {
  return pump_until([&] {
    int w = 0;
    int h = 0;
    const auto shot = screenshot(window(), w, h);
    // The X window holds just the client area, so its size has to match as well. Both sides are
    // taken anew on each try.
    return w == m_form->ClientWidth() && h == m_form->ClientHeight() && shot == rendered();
  });
}

std::vector<std::uint32_t> DisplayHost::screen_pixels_of(TWinControl* control) {
  int w = 0;
  int h = 0;
  const auto shot = screenshot(window(), w, h);
  if (shot.empty()) return {};
  const TPoint origin = form_point(control, 0, 0);
  std::vector<std::uint32_t> out;
  // The area is cut to the screenshot, so a control reaching beyond the form gives fewer pixels
  // and no index outside it.
  for (int y = std::max<int>(origin.Y, 0); y < std::min(origin.Y + control->ClientHeight(), h); ++y) {
    for (int x = std::max<int>(origin.X, 0); x < std::min(origin.X + control->ClientWidth(), w); ++x)
      out.push_back(shot[static_cast<std::size_t>(y) * w + x]);
  }
  return out;
}

TPoint DisplayHost::form_point(TWinControl* control, int x, int y) const {
  // Goes through screen coordinates and back, which works however deeply the control is nested.
  POINT at{x, y};
  ClientToScreen(control->Handle(), &at);
  POINT origin{0, 0};
  ClientToScreen(m_form->Handle(), &origin);
  return TPoint(at.x - origin.x, at.y - origin.y);
}

void DisplayHost::click(int x, int y) {
  // With --sync the button is pressed only after the pointer has arrived.
  ASSERT_EQ(run({"xdotool", "mousemove", "--sync", "--window", std::to_string(window()), std::to_string(x),
                 std::to_string(y), "click", "1"}),
            0);
}

// No --sync here: xdotool then waits for the pointer to move, for many seconds where it is already
// there. The server takes the move before the presses all the same.
void DisplayHost::quick_clicks(TWinControl* control, int x, int y, int presses) {
  const TPoint p = form_point(control, x, y);
  ASSERT_EQ(run({"xdotool", "mousemove", "--window", std::to_string(window()), std::to_string(p.X),
                 std::to_string(p.Y), "click", "--repeat", std::to_string(presses), "--delay", "60", "1"}),
            0);
}

void DisplayHost::drag(TWinControl* control, int x0, int y0, int x1, int y1) {
  const TPoint from = form_point(control, x0, y0);
  const TPoint to = form_point(control, x1, y1);
  const std::string w = std::to_string(window());
  ASSERT_EQ(run({"xdotool", "mousemove", "--sync", "--window", w, std::to_string(from.X),
                 std::to_string(from.Y), "mousedown", "1"}),
            0);
  // The press is taken before the pointer moves on, as a hand holds the button a moment.
  pump_a_while();
  // The pointer stops halfway before the end point, so the control sees a movement and not just
  // one jump. Between 34 and 75 that stop is at 54.
  ASSERT_EQ(run({"xdotool", "mousemove", "--sync", "--window", w, std::to_string((from.X + to.X) / 2),
                 std::to_string((from.Y + to.Y) / 2), "mousemove", "--sync", "--window", w,
                 std::to_string(to.X), std::to_string(to.Y)}),
            0);
  // Lets the moves be handled while the button is still down, before the release ends the drag.
  pump_a_while();
  ASSERT_EQ(run({"xdotool", "mouseup", "1"}), 0);
}

void DisplayHost::key(const std::string& names) {
  // The X server sends keys to the window with the input focus, so the form's window is given it
  // first.
  std::vector<std::string> args = {"xdotool", "windowfocus", "--sync", std::to_string(window()),
                                   "key",     "--delay",     "30"};
  for (std::size_t at = 0; at < names.size();) {
    // At the last name find returns npos, which the minimum turns into the length, and the loop
    // then ends. "Up End" becomes two arguments; an empty piece between two blanks is skipped.
    const std::size_t end = std::min(names.find(' ', at), names.size());
    if (end > at) args.push_back(names.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(run(args), 0);
}

void DisplayHost::type(const std::string& text) {
  // The text is one argument and passes through no shell, so blanks and special characters arrive
  // as they are.
  ASSERT_EQ(
      run({"xdotool", "windowfocus", "--sync", std::to_string(window()), "type", "--delay", "30", text}), 0);
}

}  // namespace host_test
