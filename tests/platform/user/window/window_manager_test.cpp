// The window manager: window tree and geometry, the message queue's filters, enabling, key names, shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/shellapi.h"
#include "platform/user/winuser.h"
#include "tests/support/leak_check.h"

namespace {

// Checks windows, messages, key names and shell requests without a real desktop. Windows of the
// Recorder class log what they receive into seen(), and the tests compare that log with the queue
// and with the state the calls report. The queue and the log outlive a single test, so the fixture
// clears them before each one. This constant exists for its initializer, which registers the live
// window count with the leak checker before main runs.
const bool kWindowsCounted = [] {
  prn::testing::register_leak_counter("windows", [] { return user::testing::live_windows(); });
  return true;
}();

// Records what reaches one window procedure.
std::vector<std::pair<HWND, UINT>>& seen() {
  // A window procedure has no access to the fixture, so the log is a static that all Recorder
  // windows share.
  static std::vector<std::pair<HWND, UINT>> s;
  return s;
}

// Creation messages and WM_NCDESTROY stay out of the log, so tests need not account for them;
// WM_DESTROY is kept because the destruction order is checked. WM_USER + 1 answers wparam + 1,
// which lets a sender see that its result came from here.
LRESULT recording_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg != WM_NCCREATE && msg != WM_CREATE && msg != WM_NCDESTROY) seen().emplace_back(hwnd, msg);
  if (msg == WM_USER + 1) return static_cast<LRESULT>(wparam + 1);
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

// Holds the parentless windows a test makes and destroys them at the end; children and owned
// windows go with their parent or owner.
class WindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    user::testing::clear_message_queue();
    seen().clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = &recording_proc;
    wc.lpszClassName = u"Recorder";
    RegisterClassW(&wc);
  }
  void TearDown() override {
    // Windows go before their class is unregistered, as a class still in use cannot be removed. A
    // handle the test already destroyed just makes DestroyWindow return FALSE.
    for (HWND h : m_windows) DestroyWindow(h);
    UnregisterClassW(u"Recorder", nullptr);
    user::testing::clear_message_queue();
  }
  // Takes the outer rectangle as edges and passes on a width and height. It is in screen
  // coordinates for a popup and in the parent's client coordinates for a child.
  HWND make(LPCWSTR cls, DWORD style, DWORD ex_style, HWND parent, RECT r, LPCWSTR title = u"") {
    HWND h = CreateWindowExW(ex_style, cls, title, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                             parent, nullptr, nullptr, nullptr);
    if (parent == nullptr) m_windows.push_back(h);
    return h;
  }
  std::vector<HWND> m_windows;
};

