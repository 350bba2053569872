// Installing and removing a display host's hooks.
#include "platform/host/display.h"

#include <cstdlib>
#include <string_view>

namespace host {

namespace {
// A static inside a function is initialised on first use, so the flag is ready whenever it is
// asked for.
bool& surface_installed() {
  static bool installed = false;
  return installed;
}
}  // namespace

DisplayHooks install_display(DisplayHooks hooks) {
  DisplayHooks previous;
  previous.surface = user::set_window_surface(hooks.surface);
  previous.message_boxes = user::set_message_box_presenter(std::move(hooks.message_boxes));
  previous.shell = set_shell_opener(std::move(hooks.shell));
  // The surface is a plain pointer, still readable after the moves above. Installing the returned
  // hooks restores this flag too.
  surface_installed() = hooks.surface != nullptr;
  return previous;
}

bool headless() { return !surface_installed(); }

HostKind wanted_host() {
  const auto set = [](const char* name) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return v != nullptr && *v != '\0';
  };
  // Unrecognised values fall through to the display variables.
  if (const char* forced = std::getenv("PRN_HOST"); forced != nullptr) {
    const std::string_view f(forced);
    if (f == "headless") return HostKind::headless;
    if (f == "display") return HostKind::display;
  }
  return set("DISPLAY") || set("WAYLAND_DISPLAY") ? HostKind::display : HostKind::headless;
}

}  // namespace host
