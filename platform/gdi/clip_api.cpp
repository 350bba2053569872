// The boundary for clipping. The clip is kept in device coordinates: logical rectangles are mapped when
// the call is made, so a later change of origin does not move the clip.
#include "platform/gdi/call_trace.h"
#include "platform/gdi/region_object.h"

using namespace gdi;

namespace {

/// The device area a DC can draw on, which an absent clip stands for.
RECT device_area(const Dc& dc) {
  // A printer DC outside a page has no target, so its printable area stands in and clip calls
  // still work there. Other DCs without a target fall back to the device's size.
  if (auto t = dc.target()) return t->bounds;
  if (dc.kind() == DcKind::Printer) return dc.printer_area();
  return RECT{0, 0, dc.device_caps(HORZRES), dc.device_caps(VERTRES)};
}

// Returns a copy that callers edit and then store. A DC without a clip therefore gets a concrete
// one, starting from the whole device area, at its first intersect or exclude.
Region current_clip(const Dc& dc) { return dc.state.clip ? *dc.state.clip : Region(device_area(dc)); }

int clip_result(const Dc& dc) {
  if (!dc.state.clip) return SIMPLEREGION;
  return dc.state.clip->complexity();
}

RECT device_rect(const Dc& dc, int left, int top, int right, int bottom) {
  const RECT r = dc.to_device(RECT{left, top, right, bottom});
  // Mapping keeps reversed corners reversed, so the edges are put in order before the rectangle
  // meets a region.
  return normalized_rect(r.left, r.top, r.right, r.bottom);
}

}  // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  return traced(hdc, "IntersectClipRect", {arg(hdc), left, top, right, bottom}, ERROR, [&](Dc& dc) {
    Region clip = current_clip(dc);
    clip.intersect(device_rect(dc, left, top, right, bottom));
    dc.state.clip = std::move(clip);
    return clip_result(dc);
  });
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  return traced(hdc, "ExcludeClipRect", {arg(hdc), left, top, right, bottom}, ERROR, [&](Dc& dc) {
    Region clip = current_clip(dc);
    // Subtraction needs something to subtract from, which is why an absent clip is first expanded
    // to the device area.
    clip.subtract(Region(device_rect(dc, left, top, right, bottom)));
    dc.state.clip = std::move(clip);
    return clip_result(dc);
  });
}

int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode) {
  return traced(hdc, "ExtSelectClipRgn", {arg(hdc), arg(hrgn), mode}, ERROR, [&](Dc& dc) {
    if (!hrgn) {
      // A null region means "no clip" and makes sense only for RGN_COPY; with another mode the
      // call fails and the clip stays.
      if (mode != RGN_COPY) return ERROR;
      dc.state.clip.reset();
      return SIMPLEREGION;
    }
    auto rgn = find_region(hrgn);
    if (!rgn) return ERROR;
    Region clip;
    // The work is done in a local region, so a mode that combine refuses leaves the DC's clip
    // unchanged. The region is taken as device coordinates and not mapped, unlike in FillRgn.
    if (!clip.combine(current_clip(dc), rgn->region, mode)) return ERROR;
    // For RGN_COPY the new clip is the given region alone, whatever combine made of the two
    // operands.
    if (mode == RGN_COPY) clip = rgn->region;
    dc.state.clip = std::move(clip);
    return clip_result(dc);
  });
}

int SelectClipRgn(HDC hdc, HRGN hrgn) {
  // The inner call runs nested, so only SelectClipRgn is recorded and only it can be failed by a
  // test.
  return traced(hdc, "SelectClipRgn", {arg(hdc), arg(hrgn)}, ERROR,
                [&](Dc&) { return ExtSelectClipRgn(hdc, hrgn, RGN_COPY); });
}

int GetClipBox(HDC hdc, LPRECT lprect) {
  return traced(hdc, "GetClipBox", {arg(hdc)}, ERROR, [&](Dc& dc) {
    if (!lprect) return ERROR;
    Region visible = current_clip(dc);
    // A selected region may reach beyond the surface, so the box is taken from the part inside the
    // device area.
    visible.intersect(device_area(dc));
    const RECT box = visible.box();
    // The box goes back to the caller in logical units: with viewport origin (10, 0), device x
    // from 0 to 100 reads as -10 to 90.
    const POINT a = dc.to_logical(box.left, box.top);
    const POINT b = dc.to_logical(box.right, box.bottom);
    *lprect = RECT{a.x, a.y, b.x, b.y};
    return visible.complexity();
  });
}

int GetClipRgn(HDC hdc, HRGN hrgn) {
  return traced(hdc, "GetClipRgn", {arg(hdc), arg(hrgn)}, -1, [&](Dc& dc) {
    auto rgn = find_region(hrgn);
    // -1 is a bad region handle and 0 is a DC without a clip, in which case the caller's region is
    // not touched. Only a result of 1 means it was overwritten, with device coordinates.
    if (!rgn) return -1;
    if (!dc.state.clip) return 0;
    rgn->region = *dc.state.clip;
    return 1;
  });
}

BOOL PtVisible(HDC hdc, int x, int y) {
  return traced(hdc, "PtVisible", {arg(hdc), x, y}, FALSE, [&](Dc& dc) {
    Region visible = current_clip(dc);
    visible.intersect(device_area(dc));
    const POINT p = dc.to_device(x, y);
    return visible.contains(p.x, p.y) ? TRUE : FALSE;
  });
}

BOOL RectVisible(HDC hdc, const RECT* r) {
  return traced(hdc, "RectVisible", {arg(hdc)}, FALSE, [&](Dc& dc) {
    if (!r) return FALSE;
    Region visible = current_clip(dc);
    visible.intersect(device_area(dc));
    // The test is against the region itself and not its box, so a rectangle wholly inside an
    // excluded hole is not visible.
    return visible.overlaps(device_rect(dc, r->left, r->top, r->right, r->bottom)) ? TRUE : FALSE;
  });
}
