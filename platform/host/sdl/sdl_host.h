// The display host on SDL2: every visible top-level window becomes a window of the machine's display,
// its client area a 32-bit DIB section that the library paints, and the display's input becomes window
// messages in the one queue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/display.h"

struct SDL_Window;

namespace host {

class SdlSurface;

/// The running SDL display host. While it lives, windows show on the display, message boxes and the
/// print dialog are modal windows, and addresses open with xdg-open; destroying it puts the hooks that
/// were installed before back.
class SdlHost {
 public:
  /// Opens the display; nullptr with a reason in `error` when SDL cannot (no display, no video driver).
  static std::unique_ptr<SdlHost> open(std::string& error);
  ~SdlHost();
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  /// The display's window that shows a top-level window, or nullptr while it is not shown.
  SDL_Window* display_window(HWND hwnd) const;
  /// The X11 window id of a shown top-level window (0 when not shown or not on X11).
  unsigned long x11_window(HWND hwnd) const;
  /// A copy of the last frame shown for a top-level window's client area: 32-bit rows, top-down, as
  /// 0x00RRGGBB values; empty when the window is not shown.
  std::vector<std::uint32_t> presented_frame(HWND hwnd, int& width, int& height) const;

 private:
  SdlHost();
  std::unique_ptr<SdlSurface> m_surface;
  DisplayHooks m_previous;
};

/// Starts the host the environment asks for (see wanted_host). True with a display host running (kept
/// until the program ends), false when the program runs headless; `error` says why a wanted display
/// could not be opened.
bool start_wanted_host(std::string& error);

}  // namespace host
