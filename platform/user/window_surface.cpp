// Where windows are shown: the headless surface by default, replaceable by a display host; and the
// system metrics that depend on the screen.
#include "platform/gdi/wingdi.h"
#include "platform/user/draw.h"
#include "platform/user/menu_api.h"
#include "platform/user/window_table.h"

namespace user {

namespace {

// Headless windows have no pixels: painting goes to a memory DC that is thrown away.
class HeadlessSurface final : public WindowSurface {
 public:
  HDC paint_dc(HWND) override { return CreateCompatibleDC(nullptr); }
  void release_paint_dc(HWND, HDC dc) override { DeleteDC(dc); }
  void window_changed(HWND) override {}
  void window_destroyed(HWND) override {}
};

WindowSurface*& installed() {
  static WindowSurface* surface = nullptr;
  return surface;
}

}  // namespace

WindowSurface& window_surface() {
  static HeadlessSurface headless;
  WindowSurface* s = installed();
  return s != nullptr ? *s : headless;
}

WindowSurface* set_window_surface(WindowSurface* surface) {
  WindowSurface* old = installed();
  installed() = surface;
  return old;
}

}  // namespace user

int GetSystemMetrics(int nIndex) {
  switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      HDC screen = GetDC(nullptr);
      const int v = GetDeviceCaps(screen, nIndex == SM_CXSCREEN ? HORZRES : VERTRES);
      ReleaseDC(nullptr, screen);
      return v;
    }
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return 16;
    case SM_CYCAPTION:
    case SM_CYMENU:
      return 19;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
      return 13;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    default:
      return 0;
  }
}
