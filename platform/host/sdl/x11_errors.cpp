// Kept apart from the rest of the host: the X11 headers define names (None, Status, Window) that
// collide with the platform's.
#include "platform/host/sdl/x11_errors.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstring>

namespace host {

namespace {

XErrorHandler g_before = nullptr;

int on_x_error(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return g_before != nullptr ? g_before(display, error) : 0;
}

}  // namespace

void tolerate_messages_to_vanished_windows() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
  XErrorHandler before = XSetErrorHandler(on_x_error);
  // Opened again after a close, SDL has put its own handler back in front of ours: chain to that one,
  // never to ourselves.
  if (before != on_x_error) g_before = before;
}

}  // namespace host