TEST_F(WindowManager, TreeClassesStylesAndGeometry) {
  HWND top = make(u"Recorder", WS_POPUP | WS_CAPTION | WS_VISIBLE, WS_EX_DLGMODALFRAME, nullptr,
                  {100, 50, 300, 250});
  HWND edit = make(u"Edit", WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE, top, {10, 20, 110, 60});
  HWND arrows = make(u"msctls_updown32", WS_CHILD | WS_BORDER, 0, edit, {5, 6, 25, 26});
  HWND arrows2 = make(u"msctls_updown32", WS_CHILD, 0, edit, {30, 6, 50, 26});
  ASSERT_NE(top, nullptr);
  ASSERT_NE(arrows, nullptr);

  char cls[32] = {};
  // The returned length leaves out the terminator.
  EXPECT_EQ(GetClassNameA(arrows, cls, sizeof cls), 15);
  EXPECT_STREQ(cls, "msctls_updown32");
  EXPECT_EQ(GetParent(arrows), edit);
  EXPECT_TRUE(IsChild(top, arrows));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(edit, GWL_EXSTYLE)), WS_EX_CLIENTEDGE);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(arrows, GWL_STYLE)), WS_CHILD | WS_BORDER);

  // FindWindowExA walks the children in z-order (latest created on top) and continues after a child.
  HWND first = FindWindowExA(edit, nullptr, "msctls_updown32", nullptr);
  EXPECT_EQ(first, arrows2);
  EXPECT_EQ(FindWindowExA(edit, first, "msctls_updown32", nullptr), arrows);
  EXPECT_EQ(FindWindowExA(edit, arrows, "msctls_updown32", nullptr), nullptr);
  // Only direct children are searched: the arrows are grandchildren of top, so they are not found.
  EXPECT_EQ(FindWindowExA(top, nullptr, "msctls_updown32", nullptr), nullptr);

  // Dialog frame 3 and caption 19 around the top window; the edit's client edge takes 2.
  RECT r{};
  ASSERT_TRUE(GetClientRect(top, &r));
  // The frame takes 3 pixels on both sides, so the 200 x 200 window keeps a client area of 194 x
  // 175.
  EXPECT_EQ(r.right, 200 - 6);
  EXPECT_EQ(r.bottom, 200 - 6 - 19);
  ASSERT_TRUE(GetWindowRect(arrows, &r));
  // Each level adds its position and its frame: x is 115 and y is 94, which puts the arrows at
  // (120, 100) on the screen.
  const int edit_client_x = 100 + 3 + 10 + 2;
  const int edit_client_y = 50 + 3 + 19 + 20 + 2;
  EXPECT_EQ(r.left, edit_client_x + 5);
  EXPECT_EQ(r.top, edit_client_y + 6);
  EXPECT_EQ(r.right - r.left, 20);
  POINT p{r.left, r.top};
  ASSERT_TRUE(ScreenToClient(edit, &p));
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 6);
  ASSERT_TRUE(GetClientRect(arrows, &r));
  EXPECT_EQ(r.right, 18);  // WS_BORDER takes one pixel on each side

  RECT adjusted{0, 0, 174, 98};
  // The reverse calculation, from client to window size: 174 x 98 grows to 180 x 123.
  AdjustWindowRectEx(&adjusted, WS_POPUP | WS_CAPTION, FALSE, WS_EX_DLGMODALFRAME);
  EXPECT_EQ(adjusted.right - adjusted.left, 180);
  EXPECT_EQ(adjusted.bottom - adjusted.top, 98 + 6 + 19);
}

TEST_F(WindowManager, PeekForOneWindowTakesItsChildrenAndLeavesOthersQueued) {
  HWND dialog = make(u"Recorder", WS_POPUP, 0, nullptr, {0, 0, 100, 100});
  HWND button = make(u"Recorder", WS_CHILD, 0, dialog, {0, 0, 10, 10});
  HWND other = make(u"Recorder", WS_POPUP, 0, nullptr, {0, 0, 100, 100});

  // Each wParam is the message's place in the posting order, so later checks can tell which one
  // came out.
  PostMessageW(other, WM_USER, 1, 0);
  PostMessageW(button, WM_LBUTTONDOWN, 2, 0);
  PostMessageW(nullptr, WM_USER, 3, 0);
  PostMessageW(dialog, WM_USER, 4, 0);
  PostMessageW(other, WM_USER, 5, 0);
  // Posting to an unknown window fails and queues nothing, which the later count of 3 depends on.
  EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(0x7777), WM_USER, 0, 0));

  MSG m{};
  // Message 1 is older but belongs to another window, so the first match is the button's, found
  // through its parent. PM_NOREMOVE leaves it for the loop below.
  ASSERT_TRUE(PeekMessageW(&m, dialog, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.wParam, 2u);
  std::vector<WPARAM> pumped;
  while (PeekMessageW(&m, dialog, 0, 0, PM_REMOVE)) {
    pumped.push_back(m.wParam);
    DispatchMessageW(&m);
  }
  EXPECT_EQ(pumped, (std::vector<WPARAM>{2, 4}));
  ASSERT_EQ(seen().size(), 2u);
  EXPECT_EQ(seen()[0], std::make_pair(button, WM_LBUTTONDOWN));

  // The others stay, in order; a range filter and the thread-message filter pick among them.
  EXPECT_EQ(user::testing::queued_messages(), 3u);
  // The only message in this range was the button's, and the loop has taken it.
  EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_LBUTTONDOWN, WM_LBUTTONUP, PM_REMOVE));
  // A window of -1 selects messages posted to no window, so 3 comes out ahead of the older 1.
  ASSERT_TRUE(PeekMessageW(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 3u);
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 1u);

  // Destroying a window drops what was queued for it.
  DestroyWindow(other);
  EXPECT_EQ(user::testing::queued_messages(), 0u);
}

