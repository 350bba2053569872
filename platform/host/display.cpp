// Installing and removing a display host's hooks.
#include "platform/host/display.h"

namespace host {

namespace {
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
  surface_installed() = hooks.surface != nullptr;
  return previous;
}

bool headless() { return !surface_installed(); }

}  // namespace host
