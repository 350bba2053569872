// Windows and messages: window handles, classes, styles, geometry, the message queue and key names.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/kernel/wintypes.h"

// ---------------------------------------------------------------------------------------------
// Messages.

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_PRINT = 0x0317;
constexpr UINT WM_PRINTCLIENT = 0x0318;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// WM_PRINT / WM_PRINTCLIENT flags in LPARAM.
constexpr LPARAM PRF_CHECKVISIBLE = 0x0001;
constexpr LPARAM PRF_NONCLIENT = 0x0002;
constexpr LPARAM PRF_CLIENT = 0x0004;
constexpr LPARAM PRF_ERASEBKGND = 0x0008;
constexpr LPARAM PRF_CHILDREN = 0x0010;
constexpr LPARAM PRF_OWNED = 0x0020;

// Button messages and states.
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_CLICK = 0x00F5;
constexpr WPARAM BST_UNCHECKED = 0;
constexpr WPARAM BST_CHECKED = 1;
constexpr WORD BN_CLICKED = 0;

// WM_SIZE kinds.
constexpr WPARAM SIZE_RESTORED = 0;

// Mouse key states in WPARAM of the mouse messages; the wheel's step.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr int WHEEL_DELTA = 120;

// WM_HSCROLL / WM_VSCROLL requests in the low word of WPARAM (the thumb's position in the high word).
constexpr WORD SB_LINEUP = 0;
constexpr WORD SB_LINELEFT = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_LINERIGHT = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGELEFT = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_PAGERIGHT = 3;
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_LEFT = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_RIGHT = 7;
constexpr WORD SB_ENDSCROLL = 8;

// ---------------------------------------------------------------------------------------------
// Window styles.

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;  // WS_BORDER | WS_DLGFRAME
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

// Button styles.
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;

// ---------------------------------------------------------------------------------------------
// Window procedures and classes.

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

/// Class style: the class's windows get WM_LBUTTONDBLCLK for a second click in quick succession (others
/// get a second WM_LBUTTONDOWN).
constexpr UINT CS_DBLCLKS = 0x0008;

struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};

/// What WM_NCCREATE and WM_CREATE carry in LPARAM.
struct CREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};

/// Registers a window class by name; returns a non-zero atom, 0 when the name is taken or invalid.
ATOM RegisterClassW(const WNDCLASSW* lpWndClass);
BOOL UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance);
/// Whether a class of that name is registered; fills *lpWndClass when it is.
BOOL GetClassInfoW(HINSTANCE hInstance, LPCWSTR lpClassName, WNDCLASSW* lpWndClass);

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

/// Creates a window. A class that was never registered still gets a window (the window manager keeps
/// its name) whose procedure is DefWindowProcW, as the system's own control classes do headless.
/// x, y are relative to the parent's client area for child windows, to the screen otherwise.
/// Sends WM_NCCREATE (a FALSE result destroys the window and returns nullptr), then WM_CREATE (-1 does
/// the same). nullptr also for a parent that is not a window.
HWND CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X, int Y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                     LPVOID lpParam);
/// Destroys the window, its owned windows and its children (children after the parent has had
/// WM_DESTROY), drops their queued messages. FALSE for a handle that is not a window.
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
/// True when hWnd is a descendant of hWndParent through child windows.
BOOL IsChild(HWND hWndParent, HWND hWnd);
/// The parent of a child window, the owner of a top-level one.
HWND GetParent(HWND hWnd);
/// Makes the window a child of hWndNewParent (nullptr: top-level); returns the previous parent.
HWND SetParent(HWND hWndChild, HWND hWndNewParent);

constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
HWND GetWindow(HWND hWnd, UINT uCmd);
HWND GetDesktopWindow();

/// The next child of hWndParent after hWndChildAfter (nullptr: the first) whose class and title match;
/// a nullptr class or title matches any. hWndParent nullptr searches the top-level windows.
HWND FindWindowExW(HWND hWndParent, HWND hWndChildAfter, LPCWSTR lpszClass, LPCWSTR lpszWindow);
HWND FindWindowExA(HWND hWndParent, HWND hWndChildAfter, LPCSTR lpszClass, LPCSTR lpszWindow);
int GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount);
int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount);

// State.
/// Returns whether the window was disabled before. Sends WM_ENABLE when the state changes.
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWNA = 8;
/// Returns whether the window was visible before. Sends WM_SHOWWINDOW when the state changes.
BOOL ShowWindow(HWND hWnd, int nCmdShow);
/// True when the window and all its ancestors have WS_VISIBLE.
BOOL IsWindowVisible(HWND hWnd);

// Text.
BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString);
int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount);
int GetWindowTextLengthW(HWND hWnd);

// Geometry.
#define HWND_TOP (reinterpret_cast<HWND>(0))
#define HWND_BOTTOM (reinterpret_cast<HWND>(1))
#define HWND_TOPMOST (reinterpret_cast<HWND>(-1))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(-2))
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

