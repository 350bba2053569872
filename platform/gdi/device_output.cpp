// Fills and drawing notifications shared by every drawing function of the boundary.
#include "platform/gdi/device_output.h"

namespace gdi {

// Draws solid colours, brushes and raster operations on a DC, either through a printer driver's
// fill or straight into pixels. The pixel routines raster_region and raster_rop share one
// sequence: take the DC's target, cut the requested region down to what is visible, shift it into
// surface coordinates, write, then let notify_drawn report the touched box to a printer driver.
// brush_by_code sits above them and chooses between a solid shortcut supplied by its caller and a
// pattern for raster_rop. Without a target or a visible part, nothing is drawn.
std::vector<RECT> driver_clip(const Dc& dc) {
  // Always limited to the printable area, so a driver never draws into the sheet's margins.
  Region clip(dc.printer_area());
  if (dc.state.clip) clip.intersect(*dc.state.clip);
  return clip.rects();
}

namespace {

// The rectangles of a device region in the coordinates of the surface it is drawn on.
std::vector<RECT> surface_rects(const Region& device_region, POINT origin) {
  // Works on a copy, so the caller's region stays in device coordinates and can still be used for
  // notify_drawn.
  std::vector<RECT> rects = device_region.rects();
  for (RECT& r : rects) {
    r.left += origin.x;
    r.right += origin.x;
    r.top += origin.y;
    r.bottom += origin.y;
  }
  return rects;
}

}  // namespace

void fill_device_region(Dc& dc, const Region& device_region, Rgb color) {
  const auto target = dc.target();
  if (!target) return;
  Region visible = dc.visible_region(*target);
  visible.intersect(device_region);
  if (visible.empty()) return;
  const WriteRules rules = dc.write_rules();
  // Done before the branch so that the driver and the surface both receive the snapped colour.
  if (rules.palette) color = snap_to_palette(color, *rules.palette);
  if (dc.kind() == DcKind::Printer) {
    const std::vector<RECT> clip = driver_clip(dc);
    const COLORREF c = colorref_from_rgb(color);
    // The driver gets the requested rectangles limited to the printable area but not cut by the
    // DC's clip, which travels separately as a list. The visible region only serves to skip
    // rectangles that would show nothing.
    Region area = device_region;
    area.intersect(dc.printer_area());
    for (const RECT& r : area.rects()) {
      if (!visible.overlaps(r)) continue;
      dc.driver()->fill(r, c, clip);
    }
    return;
  }
  const std::vector<RECT> rects = surface_rects(visible, target->origin);
  fill_rects(target->surface, rects, color, dc.draw_rules());
}

void raster_region(Dc& dc, const Region& device_region, Rgb color) {
  const auto target = dc.target();
  if (!target) return;
  Region visible = dc.visible_region(*target);
  visible.intersect(device_region);
  if (visible.empty()) return;
  const std::vector<RECT> rects = surface_rects(visible, target->origin);
  fill_rects(target->surface, rects, color, dc.draw_rules());
  // The box is in device coordinates and encloses the whole visible region, so it can also cover
  // gaps between rectangles that were not painted.
  notify_drawn(dc, visible.box());
}

void fill_device_rect(Dc& dc, const RECT& device_rect, Rgb color) {
  fill_device_region(dc, Region(device_rect), color);
}

void notify_drawn(Dc& dc, const RECT& device_bounds) {
  if (dc.kind() != DcKind::Printer) return;
  const auto target = dc.target();
  if (!target) return;
  Region visible = dc.visible_region(*target);
  // Callers may pass bounds larger than what was drawn; cutting them here keeps the reported box
  // within the visible region.
  visible.intersect(device_bounds);
  if (visible.empty()) return;
  dc.driver()->drawn(visible.box());
}

std::optional<Rgb> brush_color(const Dc& dc, const Brush& brush) {
  if (brush.hollow()) return std::nullopt;
  return dc.resolve_color(brush.logbrush.lbColor);
}

std::optional<Pattern> brush_pattern(const Dc& dc, const Brush& brush, const DrawTarget& target) {
  if (brush.hollow()) return std::nullopt;
  const PixelFormat& format = *target.surface.format;
  const WriteRules rules = dc.draw_rules();
  if (!brush.pattern) {
    const Rgb color = dc.resolve_color(brush.logbrush.lbColor);
    std::uint32_t raw = 0;
    // Encoding a single colour through the same routine and rules as a pattern row keeps solid and
    // patterned brushes consistent on one target.
    encode_colors(format, 1, &color, &raw, rules);
    return Pattern::solid(raw);
  }
  const Bitmap& bmp = *brush.pattern;
  Pattern p;
  p.width = bmp.width();
  p.height = bmp.height();
  p.raw.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
  // Index 0 is the text colour and index 1 the background colour, matching the bit values of a
  // monochrome bitmap. The array must outlive the row loop because the read rules refer to it.
  const Rgb mono[2] = {dc.resolve_color(dc.state.text_color), dc.resolve_color(dc.state.bk_color)};
  ReadRules read;
  if (bmp.format().mono_ddb) read.mono_colors = mono;
  std::vector<Rgb> row(static_cast<std::size_t>(p.width));
  for (int y = 0; y < p.height; ++y) {
    // Each row goes through plain colours, so the brush bitmap and the target may have different
    // formats; the result is packed with no padding, width values per row.
    read_row(bmp.surface(), y, 0, p.width, row.data(), read);
    encode_colors(format, p.width, row.data(), p.raw.data() + static_cast<std::size_t>(y) * row.size(),
                  rules);
  }
  // The brush origin is in device coordinates and the pattern is applied on the surface, so the
  // target's origin is added: a brush origin of (2, 0) on a target at (100, 50) gives (102, 50).
  p.origin = POINT{dc.state.brush_org.x + target.origin.x, dc.state.brush_org.y + target.origin.y};
  return p;
}

void raster_rop(Dc& dc, const Region& device_region, const RasterOp& op) {
  const auto target = dc.target();
  if (!target) return;
  Region visible = dc.visible_region(*target);
  visible.intersect(device_region);
  if (visible.empty()) return;
  const std::vector<RECT> rects = surface_rects(visible, target->origin);
  rop_rects(target->surface, rects, op);
  notify_drawn(dc, visible.box());
}

namespace {

// The operation byte whose result is the pattern alone, whatever the destination holds.
constexpr BYTE kPatCopy = 0xF0;

/// A brush drawn by an operation byte: a plain solid fill takes `solid_fill`, everything else the pixels.
template <class SolidFill>
void brush_by_code(Dc& dc, const Region& device_region, const Brush& brush, BYTE code, SolidFill solid_fill) {
  // This must come first: a hollow brush has no pattern, so the dereference of brush_pattern below
  // relies on it. Operations that ignore the pattern, such as inverting the destination, still go
  // ahead with a hollow brush.
  if (brush.hollow() && rop_uses_pattern(code)) return;
  if (code == kPatCopy && !brush.pattern) return solid_fill(dc.resolve_color(brush.logbrush.lbColor));
  const auto target = dc.target();
  if (!target) return;
  RasterOp op;
  op.code = code;
  if (rop_uses_pattern(code)) op.pattern = *brush_pattern(dc, brush, *target);
  raster_rop(dc, device_region, op);
}

}  // namespace

void brush_fill(Dc& dc, const Region& device_region, const Brush& brush, BYTE code) {
  // The shortcut is fill_device_region, so a plain fill on a printer reaches the driver's fill and
  // not the page pixels.
  brush_by_code(dc, device_region, brush, code, [&](Rgb c) { fill_device_region(dc, device_region, c); });
}

void brush_region(Dc& dc, const Region& device_region, const Brush& brush) {
  // Here the shortcut is raster_region, so the interior of a shape lands in the same pixels as its
  // outline, also on a printer.
  brush_by_code(dc, device_region, brush, rop3_from_rop2(dc.state.rop2),
                [&](Rgb c) { raster_region(dc, device_region, c); });
}

void pen_region(Dc& dc, const Region& device_region, Rgb color) {
  // Copying the pen needs no destination pixels, so it takes the direct fill; every other mix mode
  // is turned into an operation byte with the pen colour as a solid pattern.
  if (dc.state.rop2 == R2_COPYPEN) return raster_region(dc, device_region, color);
  const auto target = dc.target();
  if (!target) return;
  RasterOp op;
  op.code = rop3_from_rop2(dc.state.rop2);
  std::uint32_t raw = 0;
  encode_colors(*target->surface.format, 1, &color, &raw, dc.draw_rules());
  op.pattern = Pattern::solid(raw);
  raster_rop(dc, device_region, op);
}

}  // namespace gdi
