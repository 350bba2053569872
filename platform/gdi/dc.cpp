// Device contexts: capabilities per device, coordinate mapping, the drawing target and its clip.
#include "platform/gdi/dc.h"

#include <algorithm>

namespace gdi {

namespace {

// The base capabilities of a DC without a printer driver; device_caps adds RC_PALETTE when the
// screen is a palette device.
constexpr int kDisplayRasterCaps =
    RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;

RECT intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Rectangles that do not meet, or only share an edge, give the zero rectangle instead of one
  // with reversed edges.
  if (r.right <= r.left || r.bottom <= r.top) return RECT{0, 0, 0, 0};
  return r;
}

int millimetres(int pixels, int dpi) {
  // An inch is 25.4 mm, kept in integers by scaling both sides by 10: 1024 pixels at 96 dpi give
  // 260096 / 960 = 270, rounded down. The product is 64-bit so that large pixel counts do not
  // overflow, and a dpi of 0 yields 0.
  return dpi > 0 ? static_cast<int>(std::int64_t{pixels} * 254 / (dpi * 10)) : 0;
}

}  // namespace

Dc::Dc(DcKind kind, std::shared_ptr<ScreenDevice> screen, std::shared_ptr<PrinterDriver> driver)
    : GdiObject(kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC),
      m_kind(kind),
      m_screen(std::move(screen)),
      m_driver(std::move(driver)) {
  // Only a memory DC draws into a selected bitmap; the other kinds leave this empty and find their
  // surface in target().
  if (kind == DcKind::Memory) state.bitmap = Selected<Bitmap>(default_bitmap());
  state.brush = Selected<Brush>(stock_brush(WHITE_BRUSH));
  state.pen = Selected<Pen>(stock_pen(BLACK_PEN));
  state.font = Selected<Font>(stock_font(SYSTEM_FONT));
  state.palette = Selected<Palette>(default_palette());
}

Dc::~Dc() = default;

int Dc::device_caps(int index) const {
  // True for a memory DC compatible with a printer as well, since it carries the driver. Without a
  // driver the screen is dereferenced, so a DC needs one of the two.
  const bool printer = m_driver != nullptr;
  const PrinterCaps caps = printer ? m_driver->caps() : PrinterCaps{};
  const int width = printer ? caps.printable_width : m_screen->width();
  const int height = printer ? caps.printable_height : m_screen->height();
  const int bpp = printer ? caps.bits_per_pixel : m_screen->bits_per_pixel();
  const int dpi_x = printer ? caps.dpi_x : 96;
  const int dpi_y = printer ? caps.dpi_y : 96;
  // Sheet size and offsets belong to the printer DC itself; a memory DC compatible with the
  // printer reports 0 for them.
  const bool physical = m_kind == DcKind::Printer;
  const bool palette = palette_device();
  switch (index) {
    case DRIVERVERSION:
      return 0x4000;
    case TECHNOLOGY:
      return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZSIZE:
      return millimetres(width, dpi_x);
    case VERTSIZE:
      return millimetres(height, dpi_y);
    case HORZRES:
      return width;
    case VERTRES:
      return height;
    case BITSPIXEL:
      return bpp;
    case PLANES:
      return 1;
    case NUMCOLORS:
      // A palette device reports its 20 reserved colours and not 256. Otherwise 4 bits give 16,
      // and more than 8 bits give -1.
      return bpp <= 8 ? (palette ? 20 : 1 << bpp) : -1;
    case RASTERCAPS: {
      int rc = printer ? caps.raster_caps : kDisplayRasterCaps;
      // A printer's RC_PALETTE already comes with the driver's own capabilities.
      if (!printer && palette) rc |= RC_PALETTE;
      return rc;
    }
    case LOGPIXELSX:
      return dpi_x;
    case LOGPIXELSY:
      return dpi_y;
    case SIZEPALETTE:
      return palette ? 256 : 0;
    case NUMRESERVED:
      return palette ? 20 : 0;
    case COLORRES:
      return palette ? 18 : 24;
    case PHYSICALWIDTH:
      return physical ? caps.sheet_width : 0;
    case PHYSICALHEIGHT:
      return physical ? caps.sheet_height : 0;
    case PHYSICALOFFSETX:
      return physical ? caps.offset_x : 0;
    case PHYSICALOFFSETY:
      return physical ? caps.offset_y : 0;
    default:
      return 0;
  }
}

bool Dc::palette_device() const {
  // The driver takes precedence over the screen, in the same order as in device_caps.
  if (m_driver) {
    const PrinterCaps caps = m_driver->caps();
    return (caps.raster_caps & RC_PALETTE) != 0 && caps.bits_per_pixel == 8;
  }
  return m_screen && m_screen->palette_device();
}

bool Dc::maps_through_palette() const {
  if (m_kind != DcKind::Memory) return palette_device();
  const Bitmap* bitmap = state.bitmap.get();
  if (!bitmap || bitmap->kind() != BitmapKind::DeviceDependent) return false;
  const int bpp = bitmap->bits_per_pixel();
  return bpp > 1 && bpp <= 8 && palette_device();
}

PixelFormat Dc::compatible_format() const {
  // A memory DC answers with the format of the bitmap it holds now, so the result changes with the
  // selection and can differ from the device's format.
  if (m_kind == DcKind::Memory && state.bitmap) return state.bitmap->format();
  if (m_driver) {
    PixelFormat f;
    const int bpp = m_driver->caps().bits_per_pixel;
    if (bpp == 1) return mono_ddb_format();
    // Depths of 2 to 8 bits are all widened to 8 with the system colours. Above that only 32 is
    // kept, so a 16-bit printer gets a 24-bit format.
    if (bpp <= 8) {
      PixelFormat::make(8, BI_RGB, nullptr, system_palette_colors(), f);
      return f;
    }
    PixelFormat::make(bpp == 32 ? 32 : 24, BI_RGB, nullptr, {}, f);
    return f;
  }
  return m_screen->format();
}

