// Stock brushes, pens, fonts and palettes, and the system palette of palette devices.
#include "platform/gdi/drawing_objects.h"

#include <array>

namespace gdi {

namespace {

// The static colours of the platform's default palette, in palette order.
constexpr std::array<Rgb, 20> kStaticColors = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
    0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Registers the object in the handle table and hands the same pointer back. The callers run it
// inside the initialisers of function-local statics, so each stock object is registered once.
template <class T>
std::shared_ptr<T> make_stock(std::shared_ptr<T> object) {
  handles().add(object, true);
  return object;
}

}  // namespace

// Keeps the order of the entries, so a palette index also selects its colour here; peFlags is
// dropped.
std::vector<Rgb> Palette::colors() const {
  std::vector<Rgb> out;
  out.reserve(entries.size());
  for (const auto& e : entries) out.push_back(make_rgb(e.peRed, e.peGreen, e.peBlue));
  return out;
}

// The resolved face is kept in m_engine, so changing logfont after the first call has no effect on
// it.
const font::Font& Font::engine() const {
  if (!m_engine) {
    font::FontSpec spec;
    // A face name may fill the whole array without a terminator, so the length is bounded by
    // LF_FACESIZE.
    std::size_t n = 0;
    while (n < LF_FACESIZE && logfont.lfFaceName[n]) ++n;
    spec.face.assign(logfont.lfFaceName, n);
    spec.height = logfont.lfHeight;
    // Only the size of the width counts, while the height above keeps its sign.
    spec.width = logfont.lfWidth < 0 ? -logfont.lfWidth : logfont.lfWidth;
    spec.weight = logfont.lfWeight == FW_DONTCARE ? FW_NORMAL : logfont.lfWeight;
    spec.italic = logfont.lfItalic != 0;
    spec.underline = logfont.lfUnderline != 0;
    spec.strikeout = logfont.lfStrikeOut != 0;
    spec.antialias = logfont.lfQuality == ANTIALIASED_QUALITY;
    m_engine = font::resolve(spec);
  }
  return *m_engine;
}

std::shared_ptr<Brush> stock_brush(int index) {
  static const std::array<std::shared_ptr<Brush>, 6> brushes = [] {
    std::array<std::shared_ptr<Brush>, 6> b;
    const COLORREF colors[5] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64),
                                RGB(0, 0, 0)};
    // The slots follow the numbering of the stock constants, WHITE_BRUSH being 0 and NULL_BRUSH 5,
    // so the index needs no translation below.
    for (int i = 0; i < 5; ++i) b[i] = make_stock(std::make_shared<Brush>(LOGBRUSH{BS_SOLID, colors[i], 0}));
    b[5] = make_stock(std::make_shared<Brush>(LOGBRUSH{BS_NULL, 0, 0}));
    return b;
  }();
  if (index < WHITE_BRUSH || index > NULL_BRUSH) return nullptr;
  return brushes[static_cast<std::size_t>(index)];
}

std::shared_ptr<Pen> stock_pen(int index) {
  static const std::array<std::shared_ptr<Pen>, 3> pens = {
      make_stock(std::make_shared<Pen>(LOGPEN{PS_SOLID, POINT{1, 0}, RGB(255, 255, 255)})),
      make_stock(std::make_shared<Pen>(LOGPEN{PS_SOLID, POINT{1, 0}, RGB(0, 0, 0)})),
      make_stock(std::make_shared<Pen>(LOGPEN{PS_NULL, POINT{1, 0}, 0}))};
  if (index < WHITE_PEN || index > NULL_PEN) return nullptr;
  // Pen constants continue after the brushes, so WHITE_PEN is subtracted to reach slot 0.
  return pens[static_cast<std::size_t>(index - WHITE_PEN)];
}

std::shared_ptr<Font> stock_font(int index) {
  auto make = [](LONG height, LONG weight, const char16_t* face) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    // Stops one short of the array's end, so the zero left by lf{} still terminates the longest
    // name.
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
    return make_stock(std::make_shared<Font>(lf));
  };
  // The classic GUI font: 8-point MS Sans Serif at 96 dpi, 11 pixels tall.
  static const std::shared_ptr<Font> gui = make(-11, FW_NORMAL, u"MS Sans Serif");
  // Both fonts are made on the first call, whichever index was asked for. A positive height is a
  // cell height; the negative one above is a character height.
  static const std::shared_ptr<Font> system = make(16, FW_BOLD, u"System");
  if (index == DEFAULT_GUI_FONT) return gui;
  if (index == SYSTEM_FONT) return system;
  return nullptr;
}

std::shared_ptr<Palette> default_palette() {
  static const std::shared_ptr<Palette> palette = [] {
    std::vector<PALETTEENTRY> e;
    for (Rgb c : kStaticColors) {
      // The entries carry no flags, and keep the order of kStaticColors.
      e.push_back(PALETTEENTRY{static_cast<BYTE>(red_of(c)), static_cast<BYTE>(green_of(c)),
                               static_cast<BYTE>(blue_of(c)), 0});
    }
    return make_stock(std::make_shared<Palette>(std::move(e)));
  }();
  return palette;
}

// The table is built in index order: 10 static colours, 216 cube colours, 20 greys and the last 10
// static colours, 256 in all. Changing the size of one part shifts the indices of those after it.
const std::vector<Rgb>& system_palette_colors() {
  static const std::vector<Rgb> colors = [] {
    std::vector<Rgb> c(kStaticColors.begin(), kStaticColors.begin() + 10);
    // Six levels in steps of 51 reach from 0 to 255. Blue varies fastest, so a cube colour sits at
    // 10 + 36r + 6g + b; r = 1, g = 0, b = 2 is index 48.
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) c.push_back(make_rgb(r * 51, g * 51, b * 51));
    // Dividing by 21 leaves out both black and white, which the static colours already hold: the
    // ramp runs from 12 at i = 1 to 242 at i = 20.
    for (int i = 1; i <= 20; ++i) {
      const unsigned v = static_cast<unsigned>(i * 255 / 21);
      c.push_back(make_rgb(v, v, v));
    }
    c.insert(c.end(), kStaticColors.begin() + 10, kStaticColors.end());
    return c;
  }();
  return colors;
}

}  // namespace gdi
