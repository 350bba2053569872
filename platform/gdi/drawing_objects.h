// Brushes, pens, fonts and palettes: the small GDI objects a DC selects.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/color.h"
#include "platform/gdi/font/font_engine.h"
#include "platform/gdi/gdi_object.h"

namespace gdi {

class Brush : public GdiObject {
 public:
  explicit Brush(const LOGBRUSH& lb) : GdiObject(OBJ_BRUSH), logbrush(lb) {}
  LOGBRUSH logbrush;
  /// A pattern brush's own copy of its bitmap, nullptr for other brushes.
  std::shared_ptr<const Bitmap> pattern;
  bool hollow() const { return logbrush.lbStyle == BS_NULL; }
};

class Pen : public GdiObject {
 public:
  explicit Pen(const LOGPEN& lp) : GdiObject(OBJ_PEN), logpen(lp) {}
  LOGPEN logpen;
  bool null_pen() const { return logpen.lopnStyle == PS_NULL; }
  int width() const { return logpen.lopnWidth.x < 1 ? 1 : logpen.lopnWidth.x; }
};

class Font : public GdiObject {
 public:
  explicit Font(const LOGFONTW& lf) : GdiObject(OBJ_FONT), logfont(lf) {}
  LOGFONTW logfont;
  /// The font engine's face for this LOGFONTW, resolved on first use; never null.
  const font::Font& engine() const;

 private:
  mutable std::shared_ptr<const font::Font> m_engine;
};

class Palette : public GdiObject {
 public:
  explicit Palette(std::vector<PALETTEENTRY> e) : GdiObject(OBJ_PAL), entries(std::move(e)) {}
  std::vector<PALETTEENTRY> entries;
  std::vector<Rgb> colors() const;
};

/// The stock objects, created on first use and never freed.
std::shared_ptr<Brush> stock_brush(int index);
std::shared_ptr<Pen> stock_pen(int index);
std::shared_ptr<Font> stock_font(int index);
std::shared_ptr<Palette> default_palette();

/// The 256 colours of an 8-bit palette device: the 20 static colours at both ends, a 6 x 6 x 6 cube and
/// a grey ramp between them.
const std::vector<Rgb>& system_palette_colors();

}  // namespace gdi
