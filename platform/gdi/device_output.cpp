// Fills and drawing notifications shared by every drawing function of the boundary.
#include "platform/gdi/device_output.h"

namespace gdi {

std::vector<RECT> driver_clip(const Dc& dc) {
  // Always limited to the printable area, so a driver never draws into the sheet's margins.
  Region clip(dc.printer_area());
  if (dc.state.clip) clip.intersect(*dc.state.clip);
  return clip.rects();
}

void fill_device_region(Dc& dc, const Region& device_region, Rgb color) {
  const auto target = dc.target();
  if (!target) return;
  Region visible = dc.visible_region(*target);
  visible.intersect(device_region);
  if (visible.empty()) return;
  const WriteRules rules = dc.write_rules();
  if (rules.palette) color = snap_to_palette(color, *rules.palette);
  if (dc.kind() == DcKind::Printer) {
    const std::vector<RECT> clip = driver_clip(dc);
    const COLORREF c = colorref_from_rgb(color);
    Region area = device_region;
    area.intersect(dc.printer_area());
    for (const RECT& r : area.rects()) {
      if (!visible.overlaps(r)) continue;
      dc.driver()->fill(r, c, clip);
    }
    return;
  }
  std::vector<RECT> rects = visible.rects();
  for (RECT& r : rects) {
    r.left += target->origin.x;
    r.right += target->origin.x;
    r.top += target->origin.y;
    r.bottom += target->origin.y;
  }
  fill_rects(target->surface, rects, color);
}

void raster_region(Dc& dc, const Region& device_region, Rgb color) {
  const auto target = dc.target();
  if (!target) return;
  Region visible = dc.visible_region(*target);
  visible.intersect(device_region);
  if (visible.empty()) return;
  std::vector<RECT> rects = visible.rects();
  for (RECT& r : rects) {
    r.left += target->origin.x;
    r.right += target->origin.x;
    r.top += target->origin.y;
    r.bottom += target->origin.y;
  }
  fill_rects(target->surface, rects, color, dc.write_rules());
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
  visible.intersect(device_bounds);
  if (visible.empty()) return;
  dc.driver()->drawn(visible.box());
}

std::optional<Rgb> brush_color(const Dc& dc, const Brush& brush) {
  if (brush.hollow()) return std::nullopt;
  return dc.resolve_color(brush.logbrush.lbColor);
}

}  // namespace gdi
