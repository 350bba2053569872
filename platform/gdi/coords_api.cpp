// The boundary for coordinate mapping: window and viewport origins (MM_TEXT only).
#include <utility>

#include "platform/gdi/call_trace.h"

using namespace gdi;

namespace {

// The member pointer selects the window or the viewport origin, so the four setters share one body
// and differ in the recorded name and in `offset`.
BOOL set_origin(HDC hdc, const char* op, POINT DcState::*which, int x, int y, bool offset, LPPOINT previous) {
  return traced(hdc, op, {arg(hdc), x, y}, FALSE, [&](Dc& dc) {
    POINT& origin = dc.state.*which;
    // The old value must be handed out before the assignment below. Offsetting (5, 5) by (3, -2)
    // stores (8, 3) and reports (5, 5).
    if (previous) *previous = origin;
    origin = offset ? POINT{origin.x + x, origin.y + y} : POINT{x, y};
    return TRUE;
  });
}

BOOL get_origin(HDC hdc, const char* op, POINT DcState::*which, LPPOINT out) {
  return traced(hdc, op, {arg(hdc)}, FALSE, [&](Dc& dc) {
    if (!out) return FALSE;
    *out = dc.state.*which;
    return TRUE;
  });
}

}  // namespace

int SetMapMode(HDC hdc, int mode) {
  return traced(hdc, "SetMapMode", {arg(hdc), mode}, 0, [&](Dc& dc) {
    // Other modes would need scaling, which to_device and to_logical do not do. They return 0 and
    // leave the state alone.
    if (mode != MM_TEXT) return 0;
    return std::exchange(dc.state.map_mode, mode);
  });
}

int GetMapMode(HDC hdc) {
  return traced(hdc, "GetMapMode", {arg(hdc)}, 0, [](Dc& dc) { return dc.state.map_mode; });
}

// The window origin is subtracted in mapping: after setting (10, 0), logical x 10 lands on device
// x 0 if the viewport origin is zero.
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return set_origin(hdc, "SetWindowOrgEx", &DcState::window_org, x, y, false, lppt);
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppt) {
  return get_origin(hdc, "GetWindowOrgEx", &DcState::window_org, lppt);
}

BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return set_origin(hdc, "OffsetWindowOrgEx", &DcState::window_org, x, y, true, lppt);
}

// The viewport origin is added in mapping: after setting (10, 0), logical x 0 lands on device x 10
// if the window origin is zero.
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return set_origin(hdc, "SetViewportOrgEx", &DcState::viewport_org, x, y, false, lppt);
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppt) {
  return get_origin(hdc, "GetViewportOrgEx", &DcState::viewport_org, lppt);
}

BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return set_origin(hdc, "OffsetViewportOrgEx", &DcState::viewport_org, x, y, true, lppt);
}

BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c) {
  return traced(hdc, "LPtoDP", {arg(hdc), c}, FALSE, [&](Dc& dc) {
    // A null array fails even for a count of 0; a valid pointer with a count of 0 succeeds and
    // changes nothing.
    if (!lppt || c < 0) return FALSE;
    // Points are converted in place and clamped to the coordinate limit, so DPtoLP restores them
    // only if no clamping took place.
    for (int i = 0; i < c; ++i) lppt[i] = dc.to_device(lppt[i].x, lppt[i].y);
    return TRUE;
  });
}

BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c) {
  return traced(hdc, "DPtoLP", {arg(hdc), c}, FALSE, [&](Dc& dc) {
    if (!lppt || c < 0) return FALSE;
    for (int i = 0; i < c; ++i) lppt[i] = dc.to_logical(lppt[i].x, lppt[i].y);
    return TRUE;
  });
}