/// Moves and sizes a window (position relative to the parent's client area for child windows).
/// Sends WM_MOVE and WM_SIZE when they change.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
/// The window's outer rectangle in screen coordinates.
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
/// The client area: (0, 0, width, height) inside the frame, border and client edge.
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
/// Converts points from one window's client coordinates to another's (nullptr: the screen); returns the
/// horizontal offset in the low word and the vertical one in the high word.
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
/// Grows a client rectangle to the window rectangle that the styles give.
BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
/// Classic metrics; the screen size comes from the screen device.
int GetSystemMetrics(int nIndex);

// Window longs.
constexpr int GWL_WNDPROC = -4;
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_HWNDPARENT = -8;
constexpr int GWL_ID = -12;
constexpr int GWLP_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;
constexpr int GWLP_USERDATA = -21;
/// Style, extended style, id and user data as 32-bit values; 0 for anything else.
LONG GetWindowLongW(HWND hWnd, int nIndex);
LONG SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong);
/// As GetWindowLongW, plus the window procedure, the instance and the parent at full pointer width.
LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex);
LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong);

// ---------------------------------------------------------------------------------------------
// The message queue. There is one queue: everything runs on the user-interface thread.

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
using LPMSG = MSG*;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

/// Queues a message. hWnd nullptr posts a thread message. FALSE for a handle that is not a window.
BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int nExitCode);
/// Looks for the oldest queued message that passes the filters: hWnd nullptr takes any message,
/// (HWND)-1 only thread messages, any other window its own messages and those of its child windows;
/// wMsgFilterMin = wMsgFilterMax = 0 takes every number. When no posted message passes, a visible
/// window that needs painting (InvalidateRect, ShowWindow) answers WM_PAINT; that one stays until the
/// window is validated. Messages that do not pass stay queued in order.
BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
/// As PeekMessageW with PM_REMOVE, waiting (WaitMessage) while nothing passes. When nothing can come any
/// more (always, headless) it answers WM_QUIT (FALSE), so that a loop cannot hang.
BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
/// Waits until a message arrives from outside the program (input, a display host's events). Headless
/// nothing ever arrives: returns FALSE at once, and a message loop should end.
BOOL WaitMessage();

/// Called for a timer's WM_TIMER instead of the window procedure when SetTimer was given one.
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
/// Starts, or restarts with a new period, timer nIDEvent of hWnd: WM_TIMER with the id in WPARAM comes
/// every uElapse milliseconds (10 at least) when nothing else waits in the queue, as the platform's
/// timer messages have the lowest priority; a timer that fell behind fires once. Without a window the
/// id is chosen and returned, and the messages have no window. Returns 0 for a window that does not
/// exist. A destroyed window's timers end with it.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);
BOOL TranslateMessage(const MSG* lpMsg);
/// Calls the procedure of the message's window; 0 for a thread message or a window that is gone.
LRESULT DispatchMessageW(const MSG* lpMsg);
/// Calls the window's procedure at once, bypassing the queue; 0 for a handle that is not a window.
LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
/// The default handling: WM_SETTEXT/WM_GETTEXT/WM_GETTEXTLENGTH on the window's text, WM_PAINT validates,
/// WM_CLOSE destroys the window, WM_NCCREATE answers TRUE; everything else 0.
LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// Painting.
struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
/// Marks the window as needing paint (the rectangle is not tracked: the whole client area is).
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
/// Sends WM_PAINT at once when the window needs paint.
BOOL UpdateWindow(HWND hWnd);
/// A DC for the window's client area from the window surface provider (headless: a memory DC that
/// keeps nothing); validates the window. EndPaint releases the DC.
HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);

// Cursors: the shape a window sets while the mouse moves over it (WM_MOUSEMOVE).
#define IDC_ARROW (reinterpret_cast<LPCWSTR>(32512))
#define IDC_IBEAM (reinterpret_cast<LPCWSTR>(32513))
#define IDC_WAIT (reinterpret_cast<LPCWSTR>(32514))
#define IDC_CROSS (reinterpret_cast<LPCWSTR>(32515))
#define IDC_HAND (reinterpret_cast<LPCWSTR>(32649))
/// One of the system's cursors (only those above; nullptr for any other name).
HCURSOR LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName);
/// Makes the cursor the one shown; returns the previous one.
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();

// Mouse capture: while a window holds it, the mouse messages go to it wherever the mouse is.
HWND SetCapture(HWND hWnd);
HWND GetCapture();
BOOL ReleaseCapture();

// Focus and activation (no input devices headless: these only keep the state).
HWND SetFocus(HWND hWnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hWnd);

// ---------------------------------------------------------------------------------------------
// Keys.

constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_CLEAR = 0x0C;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_SNAPSHOT = 0x2C;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_LWIN = 0x5B;
constexpr UINT VK_RWIN = 0x5C;
constexpr UINT VK_APPS = 0x5D;
constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_NUMPAD9 = 0x69;
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SEPARATOR = 0x6C;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F10 = 0x79;
constexpr UINT VK_F12 = 0x7B;
constexpr UINT VK_F13 = 0x7C;
constexpr UINT VK_F24 = 0x87;
constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_SCROLL = 0x91;
constexpr UINT VK_LSHIFT = 0xA0;
constexpr UINT VK_RSHIFT = 0xA1;
constexpr UINT VK_LCONTROL = 0xA2;
constexpr UINT VK_RCONTROL = 0xA3;
constexpr UINT VK_LMENU = 0xA4;
constexpr UINT VK_RMENU = 0xA5;
constexpr UINT VK_OEM_1 = 0xBA;
constexpr UINT VK_OEM_PLUS = 0xBB;
constexpr UINT VK_OEM_COMMA = 0xBC;
constexpr UINT VK_OEM_MINUS = 0xBD;
constexpr UINT VK_OEM_PERIOD = 0xBE;
constexpr UINT VK_OEM_2 = 0xBF;
constexpr UINT VK_OEM_3 = 0xC0;
constexpr UINT VK_OEM_4 = 0xDB;
constexpr UINT VK_OEM_5 = 0xDC;
constexpr UINT VK_OEM_6 = 0xDD;
constexpr UINT VK_OEM_7 = 0xDE;

/// The state of a key as of the last keyboard message taken from the queue: bit 15 set while it is down.
SHORT GetKeyState(int nVirtKey);

constexpr UINT MAPVK_VK_TO_VSC = 0;
constexpr UINT MAPVK_VSC_TO_VK = 1;
constexpr UINT MAPVK_VK_TO_CHAR = 2;
/// Translations for the US keyboard layout; 0 where there is none.
UINT MapVirtualKeyW(UINT uCode, UINT uMapType);
/// The key's name on the US layout from the scan code in bits 16-23 (bit 24: extended key). Copies at
/// most nSize - 1 characters and a terminating zero; returns the length copied, 0 for an unknown key.
int GetKeyNameTextW(LONG lParam, LPWSTR lpString, int cchSize);

// ---------------------------------------------------------------------------------------------

namespace user {

/// Where windows become visible. The default (headless) keeps nothing: BeginPaint gets a memory DC and
/// the notifications do nothing. A display host installs its own to put windows on a screen.
class WindowSurface {
 public:
  virtual ~WindowSurface() = default;
  /// A DC on the window's client area, released with release_paint_dc.
  virtual HDC paint_dc(HWND hwnd) = 0;
  virtual void release_paint_dc(HWND hwnd, HDC dc) = 0;
  /// A window was created, destroyed, moved, shown or hidden, retitled, or asked for paint.
  virtual void window_changed(HWND hwnd) = 0;
  virtual void window_destroyed(HWND hwnd) = 0;
  /// Blocks until the surface has posted something (input, a close request); false when nothing can
  /// come, as headless.
  virtual bool wait_for_messages() { return false; }
  /// As wait_for_messages, but gives up after timeout_ms milliseconds (true then: a timer is due). A
  /// surface that cannot time out waits as wait_for_messages does.
  virtual bool wait_for_messages_until(int timeout_ms) {
    (void)timeout_ms;
    return wait_for_messages();
  }
  /// Posts what has arrived from outside (input, window-manager requests) without waiting, and shows what
  /// was painted since the last call. PeekMessageW calls it before it looks at the queue.
  virtual void poll_messages() {}
  /// The cursor shown over the windows changed (SetCursor).
  virtual void cursor_changed(HCURSOR) {}
};

/// Installs a surface (nullptr: back to headless); returns the previous one. The caller keeps ownership.
WindowSurface* set_window_surface(WindowSurface* surface);

/// The WM_TIMER of a due timer passing the filters (the timer starts its next period when `remove`);
/// false when none is due.
bool take_due_timer(MSG* msg, HWND filter, UINT min, UINT max, bool remove);
/// Milliseconds until the next timer is due (0: one is due), -1 without timers.
int next_timer_due_ms();

namespace testing {

/// Moves the timers' clock forward, so that a test makes timers due without waiting.
void advance_clock(unsigned milliseconds);
/// Timers not yet killed.
std::size_t live_timers();
/// Windows not yet destroyed.
std::size_t live_windows();
/// Messages waiting in the queue.
std::size_t queued_messages();
/// Drops every queued message (tests start from an empty queue).
void clear_message_queue();
/// While set, CreateWindowExW fails (returns null) for windows of this class, as when the system is out
/// of window resources; an empty name refuses none.
void refuse_window_class(std::u16string class_name);

}  // namespace testing

}  // namespace user
