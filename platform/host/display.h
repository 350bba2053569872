// The seam for a display host: the three things it replaces to put the headless window system on a
// screen, installed together.
#pragma once

#include "platform/host/shellapi.h"
#include "platform/user/winuser.h"

namespace host {

/// What a display host plugs in. An empty member keeps the headless behaviour for that part.
struct DisplayHooks {
  user::WindowSurface* surface = nullptr;   // window pixels, paint DCs, waiting for input
  user::MessageBoxPresenter message_boxes;  // modal message boxes on the screen
  ShellOpener shell;                        // opening addresses (desktop_shell_opener)
};

/// Installs the hooks; returns the ones they replace, so that a host (or a test) can put them back.
/// The caller keeps ownership of the surface.
DisplayHooks install_display(DisplayHooks hooks);

/// True while no window surface is installed.
bool headless();

enum class HostKind { headless, display };

/// The host the environment asks for: PRN_HOST=headless or PRN_HOST=display forces one; otherwise a
/// display when DISPLAY or WAYLAND_DISPLAY is set, else headless.
HostKind wanted_host();

}  // namespace host
