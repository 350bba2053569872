// A face at one size and style, with its cache of rendered glyphs; the implementation behind Font.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gdi/font/font_engine.h"
#include "platform/gdi/font/font_scale.h"
#include "platform/gdi/font/freetype_library.h"

namespace gdi::font {

/// One character's image: coverage rows of `width` values, placed `left` pixels right of the pen
/// and `top` rows above the baseline.
struct Glyph {
  int advance = 0;
  int left = 0, top = 0, width = 0, rows = 0;
  std::vector<std::uint8_t> coverage;
};

class FontImpl {
 public:
  /// Always succeeds: without any usable face the font measures like a plain sans face and draws
  /// only its underline and strikeout.
  explicit FontImpl(const FontSpec& spec);

  const Metrics& metrics() const { return m_scale.metrics; }
  int advance(std::u16string_view text) const;
  GlyphRunMask render(std::u16string_view text) const;

 private:
  /// The cached glyph for `code_point`, rendering it on first use. Caller holds the library lock.
  const Glyph& glyph(char32_t code_point) const;
  Glyph load_glyph(char32_t code_point) const;
  /// Sum of the advances, saturated at INT_MAX. Caller holds the library lock.
  int advance_locked(std::u16string_view text) const;

  std::shared_ptr<FreeTypeLibrary> m_library;
  FaceHandle m_face;  // nil when no face could be opened
  FontSpec m_spec;
  FaceScale m_scale;
  int m_bold_offset = 0;  // pixels of synthetic emboldening, 0 for none
  bool m_synthetic_italic = false;
  mutable std::unordered_map<char32_t, Glyph> m_glyphs;  // guarded by the library lock
};

}  // namespace gdi::font
