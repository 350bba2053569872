// Device contexts: the state stack, the device behind a DC and where its drawing lands.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dib/primitives.h"
#include "platform/gdi/drawing_objects.h"
#include "platform/gdi/gdi_testing.h"
#include "platform/gdi/printer_dc.h"
#include "platform/gdi/region.h"
#include "platform/gdi/screen.h"

namespace gdi {

/// Coordinates are kept within +-2^29 once mapped: far beyond any device, and small enough that sizes,
/// sums and the stretch products stay inside 64-bit (and sizes inside 32-bit) arithmetic.
constexpr std::int64_t kCoordLimit = std::int64_t{1} << 29;
constexpr LONG clamp_coord(std::int64_t v) {
  return static_cast<LONG>(v < -kCoordLimit ? -kCoordLimit : (v > kCoordLimit ? kCoordLimit : v));
}

/// Everything SaveDC saves. A value: SaveDC pushes a copy, RestoreDC pops back to one.
struct DcState {
  Selected<Bitmap> bitmap;
  Selected<Brush> brush;
  Selected<Pen> pen;
  Selected<Font> font;
  Selected<Palette> palette;
  POINT window_org{0, 0};
  POINT viewport_org{0, 0};
  /// The clip region in device coordinates; absent when the DC is not clipped.
  std::optional<Region> clip;
  COLORREF text_color = RGB(0, 0, 0);
  COLORREF bk_color = RGB(255, 255, 255);
  int bk_mode = OPAQUE;
  UINT text_align = TA_LEFT | TA_TOP;
  int stretch_mode = BLACKONWHITE;
  int rop2 = R2_COPYPEN;
  /// Where brush patterns start, in device coordinates.
  POINT brush_org{0, 0};
  int map_mode = MM_TEXT;
  POINT position{0, 0};
};

enum class DcKind { Display, Memory, Printer };

/// Recorded calls and armed failures of one DC.
struct CallTrace {
  struct Arm {
    int countdown = 0;
    bool always = false;
  };
  bool recording = false;
  std::vector<testing::Call> calls;
  std::map<std::string, Arm, std::less<>> arms;
};

/// Where a DC's drawing lands: device (x, y) is surface (x + origin.x, y + origin.y); `bounds` is the
/// device rectangle the surface offers.
struct DrawTarget {
  Surface surface;
  POINT origin{0, 0};
  RECT bounds{0, 0, 0, 0};
};

class Dc : public GdiObject {
 public:
  /// A display DC over a screen, a memory DC compatible with a screen or a printer, or a printer DC.
  Dc(DcKind kind, std::shared_ptr<ScreenDevice> screen, std::shared_ptr<PrinterDriver> driver);
  ~Dc() override;

  DcKind kind() const { return m_kind; }
  ScreenDevice* screen() const { return m_screen.get(); }
  PrinterDriver* driver() const { return m_driver.get(); }
  const std::shared_ptr<ScreenDevice>& screen_ptr() const { return m_screen; }
  const std::shared_ptr<PrinterDriver>& driver_ptr() const { return m_driver; }

  DcState state;
  std::vector<DcState> saved;
  CallTrace trace;
  HWND window = nullptr;

  int device_caps(int index) const;
  /// The device is a palette device (8-bit screen, or a printer with RC_PALETTE and 8 bits). This is what
  /// GetDeviceCaps reports, for a memory DC too whatever bitmap it holds.
  bool palette_device() const;
  /// Drawn colours snap to the selected palette. A display or printer DC does so when its device is a
  /// palette device; a memory DC follows the bitmap selected into it: only a device-dependent bitmap of a
  /// palette device (2 to 8 bits) snaps. A DIB section keeps its colour table (each colour takes the
  /// nearest entry), a bitmap of more than 8 bits is true colour and a monochrome one takes the two-colour
  /// rule.
  bool maps_through_palette() const;
  /// The format of a bitmap compatible with this DC.
  PixelFormat compatible_format() const;

  /// Where drawing lands now; nullopt when nothing can be drawn (a printer outside a page).
  std::optional<DrawTarget> target() const;
  /// The device region drawing may touch: the target's bounds within the clip.
  Region visible_region(const DrawTarget& t) const;
  /// The parts of a device rectangle that drawing may touch, in surface coordinates.
  std::vector<RECT> surface_rects(const DrawTarget& t, const RECT& device_rect) const;

  POINT to_device(int x, int y) const;
  POINT to_logical(int x, int y) const;
  RECT to_device(const RECT& r) const;

  /// Colour rules for drawing: the palette snap where maps_through_palette() holds.
  WriteRules write_rules() const;
  /// Colour rules for pens, brushes and text: write_rules() and the two-colour rule by the background
  /// colour.
  WriteRules draw_rules() const;
  Rgb resolve_color(COLORREF c) const;

  /// The printable area a printer DC's drawing is limited to (device coordinates).
  RECT printer_area() const;

 private:
  DcKind m_kind;
  std::shared_ptr<ScreenDevice> m_screen;
  std::shared_ptr<PrinterDriver> m_driver;
  mutable std::vector<Rgb> m_palette_cache;
};

/// The DC behind a handle, nullptr for anything else.
std::shared_ptr<Dc> find_dc(HDC hdc);
/// Creates a DC and registers its handle.
HDC register_dc(std::shared_ptr<Dc> dc);

}  // namespace gdi
