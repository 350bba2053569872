// The boundary for fonts and text: CreateFontIndirectW, text metrics and extents, TextOutW and
// ExtTextOutW on top of the font engine's coverage masks.
#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/gdi/call_trace.h"
#include "platform/gdi/device_output.h"

using namespace gdi;

namespace {

const font::Font& dc_font(const Dc& dc) { return dc.state.font->engine(); }

Rgb blend(Rgb over, Rgb under, unsigned coverage) {
  // Adding 127 before the division rounds to the nearest value: a = 255, b = 0 and coverage 128
  // give (32640 + 127) / 255 = 128. Coverage 0 and 255 return b and a exactly.
  auto mix = [&](unsigned a, unsigned b) { return (a * coverage + b * (255 - coverage) + 127) / 255; };
  return make_rgb(mix(red_of(over), red_of(under)), mix(green_of(over), green_of(under)),
                  mix(blue_of(over), blue_of(under)));
}

/// Composites a coverage mask whose top-left lies at device point `at`, limited to `limit` (device) when
/// given. Palette and indexed targets take the text colour where coverage reaches 128; others blend.
void draw_mask(Dc& dc, const font::GlyphRunMask& mask, POINT at, const RECT* limit, Rgb color) {
  if (mask.width <= 0 || mask.height <= 0) return;
  const auto target = dc.target();
  if (!target) return;
  RECT cell{at.x, at.y, at.x + mask.width, at.y + mask.height};
  Region area = dc.visible_region(*target);
  // From here each rectangle lies inside the mask's cell, which keeps the offsets y - at.y and
  // r.left - at.x within the coverage array.
  area.intersect(cell);
  if (limit) area.intersect(*limit);
  if (area.empty()) return;
  const Surface& s = target->surface;
  const WriteRules rules = dc.draw_rules();
  const bool threshold = s.format->indexed() || rules.palette != nullptr;
  std::vector<Rgb> row;
  for (const RECT& r : area.rects()) {
    const int n = r.right - r.left;
    row.resize(static_cast<std::size_t>(n));
    for (int y = r.top; y < r.bottom; ++y) {
      // The region is in the DC's device coordinates; the target's origin shifts them to rows and
      // columns of the surface.
      const int sy = y + target->origin.y;
      const int sx = r.left + target->origin.x;
      // Blending needs the colours already under the text, so the row is read before it is
      // changed.
      read_row(s, sy, sx, n, row.data());
      const std::uint8_t* cov = mask.coverage.data() +
                                static_cast<std::size_t>(y - at.y) * static_cast<std::size_t>(mask.width) +
                                static_cast<std::size_t>(r.left - at.x);
      // Only the pixels the text touches are written back, in runs.
      int i = 0;
      while (i < n) {
        if (cov[i] == 0 || (threshold && cov[i] < 128)) {
          ++i;
          continue;
        }
        const int start = i;
        // The run ends at the first pixel the text leaves alone. Coverage 0, 90, 255, 0 gives one
        // run of two pixels when blending, but a run of one (the 255) under the threshold.
        for (; i < n && cov[i] != 0 && !(threshold && cov[i] < 128); ++i) {
          row[static_cast<std::size_t>(i)] =
              threshold || cov[i] == 255 ? color : blend(color, row[static_cast<std::size_t>(i)], cov[i]);
        }
        write_row(s, sy, sx + start, i - start, row.data() + start, rules);
      }
    }
  }
  // Reports the box of the clipped area once, after the last rectangle has been written.
  notify_drawn(dc, area.box());
}

/// Where the text cell's top-left lies for a reference point and the DC's alignment.
POINT cell_origin(const Dc& dc, POINT device_ref, int width, const font::Metrics& m) {
  const UINT align = dc.state.text_align;
  POINT p = device_ref;
  // TA_CENTER (6) contains the bit of TA_RIGHT (2), so it is compared whole and tested first; a
  // plain bit test would take right-aligned text for centred.
  if ((align & TA_CENTER) == TA_CENTER) {
    p.x -= width / 2;
  } else if (align & TA_RIGHT) {
    p.x -= width;
  }
  // The same overlap holds vertically: TA_BASELINE (24) contains the bit of TA_BOTTOM (8).
  if ((align & TA_BASELINE) == TA_BASELINE) {
    p.y -= m.ascent;
  } else if (align & TA_BOTTOM) {
    p.y -= m.height;
  }
  return p;
}

RECT device_rect(const Dc& dc, const RECT& logical) {
  const RECT r = dc.to_device(logical);
  return normalized_rect(r.left, r.top, r.right, r.bottom);
}

/// ExtTextOutW's work, shared with TextOutW.
BOOL text_out(Dc& dc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c,
              const INT* lpDx) {
  // A null string is accepted with a count of 0, so a call can fill its rectangle without drawing
  // text.
  if (c > 0 && !lpString) return FALSE;
  const font::Font& f = dc_font(dc);
  const font::Metrics& m = f.metrics();
  const std::u16string_view text(lpString ? lpString : u"", c);
  std::int64_t width = 0;
  if (lpDx) {
    for (UINT i = 0; i < c; ++i) width += lpDx[i];
  } else {
    width = f.advance(text);
  }
  // The sum is kept in 64 bits and then limited to 0 to 16777216, so it fits an int. A negative
  // total from lpDx becomes 0, which also skips the background cell below.
  const int w = static_cast<int>(std::clamp<std::int64_t>(width, 0, 1 << 24));
  const bool update_cp = (dc.state.text_align & TA_UPDATECP) != 0;
  // With TA_UPDATECP the x and y arguments are ignored and the text starts at the DC's current
  // position.
  const POINT ref = update_cp ? dc.state.position : POINT{x, y};
  const POINT origin = cell_origin(dc, dc.to_device(ref.x, ref.y), w, m);
  RECT limit{};
  const bool clipped = (options & ETO_CLIPPED) && lprect;
  // Computed even without ETO_CLIPPED, because ETO_OPAQUE fills the same rectangle.
  if (lprect) limit = device_rect(dc, *lprect);
  const Rgb bk = dc.resolve_color(dc.state.bk_color);
  if ((options & ETO_OPAQUE) && lprect) raster_region(dc, Region(limit), bk);
  // The backgrounds must be painted before the glyphs: draw_mask blends with what is already on
  // the surface, and a later fill would cover the text.
  if (dc.state.bk_mode == OPAQUE && w > 0) {
    Region cell(RECT{origin.x, origin.y, origin.x + w, origin.y + m.height});
    if (clipped) cell.intersect(limit);
    raster_region(dc, cell, bk);
  }
  const Rgb color = dc.resolve_color(dc.state.text_color);
  // With explicit advances each character is rendered alone at a running position: from x = 10,
  // advances 8, 6 and 7 put three characters at 10, 18 and 24.
  if (lpDx) {
    std::int64_t at = origin.x;
    for (UINT i = 0; i < c; ++i) {
      draw_mask(dc, f.render(text.substr(i, 1)), POINT{static_cast<LONG>(at), origin.y},
                clipped ? &limit : nullptr, color);
      at += lpDx[i];
    }
  } else if (c > 0) {
    draw_mask(dc, f.render(text), origin, clipped ? &limit : nullptr, color);
  }
  if (update_cp) {
    const UINT align = dc.state.text_align;
    // Centred text leaves the position where it was. From x = 100, text 40 wide moves it to 140
    // when left-aligned and to 60 when right-aligned.
    if ((align & TA_CENTER) != TA_CENTER) dc.state.position.x += (align & TA_RIGHT) ? -w : w;
  }
  return TRUE;
}

}  // namespace

