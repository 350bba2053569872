// Sizing a face for a request: the em size to set in FreeType and the TEXTMETRIC-style measures.
#include "platform/gdi/font/font_scale.h"

#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace gdi::font {
namespace {

// Font-unit measures of a face that the platform's text metrics come from.
struct FaceUnits {
  std::int64_t units_per_em = 2048;
  std::int64_t win_ascent = 1638, win_descent = 410;  // the cell: OS/2 usWinAscent/usWinDescent
  std::int64_t line_gap = 0;                          // hhea lineGap beyond the cell
  std::int64_t ave_width = 1024, max_width = 2048;
  std::int64_t underline_center = -220, underline_thickness = 100;
  std::int64_t strikeout_top = 530, strikeout_thickness = 100;
};

FaceUnits face_units(FT_Face face) {
  FaceUnits u;
  if (!face || face->units_per_EM == 0) return u;
  u.units_per_em = face->units_per_EM;
  u.win_ascent = face->ascender;
  u.win_descent = -face->descender;
  u.max_width = face->max_advance_width;
  u.ave_width = u.units_per_em / 2;
  u.underline_center = face->underline_position;
  u.underline_thickness = face->underline_thickness;
  u.strikeout_top = u.units_per_em * 3 / 10;
  u.strikeout_thickness = u.underline_thickness;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      u.win_ascent = os2->usWinAscent;
      u.win_descent = os2->usWinDescent;
    }
    if (os2->xAvgCharWidth > 0) u.ave_width = os2->xAvgCharWidth;
    if (os2->yStrikeoutSize > 0) {
      u.strikeout_top = os2->yStrikeoutPosition;
      u.strikeout_thickness = os2->yStrikeoutSize;
    }
  }
  // The platform puts the part of the typographic line gap that the cell does not already hold
  // into the external leading.
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  if (hhea) {
    const std::int64_t typo_extent = std::int64_t{hhea->Ascender} - hhea->Descender;
    u.line_gap = std::max<std::int64_t>(0, hhea->Line_Gap - ((u.win_ascent + u.win_descent) - typo_extent));
  }
  if (u.win_ascent + u.win_descent <= 0) {
    u.win_ascent = u.units_per_em * 4 / 5;
    u.win_descent = u.units_per_em / 5;
  }
  u.ave_width = std::max<std::int64_t>(1, u.ave_width);
  u.underline_thickness = std::max<std::int64_t>(1, u.underline_thickness);
  return u;
}

// Round-half-up division for the non-negative and negative numerators met here.
std::int64_t div_round(std::int64_t num, std::int64_t den) {
  return num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
}

int clamp_pixels(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 1, kMaxPixelSize)); }

}  // namespace

FaceScale scale_face(FT_Face face, const FontSpec& spec) {
  const FaceUnits u = face_units(face);
  const std::int64_t cell_units = u.win_ascent + u.win_descent;
  FaceScale s;
  Metrics& m = s.metrics;

  // Negative heights ask for the em, positive ones for the whole cell; the cell is split between
  // ascent and descent in the face's proportions so that it comes out at exactly the height asked.
  const std::int64_t requested = spec.height;
  if (requested > 0) {
    const int cell = clamp_pixels(requested);
    m.ascent = static_cast<int>(div_round(u.win_ascent * cell, cell_units));
    m.descent = cell - m.ascent;
    s.em_y = std::max<FT_F26Dot6>(64, div_round(std::int64_t{cell} * 64 * u.units_per_em, cell_units));
  } else {
    const int em = requested == 0 ? kDefaultCharHeight : clamp_pixels(-requested);
    m.ascent = static_cast<int>(div_round(u.win_ascent * em, u.units_per_em));
    m.descent = static_cast<int>(div_round(u.win_descent * em, u.units_per_em));
    s.em_y = FT_F26Dot6{em} * 64;
  }
  if (m.ascent + m.descent == 0) m.ascent = 1;  // a cell has at least one row
  m.height = m.ascent + m.descent;
  const std::int64_t em_pixels = div_round(s.em_y, 64);
  m.internal_leading = static_cast<int>(std::max<std::int64_t>(0, m.height - em_pixels));
  auto scale_y = [&](std::int64_t units) { return div_round(units * s.em_y, 64 * u.units_per_em); };
  m.external_leading = static_cast<int>(scale_y(u.line_gap));

  // A width asks for that average character width; the em is stretched horizontally to get it.
  if (spec.width != 0) {
    const int width = clamp_pixels(std::abs(std::int64_t{spec.width}));
    s.em_x = std::max<FT_F26Dot6>(1, div_round(std::int64_t{width} * 64 * u.units_per_em, u.ave_width));
  } else {
    s.em_x = s.em_y;
  }
  auto scale_x = [&](std::int64_t units) { return div_round(units * s.em_x, 64 * u.units_per_em); };
  m.ave_char_width = static_cast<int>(std::max<std::int64_t>(1, scale_x(u.ave_width)));
  m.max_char_width = static_cast<int>(std::max<std::int64_t>(m.ave_char_width, scale_x(u.max_width)));

  // Lines are at least one row thick and stay inside the cell, however small the font.
  auto place = [&](std::int64_t top, std::int64_t thickness, int& out_top, int& out_rows) {
    out_rows = static_cast<int>(std::clamp<std::int64_t>(scale_y(thickness), 1, m.height));
    out_top = static_cast<int>(std::clamp<std::int64_t>(top, 0, m.height - out_rows));
  };
  const int underline_rows = static_cast<int>(std::max<std::int64_t>(1, scale_y(u.underline_thickness)));
  place(m.ascent - scale_y(u.underline_center) - (underline_rows - 1) / 2, u.underline_thickness,
        s.underline_top, s.underline_rows);
  place(m.ascent - scale_y(u.strikeout_top), u.strikeout_thickness, s.strikeout_top, s.strikeout_rows);
  return s;
}

}  // namespace gdi::font
