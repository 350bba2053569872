// The window manager's private state: every window with its class, styles, geometry and procedure.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/user/window_api.h"

namespace user {

struct Window {
  HWND handle = nullptr;
  std::u16string class_name;
  std::u16string text;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD ex_style = 0;
  HWND parent = nullptr;  // child windows only
  HWND owner = nullptr;   // top-level windows only
  RECT rect{};            // relative to the parent's client area, or to the screen when top-level
  LONG id = 0;
  LONG_PTR user_data = 0;
  HINSTANCE instance = nullptr;
  HMENU menu = nullptr;        // the menu bar, top-level windows only
  std::vector<HWND> children;  // z-order: first is topmost
  bool needs_paint = false;
  bool destroying = false;
};

/// The table of live windows. Handles are never reused within a run, so a stale handle stays invalid.
class WindowTable {
 public:
  static WindowTable& instance();

  Window* find(HWND hwnd);
  Window& add(std::unique_ptr<Window> window);
  void remove(HWND hwnd);
  HWND next_handle();
  std::size_t size() const { return m_windows.size(); }
  /// Top-level windows in z-order (first is topmost).
  std::vector<HWND>& top_level() { return m_top_level; }
  /// Every live window in creation order.
  std::vector<HWND> all() const;

 private:
  std::map<HWND, std::unique_ptr<Window>> m_windows;
  std::vector<HWND> m_top_level;
  std::uintptr_t m_next = 0x1000;
};

/// Frame thickness on each side and the caption height that the styles give.
RECT nonclient_insets(DWORD style, DWORD ex_style);
/// The insets of a window as it is: those of its styles, and its menu bar's height below the caption.
RECT window_insets(const Window& w);

/// The surface installed by a display host, or the headless one.
WindowSurface& window_surface();

/// Drops the queued messages of one window (it is being destroyed).
void drop_queued_messages(HWND hwnd);

}  // namespace user
