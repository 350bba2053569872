// DrawFrameControl: push buttons, check boxes, radio buttons, scroll arrows and caption buttons in the
// classic look, drawn with DrawEdge and the system colours.
#include <algorithm>
#include <cstdint>
#include <functional>

#include "platform/gdi/call_trace.h"
#include "platform/user/draw.h"
#include "platform/user/sys_color.h"

namespace {

void fill(HDC hdc, LONG l, LONG t, LONG r, LONG b, int color) {
  if (r <= l || b <= t) return;
  const RECT rc{l, t, r, b};
  FillRect(hdc, &rc, GetSysColorBrush(color));
}

/// The largest square centred in a rectangle.
RECT centred_square(const RECT& r) {
  const LONG side = std::min(r.right - r.left, r.bottom - r.top);
  const LONG left = r.left + (r.right - r.left - side) / 2;
  const LONG top = r.top + (r.bottom - r.top - side) / 2;
  return RECT{left, top, left + side, top + side};
}

UINT edge_style(UINT state) {
  UINT flags = 0;
  if (state & DFCS_FLAT) flags |= BF_FLAT;
  if (state & DFCS_MONO) flags |= BF_MONO;
  return flags;
}

/// The frame of a push button, scroll arrow or caption button; returns the face inside it.
RECT button_frame(HDC hdc, const RECT& r, UINT state) {
  RECT inside = r;
  const bool down = state & (DFCS_PUSHED | DFCS_CHECKED);
  const UINT flags = BF_RECT | BF_MIDDLE | BF_ADJUST | edge_style(state) | (down ? 0 : BF_SOFT);
  DrawEdge(hdc, &inside, down ? EDGE_SUNKEN : EDGE_RAISED, flags);
  return inside;
}

/// Paints a glyph given as rectangles relative to an origin: in the button text colour, or for an
/// inactive control embossed (a highlight copy one pixel down and right under a shadow copy). A pushed
/// control's glyph moves one pixel down and right.
using Glyph = std::function<void(const std::function<void(LONG, LONG, LONG, LONG)>&)>;

void paint_glyph(HDC hdc, POINT origin, UINT state, const Glyph& glyph) {
  if (state & DFCS_PUSHED) {
    ++origin.x;
    ++origin.y;
  }
  auto with = [&](POINT o, int color) {
    glyph([&](LONG l, LONG t, LONG r, LONG b) { fill(hdc, o.x + l, o.y + t, o.x + r, o.y + b, color); });
  };
  if (state & DFCS_INACTIVE) {
    with(POINT{origin.x + 1, origin.y + 1}, COLOR_3DHIGHLIGHT);
    with(origin, COLOR_3DSHADOW);
  } else {
    with(origin, COLOR_BTNTEXT);
  }
}

/// A check mark in a square of side n: a short stroke down to a knee a third of the way along, then a
/// long one up to the right, each three pixels thick (fewer in small boxes).
void check_mark(HDC hdc, const RECT& inside, int color) {
  const LONG n = std::min(inside.right - inside.left, inside.bottom - inside.top);
  if (n < 3) return;
  const LONG width = n - 2;
  const LONG thick = std::max<LONG>(1, std::min<LONG>(3, n / 3));
  const LONG knee = width / 3;
  const LONG drop = knee;
  const LONG rise = width - 1 - knee;
  // The mark spans from the top of its right end to the bottom of the knee's stroke.
  const LONG top_offset = std::max<LONG>(0, rise - drop);
  const LONG height = top_offset + drop + thick;
  const LONG y0 = inside.top + (n - height) / 2 + top_offset;
  const LONG x0 = inside.left + 1;
  for (LONG c = 0; c < width; ++c) {
    const LONG y = c <= knee ? y0 + c : y0 + knee - (c - knee);
    fill(hdc, x0 + c, y, x0 + c + 1, y + thick, color);
  }
}

BOOL check_box(HDC hdc, const RECT& r, UINT state) {
  RECT box = centred_square(r);
  DrawEdge(hdc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST | edge_style(state));
  const bool dim = state & (DFCS_PUSHED | DFCS_INACTIVE);
  fill(hdc, box.left, box.top, box.right, box.bottom, dim ? COLOR_3DFACE : COLOR_WINDOW);
  if (state & DFCS_CHECKED) {
    const bool grey = (state & DFCS_INACTIVE) || (state & 0xFF) == DFCS_BUTTON3STATE;
    check_mark(hdc, box, grey ? COLOR_3DSHADOW : COLOR_WINDOWTEXT);
  }
  return TRUE;
}

/// A radio button in a square of side s: two rings, each split between its top-left and bottom-right
/// halves like an edge, round a window-coloured disc that holds a dot when checked. Pixel centres in
/// doubled units: inside the circle of doubled diameter d when x^2 + y^2 <= d^2 / 4 * 4.
BOOL radio_button(HDC hdc, const RECT& r, UINT state) {
  const RECT box = centred_square(r);
  const LONG s = box.right - box.left;
  if (s <= 0) return TRUE;
  auto inside = [&](LONG x, LONG y, LONG diameter) {
    const std::int64_t X = 2 * x + 1 - s, Y = 2 * y + 1 - s;
    return X * X + Y * Y <= std::int64_t{diameter} * diameter;
  };
  const bool mask = (state & 0xFF) == DFCS_BUTTONRADIOMASK;
  const bool mono = state & DFCS_MONO;
  const bool flat = state & DFCS_FLAT;
  const bool dim = state & (DFCS_PUSHED | DFCS_INACTIVE);
  const LONG dot = std::max<LONG>(2, s * 2 / 5);
  for (LONG y = 0; y < s; ++y) {
    for (LONG x = 0; x < s; ++x) {
      if (!inside(x, y, s)) {
        if (mask) fill(hdc, box.left + x, box.top + y, box.left + x + 1, box.top + y + 1, COLOR_WINDOW);
        continue;
      }
      const bool top_left = 2 * x + 1 - s + 2 * y + 1 - s < 0;
      int color;
      if (mask) {
        color = COLOR_WINDOWTEXT;
      } else if (!inside(x, y, s - 2)) {
        color = mono ? COLOR_WINDOWFRAME
                     : (flat ? COLOR_3DSHADOW : (top_left ? COLOR_3DSHADOW : COLOR_3DHIGHLIGHT));
      } else if (!inside(x, y, s - 4)) {
        color = mono || flat ? (dim ? COLOR_3DFACE : COLOR_WINDOW)
                             : (top_left ? COLOR_3DDKSHADOW : COLOR_3DLIGHT);
      } else if ((state & DFCS_CHECKED) && inside(x, y, dot)) {
        color = (state & DFCS_INACTIVE) ? COLOR_3DSHADOW : COLOR_WINDOWTEXT;
      } else {
        color = dim ? COLOR_3DFACE : COLOR_WINDOW;
      }
      fill(hdc, box.left + x, box.top + y, box.left + x + 1, box.top + y + 1, color);
    }
  }
  return TRUE;
}

BOOL button(HDC hdc, LPRECT r, UINT state) {
  switch (state & 0xFF) {
    case DFCS_BUTTONCHECK:
    case DFCS_BUTTON3STATE:
      return check_box(hdc, *r, state);
    case DFCS_BUTTONRADIO:
    case DFCS_BUTTONRADIOIMAGE:
    case DFCS_BUTTONRADIOMASK:
      return radio_button(hdc, *r, state);
    case DFCS_BUTTONPUSH: {
      const RECT inside = button_frame(hdc, *r, state);
      if (state & DFCS_ADJUSTRECT) *r = inside;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

/// A solid triangle pointing up, down, left or right: `size` rows, the widest 2 * size - 1 pixels,
/// centred in the face.
BOOL scroll_arrow(HDC hdc, LPRECT r, UINT state) {
  const UINT kind = state & 0xFF;
  if (kind > DFCS_SCROLLRIGHT && kind != DFCS_SCROLLCOMBOBOX) return FALSE;
  const RECT face = button_frame(hdc, *r, state & ~DFCS_CHECKED);
  const LONG w = face.right - face.left, h = face.bottom - face.top;
  const LONG size = std::max<LONG>(1, (std::min(w, h) + 1) / 3);
  const bool vertical = kind == DFCS_SCROLLUP || kind == DFCS_SCROLLDOWN || kind == DFCS_SCROLLCOMBOBOX;
  const bool forward = kind == DFCS_SCROLLDOWN || kind == DFCS_SCROLLRIGHT || kind == DFCS_SCROLLCOMBOBOX;
  // The origin is the middle of the arrow's base line across, and its first row along.
  const POINT origin = vertical ? POINT{face.left + (w - 1) / 2, face.top + (h - size) / 2}
                                : POINT{face.left + (w - size) / 2, face.top + (h - 1) / 2};
  paint_glyph(hdc, origin, state, [&](const auto& ink) {
    for (LONG k = 0; k < size; ++k) {
      // Row k from the point: 2k + 1 pixels across.
      const LONG along = forward ? size - 1 - k : k;
      if (vertical) {
        ink(-k, along, k + 1, along + 1);
      } else {
        ink(along, -k, along + 1, k + 1);
      }
    }
  });
  if (state & DFCS_ADJUSTRECT) *r = face;
  return TRUE;
}

/// The parts of a rectangle outside a hole: up to four pieces.
template <class Ink>
void ink_around(const Ink& ink, LONG l, LONG t, LONG r, LONG b, const RECT& hole) {
  if (r <= hole.left || l >= hole.right || b <= hole.top || t >= hole.bottom) return ink(l, t, r, b);
  if (t < hole.top) ink(l, t, r, hole.top);
  if (b > hole.bottom) ink(l, hole.bottom, r, b);
  const LONG mt = std::max(t, hole.top), mb = std::min(b, hole.bottom);
  if (l < hole.left) ink(l, mt, hole.left, mb);
  if (r > hole.right) ink(hole.right, mt, r, mb);
}

/// A window outline with a thick top, `w` by `h` at (l, t), leaving out what lies in `hole`.
template <class Ink>
void window_glyph(const Ink& ink, LONG l, LONG t, LONG w, LONG h, const RECT& hole) {
  ink_around(ink, l, t, l + w, t + 2, hole);          // the thick top
  ink_around(ink, l, t + h - 1, l + w, t + h, hole);  // bottom
  ink_around(ink, l, t, l + 1, t + h, hole);          // left
  ink_around(ink, l + w - 1, t, l + w, t + h, hole);  // right
}

/// The question mark of the help button, a fixed 6 x 8 picture.
constexpr const char* kHelpGlyph[8] = {" #### ", "##  ##", "    ##", "   ## ",
                                       "  ##  ", "  ##  ", "      ", "  ##  "};

/// Caption buttons: close (a cross of two-pixel diagonals), minimize (a bar at the bottom), maximize (a
/// window with a thick top), restore (a window in front of another) and help (a question mark). The
/// glyphs other than help scale with the face: a square two pixels smaller than it.
BOOL caption_button(HDC hdc, LPRECT r, UINT state) {
  const UINT kind = state & 0xFF;
  if (kind > DFCS_CAPTIONHELP) return FALSE;
  const RECT face = button_frame(hdc, *r, state & ~DFCS_CHECKED);
  const LONG n = std::min(face.right - face.left, face.bottom - face.top);
  const LONG g = kind == DFCS_CAPTIONHELP ? 8 : std::max<LONG>(4, n - 2);  // the glyph's square
  const POINT origin{face.left + (face.right - face.left - g) / 2,
                     face.top + (face.bottom - face.top - g) / 2};
  const RECT no_hole{0, 0, 0, 0};
  paint_glyph(hdc, origin, state, [&](const auto& ink) {
    switch (kind) {
      case DFCS_CAPTIONCLOSE:
        // Two strokes two pixels wide, one row shorter than the glyph so both fit whole.
        for (LONG i = 0; i + 1 < g; ++i) {
          ink(i, i, i + 2, i + 1);
          ink(g - 2 - i, i, g - i, i + 1);
        }
        break;
      case DFCS_CAPTIONMIN:
        ink(1, g - 2, g * 2 / 3 + 1, g);
        break;
      case DFCS_CAPTIONMAX:
        window_glyph(ink, 0, 0, g, g, no_hole);
        break;
      case DFCS_CAPTIONRESTORE: {
        const LONG w = g - g / 3;
        const RECT front{0, g - w, w, g};
        window_glyph(ink, g - w, 0, w, w, front);
        window_glyph(ink, 0, g - w, w, w, no_hole);
        break;
      }
      case DFCS_CAPTIONHELP:
        for (LONG y = 0; y < 8; ++y)
          for (LONG x = 0; x < 6; ++x)
            if (kHelpGlyph[y][x] == '#') ink(x + 1, y, x + 2, y + 1);
        break;
      default:
        break;
    }
  });
  if (state & DFCS_ADJUSTRECT) *r = face;
  return TRUE;
}

}  // namespace

BOOL DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState) {
  return gdi::traced(hdc, "DrawFrameControl", {gdi::arg(hdc), gdi::arg(lprc), uType, uState}, FALSE,
                     [&](gdi::Dc&) -> BOOL {
                       if (!lprc) return FALSE;
                       switch (uType) {
                         case DFC_BUTTON:
                           return button(hdc, lprc, uState);
                         case DFC_SCROLL:
                           return scroll_arrow(hdc, lprc, uState);
                         case DFC_CAPTION:
                           return caption_button(hdc, lprc, uState);
                         default:
                           return FALSE;
                       }
                     });
}