HFONT CreateFontIndirectW(const LOGFONTW* lplf) {
  return guarded(HFONT{nullptr}, [&]() -> HFONT {
    if (!lplf) return nullptr;
    return static_cast<HFONT>(handles().add(std::make_shared<gdi::Font>(*lplf)));
  });
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* tm) {
  return traced(hdc, "GetTextMetricsW", {arg(hdc), arg(tm)}, FALSE, [&](Dc& dc) {
    if (!tm) return FALSE;
    const font::Metrics& m = dc_font(dc).metrics();
    *tm = TEXTMETRICW{};
    // The structure has just been cleared, so tmOverhang, the one field not set below, reads 0.
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internal_leading;
    tm->tmExternalLeading = m.external_leading;
    tm->tmAveCharWidth = m.ave_char_width;
    tm->tmMaxCharWidth = m.max_char_width;
    tm->tmWeight = m.weight;
    tm->tmDigitizedAspectX = dc.device_caps(LOGPIXELSX);
    tm->tmDigitizedAspectY = dc.device_caps(LOGPIXELSY);
    tm->tmFirstChar = u' ';
    tm->tmLastChar = 0xFFFC;
    tm->tmDefaultChar = u'?';
    tm->tmBreakChar = u' ';
    tm->tmItalic = m.italic ? 0xFF : 0;
    tm->tmUnderlined = m.underline ? 0xFF : 0;
    tm->tmStruckOut = m.strikeout ? 0xFF : 0;
    // Variable pitch, a scalable outline face, sans-serif family.
    tm->tmPitchAndFamily = 0x01 | 0x04 | 0x20;
    // The character set is the one asked for in the LOGFONTW, not something the engine's metrics
    // report.
    tm->tmCharSet = dc.state.font->logfont.lfCharSet;
    return TRUE;
  });
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl) {
  return traced(hdc, "GetTextExtentPoint32W", {arg(hdc), arg(lpString), c}, FALSE, [&](Dc& dc) {
    // A negative count is refused before the cast to size_t would turn it into a huge length. A
    // count of 0 succeeds even with a null string, giving width 0 and the font's full height.
    if (!psizl || c < 0 || (c > 0 && !lpString)) return FALSE;
    const font::Font& f = dc_font(dc);
    psizl->cx = c > 0 ? f.advance(std::u16string_view(lpString, static_cast<std::size_t>(c))) : 0;
    psizl->cy = f.metrics().height;
    return TRUE;
  });
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c,
                 const INT* lpDx) {
  return traced(hdc, "ExtTextOutW", {arg(hdc), x, y, options, arg(lprect), arg(lpString), c, arg(lpDx)},
                FALSE, [&](Dc& dc) { return text_out(dc, x, y, options, lprect, lpString, c, lpDx); });
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) {
  return traced(hdc, "TextOutW", {arg(hdc), x, y, arg(lpString), c}, FALSE, [&](Dc& dc) {
    // Has to come before the cast: -1 as a UINT would ask for 4294967295 characters.
    if (c < 0) return FALSE;
    // Without options or a rectangle nothing is clipped to a box, but the text cell is still
    // filled when the background mode is OPAQUE.
    return text_out(dc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
  });
}
