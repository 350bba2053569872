// FillRect, FrameRect, InvertRect and DrawFocusRect.
#include <cstdint>

#include "platform/gdi/call_trace.h"
#include "platform/user/draw.h"
#include "platform/user/sys_color.h"

namespace {

/// A brush handle, or a system colour given as (COLOR_x + 1) in its place.
HBRUSH real_brush(HBRUSH hbr) {
  const auto value = reinterpret_cast<std::uintptr_t>(hbr);
  if (value > 0 && value <= COLOR_GRADIENTINACTIVECAPTION + 1)
    return GetSysColorBrush(static_cast<int>(value) - 1);
  return hbr;
}

/// Fills a logical rectangle with a brush through a region, so that every DC kind handles it.
BOOL fill_with(HDC hdc, const RECT& r, HBRUSH brush) {
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  HRGN rgn = CreateRectRgn(r.left, r.top, r.right, r.bottom);
  const BOOL ok = FillRgn(hdc, rgn, brush);
  DeleteObject(rgn);
  return ok;
}

int frame_rect(HDC hDC, const RECT* lprc, HBRUSH hbr);
BOOL focus_rect(HDC hDC, const RECT* lprc);

}  // namespace

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  return gdi::traced(hDC, "FillRect", {gdi::arg(hDC), gdi::arg(lprc), gdi::arg(hbr)}, 0, [&](gdi::Dc&) {
    if (!lprc) return 0;
    HBRUSH brush = real_brush(hbr);
    if (!brush) return 0;
    return fill_with(hDC, *lprc, brush) ? 1 : 0;
  });
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  return gdi::traced(hDC, "FrameRect", {gdi::arg(hDC), gdi::arg(lprc), gdi::arg(hbr)}, 0,
                     [&](gdi::Dc&) { return frame_rect(hDC, lprc, hbr); });
}

BOOL InvertRect(HDC hDC, const RECT* lprc) {
  return gdi::traced(hDC, "InvertRect", {gdi::arg(hDC), gdi::arg(lprc)}, FALSE, [&](gdi::Dc&) -> BOOL {
    if (!lprc) return FALSE;
    return PatBlt(hDC, lprc->left, lprc->top, lprc->right - lprc->left, lprc->bottom - lprc->top, DSTINVERT);
  });
}

BOOL DrawFocusRect(HDC hDC, const RECT* lprc) {
  return gdi::traced(hDC, "DrawFocusRect", {gdi::arg(hDC), gdi::arg(lprc)}, FALSE,
                     [&](gdi::Dc&) { return focus_rect(hDC, lprc); });
}

namespace {

int frame_rect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  if (!lprc) return 0;
  HBRUSH brush = real_brush(hbr);
  if (!brush) return 0;
  const RECT r = *lprc;
  if (r.right <= r.left || r.bottom <= r.top) return 1;
  fill_with(hDC, RECT{r.left, r.top, r.right, r.top + 1}, brush);
  fill_with(hDC, RECT{r.left, r.bottom - 1, r.right, r.bottom}, brush);
  fill_with(hDC, RECT{r.left, r.top, r.left + 1, r.bottom}, brush);
  fill_with(hDC, RECT{r.right - 1, r.top, r.right, r.bottom}, brush);
  return 1;
}

BOOL focus_rect(HDC hDC, const RECT* lprc) {
  if (!lprc) return FALSE;
  // A dotted frame: every other pixel of the frame is inverted, the top-left corner first, so that a
  // second call restores what was there.
  const RECT r = *lprc;
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  auto dot = [&](int x, int y) {
    if (((x - r.left) + (y - r.top)) % 2 == 0) PatBlt(hDC, x, y, 1, 1, DSTINVERT);
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    if (r.right - 1 > r.left) dot(r.right - 1, y);
  }
  return TRUE;
}

}  // namespace
