// Where the boundary's drawing goes: fills and raster drawing on any DC, printers included.
#pragma once

#include <vector>

#include "platform/gdi/dc.h"

namespace gdi {

/// Fills the visible part of a device region with one colour. A printer DC hands each rectangle to its
/// driver's fill(); other DCs draw into their surface. The colour goes through the palette of a
/// palette device.
void fill_device_region(Dc& dc, const Region& device_region, Rgb color);
void fill_device_rect(Dc& dc, const RECT& device_rect, Rgb color);

/// The DC's clip as device rectangles for a printer driver, limited to the printable area (the printable
/// area itself when the DC has no clip).
std::vector<RECT> driver_clip(const Dc& dc);

/// Tells a printer driver which device rectangle raster drawing may have touched (clipped here).
void notify_drawn(Dc& dc, const RECT& device_bounds);

/// Paints the visible part of a device region with one colour straight into the DC's pixels (for a
/// printer, its page bitmap, then tells the driver what was drawn). Lines, shapes and text go this way.
void raster_region(Dc& dc, const Region& device_region, Rgb color);

/// A brush's colour for filling, nullopt for a hollow brush.
std::optional<Rgb> brush_color(const Dc& dc, const Brush& brush);

}  // namespace gdi