TEST_F(WindowManager, SendCallsTheProcedureAtOnceAndDefaultHandlesText) {
  HWND w = make(u"Recorder", WS_POPUP, 0, nullptr, {0, 0, 10, 10}, u"Printing");
  EXPECT_EQ(SendMessageW(w, WM_USER + 1, 41, 0), 42);
  EXPECT_EQ(user::testing::queued_messages(), 0u);
  // Sending to an unknown window returns 0 and never reaches the procedure, which would have
  // answered 42.
  EXPECT_EQ(SendMessageW(reinterpret_cast<HWND>(0x7777), WM_USER + 1, 41, 0), 0);

  WCHAR buf[6] = {};
  // The buffer size counts the terminator, so six units hold five characters.
  EXPECT_EQ(GetWindowTextW(w, buf, 6), 5);
  EXPECT_EQ(std::u16string(buf), u"Print");
  SetWindowTextW(w, u"Printing - 33%");
  EXPECT_EQ(GetWindowTextLengthW(w), 14);
}

TEST_F(WindowManager, EnableWindowReportsThePreviousStateAndNotifies) {
  HWND w = make(u"Recorder", WS_POPUP, 0, nullptr, {0, 0, 10, 10});
  EXPECT_TRUE(IsWindowEnabled(w));
  // The result tells whether the window was disabled before, so FALSE here is not a failure.
  EXPECT_FALSE(EnableWindow(w, FALSE));  // was enabled
  EXPECT_FALSE(IsWindowEnabled(w));
  EXPECT_TRUE(EnableWindow(w, FALSE));  // already disabled: no second notice
  EXPECT_TRUE(EnableWindow(w, TRUE));
  std::size_t enables = 0;
  for (auto& [h, msg] : seen()) enables += msg == WM_ENABLE ? 1 : 0;
  // Three calls but two changes of state, hence two notices.
  EXPECT_EQ(enables, 2u);
  EXPECT_FALSE(IsWindowEnabled(reinterpret_cast<HWND>(0x7777)));
}

TEST_F(WindowManager, DestroyingAParentDestroysItsChildrenAfterIt) {
  HWND top = make(u"Recorder", WS_POPUP, 0, nullptr, {0, 0, 10, 10});
  HWND child = make(u"Recorder", WS_CHILD, 0, top, {0, 0, 5, 5});
  HWND grandchild = make(u"Recorder", WS_CHILD, 0, child, {0, 0, 2, 2});
  // A popup given a parent is owned by it rather than being its child, and so takes a different
  // place in the order below.
  HWND owned = make(u"Recorder", WS_POPUP, 0, top, {0, 0, 2, 2});
  seen().clear();
  ASSERT_TRUE(DestroyWindow(top));
  // top is already gone, so TearDown has nothing left to destroy.
  m_windows.clear();
  std::vector<HWND> destroyed;
  for (auto& [h, msg] : seen()) {
    if (msg == WM_DESTROY) destroyed.push_back(h);
  }
  // Owned windows go first, then the window itself, then its descendants, each parent ahead of its
  // child.
  EXPECT_EQ(destroyed, (std::vector<HWND>{owned, top, child, grandchild}));
  EXPECT_FALSE(IsWindow(grandchild));
  EXPECT_FALSE(DestroyWindow(top));
}

TEST_F(WindowManager, PaintIsAskedForUntilTheWindowIsValidated) {
  HWND hidden = make(u"Recorder", WS_POPUP, 0, nullptr, {0, 0, 10, 10});
  InvalidateRect(hidden, nullptr, TRUE);
  MSG m{};
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));  // hidden windows are not painted
  ShowWindow(hidden, SW_SHOW);
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_PAINT);
  // PM_REMOVE does not use up a WM_PAINT: it is produced anew for as long as part of the window is
  // invalid.
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));  // still invalid
  DispatchMessageW(&m);                                     // the default procedure validates
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
}