std::optional<DrawTarget> Dc::target() const {
  DrawTarget t;
  switch (m_kind) {
    case DcKind::Memory: {
      if (!state.bitmap) return std::nullopt;
      t.surface = state.bitmap->surface();
      t.bounds = t.surface.bounds();
      return t;
    }
    case DcKind::Display: {
      Bitmap* frame = m_screen ? m_screen->frame_buffer() : nullptr;
      if (!frame) return std::nullopt;
      t.surface = frame->surface();
      t.bounds = t.surface.bounds();
      return t;
    }
    case DcKind::Printer: {
      if (!m_driver) return std::nullopt;
      // The page is looked up by handle at each call, so there is no target once the driver has no
      // page bitmap.
      auto page = handles().find_as<Bitmap>(m_driver->page_bitmap());
      if (!page) return std::nullopt;
      const PrinterCaps caps = m_driver->caps();
      t.surface = page->surface();
      // Device (0, 0) is the corner of the printable area, which lies at this offset on the
      // sheet's bitmap.
      t.origin = POINT{caps.offset_x, caps.offset_y};
      // The whole sheet in device coordinates, cut below to the printable area. A 2480 by 3508
      // page with offsets 50 and 60 spans (-50, -60) to (2430, 3448); a printable size of 2380 by
      // 3388 leaves (0, 0) to (2380, 3388).
      const RECT sheet{-caps.offset_x, -caps.offset_y, t.surface.width - caps.offset_x,
                       t.surface.height - caps.offset_y};
      t.bounds = intersect(sheet, printer_area());
      return t;
    }
  }
  return std::nullopt;
}

RECT Dc::printer_area() const {
  if (!m_driver) return RECT{0, 0, 0, 0};
  const PrinterCaps caps = m_driver->caps();
  return RECT{0, 0, caps.printable_width, caps.printable_height};
}

Region Dc::visible_region(const DrawTarget& t) const {
  Region r(t.bounds);
  // The clip can only narrow the target's bounds, even when it was set larger than the surface.
  if (state.clip) r.intersect(*state.clip);
  return r;
}

std::vector<RECT> Dc::surface_rects(const DrawTarget& t, const RECT& device_rect) const {
  Region r = visible_region(t);
  r.intersect(device_rect);
  std::vector<RECT> rects = r.rects();
  // Clipping is done in device coordinates, so the shift to the surface has to come last. With
  // origin (50, 60), device (0, 0, 10, 10) becomes (50, 60, 60, 70).
  for (RECT& rc : rects) {
    rc.left += t.origin.x;
    rc.right += t.origin.x;
    rc.top += t.origin.y;
    rc.bottom += t.origin.y;
  }
  return rects;
}

POINT Dc::to_device(int x, int y) const {
  // The sum is formed in 64 bits and clamped afterwards, so extreme inputs cannot overflow. With
  // window origin 30 and viewport origin 5, logical 100 maps to 75, and to_logical takes 75 back
  // to 100.
  return POINT{clamp_coord(std::int64_t{x} - state.window_org.x + state.viewport_org.x),
               clamp_coord(std::int64_t{y} - state.window_org.y + state.viewport_org.y)};
}

POINT Dc::to_logical(int x, int y) const {
  return POINT{clamp_coord(std::int64_t{x} - state.viewport_org.x + state.window_org.x),
               clamp_coord(std::int64_t{y} - state.viewport_org.y + state.window_org.y)};
}

RECT Dc::to_device(const RECT& r) const {
  // The corners are mapped one by one and not reordered; callers that need ordered edges normalise
  // the result.
  const POINT a = to_device(r.left, r.top);
  const POINT b = to_device(r.right, r.bottom);
  return RECT{a.x, a.y, b.x, b.y};
}

WriteRules Dc::write_rules() const {
  WriteRules rules;
  if (maps_through_palette() && state.palette) {
    // The rules hold a pointer into this DC, not a copy. They must not outlive the DC, and the
    // next call refills the same cache. Refilling each time picks up changed palette entries.
    m_palette_cache = state.palette->colors();
    rules.palette = &m_palette_cache;
  }
  return rules;
}

WriteRules Dc::draw_rules() const {
  WriteRules rules = write_rules();
  // The background colour goes through resolve_color, so it may itself be a palette index.
  rules.draw_background = resolve_color(state.bk_color);
  return rules;
}

Rgb Dc::resolve_color(COLORREF c) const {
  // PALETTEINDEX(i): an entry of the selected palette.
  if ((c >> 24) == 0x01 && state.palette) {
    const std::size_t i = c & 0xFFFF;
    // 0x01000005 picks entry 5; an index past the end of the palette gives black.
    if (i < state.palette->entries.size()) {
      const auto& e = state.palette->entries[i];
      return make_rgb(e.peRed, e.peGreen, e.peBlue);
    }
    return 0;
  }
  // The high byte is dropped, so a PALETTERGB value such as 0x020000FF is read as plain red,
  // 0xFF0000 in the internal order.
  return rgb_from_colorref(c & 0xFFFFFF);
}

std::shared_ptr<Dc> find_dc(HDC hdc) { return handles().find_as<Dc>(hdc); }

HDC register_dc(std::shared_ptr<Dc> dc) { return static_cast<HDC>(handles().add(std::move(dc))); }

}  // namespace gdi
