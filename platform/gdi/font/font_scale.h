// Sizing a face for a request: the em size to set in FreeType and the TEXTMETRIC-style measures.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/gdi/font/font_engine.h"

namespace gdi::font {

/// Largest character height and width accepted, in pixels; larger requests are clamped. A glyph of
/// this size is already 16 MiB of coverage.
constexpr int kMaxPixelSize = 4096;
/// Character height used for a request of height 0.
constexpr int kDefaultCharHeight = 12;

/// A face's size for one request. Rows are counted from the top of the cell.
struct FaceScale {
  FT_F26Dot6 em_x = 0, em_y = 0;  // em size in 26.6 pixels, for FT_Set_Char_Size
  Metrics metrics;                // family, weight and styles are left for the caller to fill
  int underline_top = 0, underline_rows = 1;
  int strikeout_top = 0, strikeout_rows = 1;
};

/// Sizes `face` (nil: no face at all, then plausible measures of an empty sans font) for `spec`.
FaceScale scale_face(FT_Face face, const FontSpec& spec);

}  // namespace gdi::font
