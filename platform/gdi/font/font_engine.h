// The software GDI's font engine: finds a face for a LOGFONT-like request and renders text into coverage
// masks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gdi::font {

/// What a caller asks for, in the terms of LOGFONTW.
struct FontSpec {
  std::u16string face;
  /// lfHeight in pixels (logical units; nothing scales it by resolution): negative = character (em)
  /// height, positive = cell height (ascent + descent), 0 = the default size (character height 12).
  int height = 0;
  /// Average character width in pixels; 0 = the face's natural width at this height.
  int width = 0;
  /// 0 (don't care) means 400; 600 and more asks for bold.
  int weight = 400;
  bool italic = false, underline = false, strikeout = false;
  /// Grey coverage instead of the default pixel-exact black-and-white rendering.
  bool antialias = false;

  bool operator==(const FontSpec&) const = default;
};

/// The font's measures with the meaning of TEXTMETRICW's fields; height == ascent + descent always.
struct Metrics {
  int height = 0, ascent = 0, descent = 0, internal_leading = 0, external_leading = 0;
  int ave_char_width = 0, max_char_width = 0, weight = 0;
  bool italic = false, underline = false, strikeout = false;
  /// The family of the face actually used, e.g. u"Liberation Sans" for a request for Arial.
  std::u16string family;
};

/// A rendered run of text: top-down rows of `width` coverage values 0..255.
/// (0, 0) is the top-left of the text cell, row `ascent` is the baseline, height is the font's
/// cell height and width the run's advance. Without antialiasing every value is 0 or 255.
struct GlyphRunMask {
  int width = 0, height = 0;
  std::vector<std::uint8_t> coverage;
};

class FontImpl;

/// One face at one size and style. Immutable after creation; its member functions may be called
/// from several threads at once.
class Font {
 public:
  /// Made by resolve(); not meant to be called directly.
  explicit Font(std::unique_ptr<FontImpl> impl);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const Metrics& metrics() const;

  /// Width in pixels of `text` drawn with this font: the sum of the characters' advances, without
  /// kerning. A tab advances like a space; other control characters (U+0000-U+001F, U+007F-U+009F)
  /// advance nothing and draw nothing. A character the face lacks draws the face's notdef glyph.
  int advance(std::u16string_view text) const;

  /// The text's coverage, clipped to its cell (advance(text) x metrics().height), with underline and
  /// strikeout drawn in. An empty text gives width 0. A run whose mask would exceed 256 MiB gives an
  /// empty mask (width and height 0) rather than an allocation failure.
  GlyphRunMask render(std::u16string_view text) const;

 private:
  std::unique_ptr<FontImpl> m_impl;
};

/// The font for `spec`; never null. Unknown faces fall back to the default sans-serif face.
/// Equal specs give the same font object while it is cached.
std::shared_ptr<const Font> resolve(const FontSpec& spec);

}  // namespace gdi::font
