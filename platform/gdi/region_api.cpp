// The boundary for region objects.
#include "platform/gdi/call_trace.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/region_object.h"

using namespace gdi;

// Exposes regions through HRGN handles, with a RegionObject in the handle table behind each one.
// Functions that take a rectangle order its corners first, because Region treats an inverted one
// as empty. Changes are made in place, so a handle stays the same while its shape changes.
// Creating and changing run inside guarded with a failure value, while the queries read the region
// directly.
HRGN CreateRectRgn(int x1, int y1, int x2, int y2) {
  return guarded(HRGN{nullptr}, [&]() -> HRGN {
    auto rgn = std::make_shared<RegionObject>();
    rgn->region.set_rect(normalized_rect(x1, y1, x2, y2));
    return static_cast<HRGN>(handles().add(std::move(rgn)));
  });
}

HRGN CreateRectRgnIndirect(const RECT* r) {
  if (!r) return nullptr;
  return CreateRectRgn(r->left, r->top, r->right, r->bottom);
}

BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom) {
  return guarded(BOOL{FALSE}, [&]() -> BOOL {
    auto rgn = find_region(hrgn);
    if (!rgn) return FALSE;
    rgn->region.set_rect(normalized_rect(left, top, right, bottom));
    return TRUE;
  });
}

int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode) {
  return guarded(int{ERROR}, [&]() -> int {
    auto d = find_region(dst);
    auto a = find_region(src1);
    // RGN_COPY uses src1 alone, so src2 may be null; b stands in as a to pass the check below.
    auto b = mode == RGN_COPY ? a : find_region(src2);
    if (!d || !a || !b) return ERROR;
    Region result;
    if (!result.combine(a->region, b->region, mode)) return ERROR;
    // Assigned only after combine succeeds, so a bad mode leaves dst as it was. dst may also be
    // one of the sources.
    d->region = std::move(result);
    return d->region.complexity();
  });
}

int OffsetRgn(HRGN hrgn, int x, int y) {
  return guarded(int{ERROR}, [&]() -> int {
    auto rgn = find_region(hrgn);
    if (!rgn) return ERROR;
    rgn->region.offset(x, y);
    return rgn->region.complexity();
  });
}

int GetRgnBox(HRGN hrgn, LPRECT lprc) {
  auto rgn = find_region(hrgn);
  if (!rgn || !lprc) return ERROR;
  *lprc = rgn->region.box();
  return rgn->region.complexity();
}

BOOL PtInRegion(HRGN hrgn, int x, int y) {
  auto rgn = find_region(hrgn);
  return rgn && rgn->region.contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN hrgn, const RECT* r) {
  auto rgn = find_region(hrgn);
  if (!rgn || !r) return FALSE;
  // Rectangles that only share an edge do not overlap: 0..10 and 10..20 give FALSE.
  return rgn->region.overlaps(normalized_rect(r->left, r->top, r->right, r->bottom)) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
  auto ra = find_region(a);
  auto rb = find_region(b);
  // ERROR is 0 on the platform, so a bad handle reads as not equal.
  if (!ra || !rb) return ERROR;
  return ra->region.equals(rb->region) ? TRUE : FALSE;
}
