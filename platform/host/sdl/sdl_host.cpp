// Opening and closing the SDL display host, and choosing the host a program runs on.
#include "platform/host/sdl/sdl_host.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>

#include "platform/gdi/gdi_testing.h"
#include "platform/host/sdl/sdl_surface.h"
#include "platform/host/sdl/x11_errors.h"
#include "platform/kernel/unicode.h"
#include "platform/vcl/dialogs.h"

namespace host {

namespace {

// On a display a message box is a modal form; its text also goes to stderr, so that a log (or a test
// watching the program) sees what the user was told.
int screen_message_box(const user::MessageBoxRecord& box) {
  std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
  return MessageBoxForm(box.owner, kernel::to_utf16(box.text), kernel::to_utf16(box.caption), box.type);
}

}  // namespace

SdlHost::SdlHost() = default;

std::unique_ptr<SdlHost> SdlHost::open(std::string& error) {
  // Frames go to the display as plain images (no GL), and Ctrl+C or a kill ends the program as any
  // other's, instead of becoming an event that a message loop might never look at.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A second press makes a double click only near the first, as the platform's 4-pixel square asks;
  // SDL's own radius of 32 pixels would turn a quick press elsewhere (the start of a drag just after a
  // double click) into one.
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  tolerate_messages_to_vanished_windows();
  std::unique_ptr<SdlHost> host(new SdlHost());
  host->m_surface = std::make_unique<SdlSurface>();
  // Forms centre themselves on the screen the display reports.
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
    gdi::testing::set_screen(mode.w, mode.h, 32);
  }
  DisplayHooks hooks;
  hooks.surface = host->m_surface.get();
  hooks.message_boxes = screen_message_box;
  hooks.shell = desktop_shell_opener();
  host->m_previous = install_display(std::move(hooks));
  return host;
}

SdlHost::~SdlHost() {
  install_display(std::move(m_previous));
  m_surface.reset();
  gdi::testing::reset_screen();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Window* SdlHost::display_window(HWND hwnd) const { return m_surface->display_window(hwnd); }

unsigned long SdlHost::x11_window(HWND hwnd) const {
  SDL_Window* w = display_window(hwnd);
  if (w == nullptr) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(w, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return 0;
  return static_cast<unsigned long>(info.info.x11.window);
}

std::vector<std::uint32_t> SdlHost::presented_frame(HWND hwnd, int& width, int& height) const {
  return m_surface->presented_frame(hwnd, width, height);
}

bool start_wanted_host(std::string& error) {
  if (wanted_host() == HostKind::headless) return false;
  // The host stays for the rest of the program: the windows it shows live until the process ends.
  static SdlHost* running = nullptr;
  if (running == nullptr) running = SdlHost::open(error).release();
  return running != nullptr;
}

}  // namespace host

// Under LeakSanitizer: the D-Bus connection that SDL's video start-up opens keeps a buffer for the rest
// of the process, which is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
