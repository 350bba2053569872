// The boundary for logical palettes.
#include <algorithm>

#include "platform/gdi/call_trace.h"

using namespace gdi;

// Creates logical palettes, attaches them to DCs and answers queries about their entries. A
// palette lives in the handle table and the other functions find it there. Selecting one only
// changes the DC's state; on a palette screen its colours reach the device when RealizePalette
// passes them on, so selection has to come first.
HPALETTE CreatePalette(const LOGPALETTE* plpal) {
  return guarded(HPALETTE{nullptr}, [&]() -> HPALETTE {
    if (!plpal || plpal->palVersion != 0x300 || plpal->palNumEntries == 0) return nullptr;
    std::vector<PALETTEENTRY> entries(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
    return static_cast<HPALETTE>(handles().add(std::make_shared<Palette>(std::move(entries))));
  });
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd) {
  return traced(hdc, "SelectPalette", {arg(hdc), arg(hPal), bForceBkgd}, HPALETTE{nullptr},
                [&](Dc& dc) -> HPALETTE {
                  auto palette = handles().find_as<Palette>(hPal);
                  if (!palette) return nullptr;
                  // Only one window is ever in the foreground here, so the force-background flag
                  // changes nothing about how colours map.
                  HPALETTE previous = static_cast<HPALETTE>(dc.state.palette.handle());
                  // The old handle is read before this assignment, which replaces the selection it
                  // comes from.
                  dc.state.palette = Selected<Palette>(std::move(palette));
                  return previous;
                });
}

UINT RealizePalette(HDC hdc) {
  return traced(hdc, "RealizePalette", {arg(hdc)}, GDI_ERROR, [](Dc& dc) -> UINT {
    if (!dc.palette_device() || !dc.state.palette) return 0;
    // A printer DC is created with a screen as well, so the kind is tested first to keep a print
    // job from changing the screen's colours.
    if (dc.kind() != DcKind::Printer && dc.screen()) return dc.screen()->realize(dc.state.palette->colors());
    // A palette printer takes the colours as they come: every entry maps, at most the 236 free ones.
    return static_cast<UINT>(std::min<std::size_t>(dc.state.palette->entries.size(), 236));
  });
}

UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, PALETTEENTRY* pPalEntries) {
  auto palette = handles().find_as<Palette>(hpal);
  if (!palette) return 0;
  const std::size_t n = palette->entries.size();
  // A null buffer asks for the size: the full entry count comes back whatever iStart and cEntries
  // are.
  if (!pPalEntries) return static_cast<UINT>(n);
  if (iStart >= n) return 0;
  // iStart is below n here, so the subtraction cannot wrap. With 16 entries, iStart 12 and
  // cEntries 10, four are copied.
  const std::size_t count = std::min<std::size_t>(cEntries, n - iStart);
  std::copy_n(palette->entries.begin() + iStart, count, pPalEntries);
  return static_cast<UINT>(count);
}

UINT GetNearestPaletteIndex(HPALETTE h, COLORREF color) {
  auto palette = handles().find_as<Palette>(h);
  if (!palette) return CLR_INVALID;
  const auto colors = palette->colors();
  const Rgb c = rgb_from_colorref(color);
  UINT best = 0;
  // front() needs at least one colour; CreatePalette refuses a count of zero.
  int best_distance = colour_distance(colors.front(), c);
  for (std::size_t i = 1; i < colors.size(); ++i) {
    const int d = colour_distance(colors[i], c);
    // The strict comparison keeps the lowest index when distances tie, so the first of two equal
    // colours wins.
    if (d < best_distance) {
      best_distance = d;
      best = static_cast<UINT>(i);
    }
  }
  return best;
}
