// Screen DCs: GetDC, GetWindowDC, ReleaseDC and WindowFromDC. A window's DC draws on the screen for now.
#include "platform/gdi/display_dc.h"
#include "platform/user/draw.h"

HDC GetDC(HWND hWnd) { return gdi::create_display_dc(hWnd); }

HDC GetWindowDC(HWND hWnd) { return gdi::create_display_dc(hWnd); }

int ReleaseDC(HWND, HDC hDC) { return gdi::release_display_dc(hDC) ? 1 : 0; }

HWND WindowFromDC(HDC hDC) { return gdi::display_dc_window(hDC); }
