// A message to a window that is already gone must not end a program on the display, and every other
// X error still reaches whoever handled errors before the host.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/sdl/sdl_host.h"
#include "tests/platform/host/display_fixture.h"

// Last: the X11 headers define None and Status as macros.
// clang-format off
#include <X11/Xlib.h>
// clang-format on

namespace {

// X11/Xproto.h's request code, which cannot be included beside the platform's BOOL.
constexpr int kMapWindowRequest = 8;

std::vector<int> g_requests_seen;

int record(Display*, XErrorEvent* error) {
  g_requests_seen.push_back(error->request_code);
  return 0;
}

TEST(X11Errors, AMessageToAVanishedWindowIsDroppedAndOtherErrorsGoOn) {
  static host_test::XServer server;
  if (!server.running()) GTEST_SKIP() << "no X server: " << server.why_not();
  setenv("DISPLAY", server.display().c_str(), 1);
  XErrorHandler outer = XSetErrorHandler(record);
  std::string error;
  auto host = host::SdlHost::open(error);
  ASSERT_NE(host, nullptr) << error;
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");

  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  const Window gone = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 4, 4, 0, 0, 0);
  XDestroyWindow(d, gone);
  XEvent wake{};
  wake.xclient.type = ClientMessage;
  wake.xclient.window = gone;
  wake.xclient.format = 32;
  XSendEvent(d, gone, False, NoEventMask, &wake);
  XSync(d, False);
  EXPECT_TRUE(g_requests_seen.empty());

  // Anything else about that window is a real error and is passed on, once.
  XMapWindow(d, gone);
  XSync(d, False);
  EXPECT_EQ(g_requests_seen, std::vector<int>{kMapWindowRequest});

  XCloseDisplay(d);
  host.reset();
  XSetErrorHandler(outer);
}

}  // namespace