// Moved, a window takes its child windows with it: every one of them is painted again where it now
// lies; a window that only repaints in place leaves its children alone.
TEST_F(WindowManager, MovingAWindowRepaintsTheWindowsInsideIt) {
  HWND top = make(u"Recorder", WS_POPUP | WS_VISIBLE, 0, nullptr, {0, 0, 300, 300});
  HWND box = make(u"Recorder", WS_CHILD | WS_VISIBLE, 0, top, {10, 10, 210, 210});
  HWND inner = make(u"Recorder", WS_CHILD | WS_VISIBLE, 0, box, {10, 10, 110, 110});
  HWND innermost = make(u"Recorder", WS_CHILD | WS_VISIBLE, 0, inner, {5, 5, 25, 25});
  auto validate_all = [&] {
    for (HWND h : {top, box, inner, innermost}) ValidateRect(h, nullptr);
  };
  // New visible windows may still be waiting for paint; validating them means a later update
  // region comes from the move alone.
  validate_all();
  // This is where box already lies, so nothing moves. The zero size is ignored because of
  // SWP_NOSIZE.
  SetWindowPos(box, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_FALSE(GetUpdateRect(inner, nullptr, FALSE)) << "not moved: the children keep their pixels";
  SetWindowPos(box, nullptr, 10, -40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_TRUE(GetUpdateRect(box, nullptr, FALSE));
  EXPECT_TRUE(GetUpdateRect(inner, nullptr, FALSE));
  EXPECT_TRUE(GetUpdateRect(innermost, nullptr, FALSE));
  validate_all();
  // This is a real move back from y = -40, so only the flag can keep the children valid.
  SetWindowPos(box, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
  EXPECT_FALSE(GetUpdateRect(innermost, nullptr, FALSE)) << "SWP_NOREDRAW paints nothing";
}

struct KeyCase {
  UINT vk;
  bool extended;
  const char16_t* name;
};

// Runs each virtual key through the two steps a program takes: to its scan code, then to a name by
// way of a key message's lParam.
TEST(KeyNames, UsLayoutNamesThroughTheScanCode) {
  const KeyCase cases[] = {
      {'A', false, u"A"},
      {'7', false, u"7"},
      {VK_ESCAPE, false, u"Esc"},
      {VK_BACK, false, u"Backspace"},
      {VK_F13, false, u"F13"},
      {VK_F1 + 9, false, u"F10"},
      {VK_NUMPAD0 + 5, false, u"Num 5"},
      {VK_LEFT, true, u"Left"},
      {VK_CAPITAL, false, u"Caps Lock"},
      {VK_OEM_COMMA, false, u","},
  };
  for (const KeyCase& c : cases) {
    const UINT scan = MapVirtualKeyW(c.vk, MAPVK_VK_TO_VSC);
    ASSERT_NE(scan, 0u) << c.vk;
    WCHAR buf[65] = {};
    // The scan code sits in bits 16 to 23 and the extended flag in bit 24. The flag matters for
    // Left, which shares its scan code with 4 on the number pad.
    const LONG lparam = static_cast<LONG>((scan << 16) | (c.extended ? (1u << 24) : 0));
    const int n = GetKeyNameTextW(lparam, buf, 65);
    EXPECT_EQ(std::u16string(buf), std::u16string(c.name)) << c.vk;
    EXPECT_EQ(n, static_cast<int>(std::u16string(c.name).size()));
  }
  // A key without a scan code gives 0, which is why the loop asserts a nonzero scan before asking
  // for a name.
  EXPECT_EQ(MapVirtualKeyW(0xFF, MAPVK_VK_TO_VSC), 0u);
  WCHAR small[4] = {};
  EXPECT_EQ(GetKeyNameTextW(static_cast<LONG>(0x3A << 16), small, 4), 3);  // "Caps Lock" cut to fit
  EXPECT_EQ(std::u16string(small), u"Cap");
}

TEST(Shell, HeadlessShellExecuteIsRecorded) {
  // The request list is shared by the process, so it is emptied before the count and again at the
  // end.
  host::clear_recorded_shell_requests();
  HINSTANCE r =
      ShellExecuteW(nullptr, nullptr, u"https://example.invalid/a?b=c&d", nullptr, nullptr, SW_SHOWNORMAL);
  // ShellExecuteW reports success as a value above 32; smaller ones are error codes, not handles.
  EXPECT_GT(reinterpret_cast<INT_PTR>(r), 32);
  ASSERT_EQ(host::recorded_shell_requests().size(), 1u);
  EXPECT_EQ(host::recorded_shell_requests()[0].file, "https://example.invalid/a?b=c&d");
  EXPECT_EQ(host::recorded_shell_requests()[0].show, SW_SHOWNORMAL);
  // The desktop opener refuses what would read as an option of the opener program.
  EXPECT_FALSE(host::desktop_shell_opener()(host::ShellRequest{nullptr, "", "--help", "", "", 1}));
  host::clear_recorded_shell_requests();
}

}  // namespace
