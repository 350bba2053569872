// Display DCs for the window layer: the screen, or a window drawn on it.
#pragma once

#include "platform/gdi/wingdi.h"

namespace gdi {

/// A new DC on the current screen, remembering the window it was made for (nullptr: the screen).
HDC create_display_dc(HWND window);
/// Frees a DC from create_display_dc; false for any other handle.
bool release_display_dc(HDC hdc);
/// The window a display DC was made for.
HWND display_dc_window(HDC hdc);

/// Counts a GdiFlush call.
void count_flush();

}  // namespace gdi
