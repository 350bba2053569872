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

/// A brush as stored values of the target's format, from the DC's brush origin; nullopt for a hollow
/// brush. A monochrome pattern shows its 0 bits in the text colour and its 1 bits in the background
/// colour.
std::optional<Pattern> brush_pattern(const Dc& dc, const Brush& brush, const DrawTarget& target);

/// Applies a raster operation with no source to the visible part of a device region, straight into the
/// DC's pixels (a printer's page bitmap, then its driver is told).
void raster_rop(Dc& dc, const Region& device_region, const RasterOp& op);

/// Fills a device region with a brush by a raster operation: plain fills take the fast fill (a
/// printer's driver fill), every other operation goes through the pixels.
void brush_fill(Dc& dc, const Region& device_region, const Brush& brush, BYTE code);

/// Pen pixels and brush interiors of lines and shapes, combined with the destination by the DC's mix
/// mode (SetROP2).
void pen_region(Dc& dc, const Region& device_region, Rgb color);
void brush_region(Dc& dc, const Region& device_region, const Brush& brush);

}  // namespace gdi
