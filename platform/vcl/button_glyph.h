// Glyphs on buttons: a bitmap strip drawn with its bottom-left pixel's colour transparent, greyed when
// disabled, laid out beside a caption as bitmap buttons and speed buttons place them.
#pragma once

#include "platform/vcl/bitmap.h"

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

/// Identifiers of TButtonLayout as form descriptions write them.
inline constexpr std::string_view kButtonLayoutNames[] = {"blGlyphLeft", "blGlyphRight", "blGlyphTop",
                                                          "blGlyphBottom"};

namespace vcl {

/// What a button face shows: an optional glyph strip of `num_glyphs` images (up, disabled, clicked,
/// down) and a caption.
struct ButtonContent {
  const TBitmap* glyph = nullptr;  // nil or empty: caption only
  int num_glyphs = 1;
  const String* caption = nullptr;
  const TFont* font = nullptr;
  TButtonLayout layout = blGlyphLeft;
  int margin = -1;  // -1: the glyph and caption together are centred
  int spacing = 4;  // between glyph and caption; -1: centred in the room left
};

/// Draws the w x h part of `bitmap` whose left edge is at column src_x to (x, y) of the DC, leaving out
/// the pixels of colour `transparent`. Embossed, only its dark pixels are drawn: in the highlight colour
/// one pixel down-right, then in the shadow colour, as the platform shows a disabled image.
void draw_transparent(HDC dc, const TBitmap& bitmap, int src_x, int w, int h, int x, int y,
                      COLORREF transparent, bool emboss);

/// The size of one image of a glyph strip (the strip's width divided by the number of images).
SIZE glyph_size(const TBitmap& glyph, int num_glyphs);

/// Draws image `index` of the strip at (x, y); pixels of the colour of the strip's bottom-left pixel are
/// left alone. Disabled and without an image of its own for that, the image is drawn embossed: its
/// dark pixels in the highlight colour one pixel down-right, then in the shadow colour.
void draw_glyph(HDC dc, const TBitmap& glyph, int num_glyphs, int index, int x, int y, bool enabled);

/// Lays out and draws glyph and caption inside r, shifted by `offset` pixels right and down (a pressed
/// button's face).
void draw_button_content(HDC dc, const ButtonContent& content, const RECT& r, bool enabled, int image_index,
                         int offset);

}  // namespace vcl
