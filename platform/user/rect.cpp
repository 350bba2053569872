// Rectangle arithmetic of USER: empty rectangles, intersections, unions, offsets.
#include <algorithm>

#include "platform/user/draw.h"

// Integer arithmetic on rectangles, with no window or DC involved. Right and bottom lie just
// outside the rectangle, so it is empty when right <= left or bottom <= top; IsRectEmpty holds
// that rule for the intersection and the union. Both work out their result before writing it, so
// `dst` may be one of the inputs.
BOOL SetRect(LPRECT r, int xLeft, int yTop, int xRight, int yBottom) {
  if (!r) return FALSE;
  *r = RECT{xLeft, yTop, xRight, yBottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT dst, const RECT* src) {
  if (!dst || !src) return FALSE;
  *dst = *src;
  return TRUE;
}

// Negative amounts shrink, and edges may cross: 0..10 with dx -6 becomes 6..4, which IsRectEmpty
// reports as empty.
BOOL InflateRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left -= dx;
  r->top -= dy;
  r->right += dx;
  r->bottom += dy;
  return TRUE;
}

BOOL OffsetRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}

BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top ? TRUE : FALSE; }

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst) return FALSE;
  if (!a || !b || IsRectEmpty(a) || IsRectEmpty(b)) {
    SetRectEmpty(dst);
    return FALSE;
  }
  const RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
               std::min(a->bottom, b->bottom)};
  // Rectangles that only touch end here: 0..10 and 10..20 meet as 10..10.
  if (IsRectEmpty(&r)) {
    SetRectEmpty(dst);
    return FALSE;
  }
  *dst = r;
  return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  const bool ea = IsRectEmpty(a);
  const bool eb = IsRectEmpty(b);
  // An empty rectangle adds nothing to a union, wherever its coordinates lie.
  if (ea && eb) {
    SetRectEmpty(dst);
    return FALSE;
  }
  if (ea) {
    *dst = *b;
    return TRUE;
  }
  if (eb) {
    *dst = *a;
    return TRUE;
  }
  *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
              std::max(a->bottom, b->bottom)};
  return TRUE;
}

// Compares edges only, so two empty rectangles at different places are unequal.
BOOL EqualRect(const RECT* a, const RECT* b) {
  if (!a || !b) return FALSE;
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom ? TRUE
                                                                                                  : FALSE;
}

BOOL PtInRect(const RECT* r, POINT pt) {
  if (!r) return FALSE;
  return pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom ? TRUE : FALSE;
}
