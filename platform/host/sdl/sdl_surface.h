// The window surface of the SDL display host: frames for top-level windows and the display's events.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/user/winuser.h"

namespace host {

/// Shows each visible top-level window in a display window whose pixels come from a 32-bit DIB
/// section that the library paints through BeginPaint; turns the display's events into messages.
class SdlSurface final : public user::WindowSurface {
 public:
  SdlSurface() = default;
  ~SdlSurface() override;
  SdlSurface(const SdlSurface&) = delete;
  SdlSurface& operator=(const SdlSurface&) = delete;

  HDC paint_dc(HWND hwnd) override;
  void release_paint_dc(HWND hwnd, HDC dc) override;
  void window_changed(HWND hwnd) override;
  void window_destroyed(HWND hwnd) override;
  bool wait_for_messages() override;
  bool wait_for_messages_until(int timeout_ms) override;
  void poll_messages() override;
  void cursor_changed(HCURSOR cursor) override;

  SDL_Window* display_window(HWND root) const;
  /// The pixels of the display window's surface as last presented, as 0x00RRGGBB.
  std::vector<std::uint32_t> presented_frame(HWND root, int& width, int& height) const;

 private:
  struct Frame {
    SDL_Window* window = nullptr;
    HBITMAP dib = nullptr;
    std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    bool dirty = false;
    std::string title;
    POINT placed{};    // the client area's screen position last given to the display
    int menu_bar = 0;  // the height of the menu bar the frame shows above the client area
  };
  struct Lease {
    HWND root = nullptr;
    HGDIOBJ old = nullptr;
  };

  void sync();
  void make_frame(HWND root, Frame& f);
  void drop_frame(Frame& f);
  void present(Frame& f);
  void present_all();
  void handle(const SDL_Event& e);
  void handle_waiting_events();
  void handle_window_event(HWND root, Frame& f, const SDL_WindowEvent& e);
  void handle_mouse(HWND root, UINT msg, int x, int y, int clicks, WPARAM keys);
  void handle_key(HWND root, const SDL_KeyboardEvent& e);
  void handle_text(HWND root, const char* text);
  HWND root_for(std::uint32_t window_id) const;

  std::map<HWND, Frame> m_frames;
  std::set<HWND> m_known;
  std::map<HDC, Lease> m_leases;
  std::set<HDC> m_scratch;
  std::map<SDL_SystemCursor, SDL_Cursor*> m_cursors;
  bool m_syncing = false;
};

}  // namespace host
