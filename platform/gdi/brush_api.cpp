// The boundary for brushes and pens, and region fills.
#include <cstring>

#include "platform/gdi/call_trace.h"
#include "platform/gdi/device_output.h"
#include "platform/gdi/region_object.h"

using namespace gdi;

HBRUSH CreateSolidBrush(COLORREF color) {
  return guarded(HBRUSH{nullptr}, [&]() -> HBRUSH {
    return static_cast<HBRUSH>(handles().add(std::make_shared<Brush>(LOGBRUSH{BS_SOLID, color, 0})));
  });
}

// A handle that is not a bitmap gives nullptr. The new brush owns its own pixels, so it does not
// depend on hbm staying alive.
HBRUSH CreatePatternBrush(HBITMAP hbm) {
  return guarded(HBRUSH{nullptr}, [&]() -> HBRUSH {
    auto bmp = handles().find_as<Bitmap>(hbm);
    if (!bmp) return nullptr;
    // The brush keeps a copy: the bitmap may be changed or deleted afterwards.
    auto copy = Bitmap::create(bmp->width(), bmp->height(), bmp->format(), BitmapKind::DeviceDependent,
                               RowOrder::TopDown);
    if (!copy) return nullptr;
    // The copy has the source's width and format, so its stride serves as the row length on both
    // sides. Copying by row index puts source row y at row y of the top-down copy.
    const std::size_t row_bytes = static_cast<std::size_t>(copy->stride());
    for (int y = 0; y < bmp->height(); ++y)
      std::memcpy(copy->surface().row(y), bmp->surface().row(y), row_bytes);
    // lbHatch only records the caller's handle value, which may go stale; the copied pixels go
    // into `pattern`.
    auto brush = std::make_shared<Brush>(LOGBRUSH{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(hbm)});
    brush->pattern = std::move(copy);
    return static_cast<HBRUSH>(handles().add(std::move(brush)));
  });
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush) {
  return guarded(HBRUSH{nullptr}, [&]() -> HBRUSH {
    if (!plbrush) return nullptr;
    // In this style lbHatch holds a bitmap handle. Without this branch the brush would fall
    // through and become a solid one.
    if (plbrush->lbStyle == BS_PATTERN)
      return CreatePatternBrush(reinterpret_cast<HBITMAP>(plbrush->lbHatch));
    // Hatched brushes are drawn solid in their colour: nothing the system paints uses them.
    LOGBRUSH lb = *plbrush;
    // BS_NULL has to survive, because a null brush turned solid would start to paint.
    if (lb.lbStyle != BS_NULL) lb.lbStyle = BS_SOLID;
    return static_cast<HBRUSH>(handles().add(std::make_shared<Brush>(lb)));
  });
}

HPEN CreatePen(int iStyle, int cWidth, COLORREF color) {
  return guarded(HPEN{nullptr}, [&]() -> HPEN {
    // The accepted styles are one contiguous range that includes PS_NULL; a style with extra flag
    // bits above it is refused.
    if (iStyle < PS_SOLID || iStyle > PS_INSIDEFRAME) return nullptr;
    // A negative width is stored as 0, so CreatePen(PS_SOLID, -3, c) makes a pen of width 0.
    LOGPEN lp{static_cast<UINT>(iStyle), POINT{cWidth < 0 ? 0 : cWidth, 0}, color};
    return static_cast<HPEN>(handles().add(std::make_shared<Pen>(lp)));
  });
}

HPEN CreatePenIndirect(const LOGPEN* plpen) {
  if (!plpen) return nullptr;
  return CreatePen(static_cast<int>(plpen->lopnStyle), plpen->lopnWidth.x, plpen->lopnColor);
}

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
  return traced(hdc, "FillRgn", {arg(hdc), arg(hrgn), arg(hbr)}, FALSE, [&](Dc& dc) {
    auto rgn = find_region(hrgn);
    auto brush = handles().find_as<Brush>(hbr);
    if (!rgn || !brush) return FALSE;
    // The region is in logical coordinates.
    Region device = rgn->region;
    // Mapping is a pure shift, so the image of (0, 0) is the offset for the whole region. With
    // window origin (10, 0) and viewport origin (0, 5) it is (-10, 5). The shift is applied to a
    // copy, which leaves the caller's region as it was.
    const POINT o = dc.to_device(0, 0);
    device.offset(o.x, o.y);
    brush_fill(dc, device, *brush, rop3_code(PATCOPY));
    return TRUE;
  });
}
