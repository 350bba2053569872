// The boundary for brushes and pens, and region fills.
#include "platform/gdi/call_trace.h"
#include "platform/gdi/device_output.h"
#include "platform/gdi/region_object.h"

using namespace gdi;

HBRUSH CreateSolidBrush(COLORREF color) {
  return static_cast<HBRUSH>(handles().add(std::make_shared<Brush>(LOGBRUSH{BS_SOLID, color, 0})));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush) {
  if (!plbrush) return nullptr;
  // Hatched and pattern brushes are drawn solid in their colour: nothing the system paints uses them.
  LOGBRUSH lb = *plbrush;
  if (lb.lbStyle != BS_NULL) lb.lbStyle = BS_SOLID;
  return static_cast<HBRUSH>(handles().add(std::make_shared<Brush>(lb)));
}

HPEN CreatePen(int iStyle, int cWidth, COLORREF color) {
  if (iStyle < PS_SOLID || iStyle > PS_INSIDEFRAME) return nullptr;
  LOGPEN lp{static_cast<UINT>(iStyle), POINT{cWidth < 0 ? 0 : cWidth, 0}, color};
  return static_cast<HPEN>(handles().add(std::make_shared<Pen>(lp)));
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
    const auto color = brush_color(dc, *brush);
    if (!color) return TRUE;
    // The region is in logical coordinates.
    Region device = rgn->region;
    const POINT o = dc.to_device(0, 0);
    device.offset(o.x, o.y);
    fill_device_region(dc, device, *color);
    return TRUE;
  });
}
