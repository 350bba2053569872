// Font: measuring and rendering runs of UTF-16 text with one FreeType face.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/gdi/font/face_lookup.h"
#include "platform/gdi/font/font_impl.h"

namespace gdi::font {
namespace {

// Masks larger than this are refused rather than allocated.
constexpr std::int64_t kMaxMaskBytes = std::int64_t{256} << 20;

// The slant of synthetic italics: a shear of about 12 degrees, as 16.16 fixed point.
constexpr FT_Fixed kItalicShear = 0x0366A;

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Calls f with each code point of a UTF-16 string; an unpaired surrogate becomes U+FFFD.
template <class F>
void for_each_code_point(std::u16string_view text, F&& f) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      f(0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      f(char32_t{0xFFFD});
    } else {
      f(char32_t{c});
    }
  }
}

// Copies FreeType's rendered bitmap into a top-down coverage array with 0..255 per pixel.
void copy_bitmap(const FT_Bitmap& bitmap, Glyph& g) {
  const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
  if (!mono && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
  g.width = static_cast<int>(bitmap.width);
  g.rows = static_cast<int>(bitmap.rows);
  g.coverage.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
  const int stride = std::abs(bitmap.pitch);
  const int max_gray = std::max(1, bitmap.num_grays - 1);
  for (int r = 0; r < g.rows; ++r) {
    // A negative pitch means the rows are stored bottom-up from the buffer's start.
    const unsigned char* row =
        bitmap.buffer + std::ptrdiff_t{bitmap.pitch >= 0 ? r : g.rows - 1 - r} * stride;
    std::uint8_t* out = g.coverage.data() + std::size_t(r) * g.width;
    for (int x = 0; x < g.width; ++x) {
      out[x] = mono ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0)
                    : static_cast<std::uint8_t>(row[x] * 255 / max_gray);
    }
  }
}

// Synthetic bold overstrikes the glyph `offset` pixels to the right, as the platform does for
// faces without a bold member; black-and-white glyphs stay black and white.
void embolden(Glyph& g, int offset) {
  g.advance += offset;
  if (g.coverage.empty()) return;
  const int width = g.width + offset;
  std::vector<std::uint8_t> out(std::size_t(width) * g.rows, 0);
  for (int r = 0; r < g.rows; ++r) {
    const std::uint8_t* in = g.coverage.data() + std::size_t(r) * g.width;
    std::uint8_t* dst = out.data() + std::size_t(r) * width;
    for (int x = 0; x < g.width; ++x) {
      for (int k = 0; k <= offset; ++k) dst[x + k] = std::max(dst[x + k], in[x]);
    }
  }
  g.width = width;
  g.coverage = std::move(out);
}

}  // namespace

FontImpl::FontImpl(const FontSpec& spec) : m_library(freetype_library()), m_spec(spec) {
  std::lock_guard lock(m_library->mutex);
  // The requested family first, then the default sans-serif face should the first be unreadable
  // or unscalable; with neither, the font has measures but no glyphs.
  std::optional<FaceChoice> choice;
  FT_Face face = nullptr;
  for (const std::string& family : {fontconfig_family(spec.face), std::string("sans-serif")}) {
    if (!m_library->library()) break;
    choice = find_face(m_library->config(), family, spec);
    if (!choice || FT_New_Face(m_library->library(), choice->file.c_str(), choice->index, &face) != 0) {
      face = nullptr;
      continue;
    }
    m_scale = scale_face(face, spec);
    if (FT_Set_Char_Size(face, m_scale.em_x, m_scale.em_y, 72, 72) == 0) break;
    FT_Done_Face(face);
    face = nullptr;
  }
  if (!face) m_scale = scale_face(nullptr, spec);

  Metrics& m = m_scale.metrics;
  const bool bold = spec.weight >= 600;
  m.weight = bold ? 700 : 400;
  if (face) {
    m_face = FaceHandle(m_library, face);
    m.family = choice->family;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const int face_weight =
        os2 && os2->version != 0xFFFF && os2->usWeightClass >= 100 && os2->usWeightClass <= 1000
            ? os2->usWeightClass
            : (face->style_flags & FT_STYLE_FLAG_BOLD ? 700 : 400);
    const bool face_bold = face_weight >= 600 || (face->style_flags & FT_STYLE_FLAG_BOLD);
    m.weight = face_weight;
    // A family without the bold or italic member asked for gets it synthesised from the one found.
    if (bold && !face_bold) {
      m_bold_offset = std::max(1, static_cast<int>((m_scale.em_y / 64 + 12) / 24));
      m.weight = 700;
      m.ave_char_width += m_bold_offset;
      m.max_char_width += m_bold_offset;
    }
    m_synthetic_italic = spec.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
  }
  m.italic = spec.italic;
  m.underline = spec.underline;
  m.strikeout = spec.strikeout;
}

Glyph FontImpl::load_glyph(char32_t code_point) const {
  Glyph g;
  if (code_point == U'\t') {
    g.advance = glyph(U' ').advance;
    return g;
  }
  if (is_control(code_point)) return g;
  if (!m_face) {
    g.advance = m_scale.metrics.ave_char_width;
    return g;
  }
  FT_Face face = m_face.get();
  const FT_Int32 flags = FT_LOAD_NO_BITMAP | (m_spec.antialias ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
  // A character the face lacks maps to glyph 0, the face's notdef box.
  const FT_UInt index = FT_Get_Char_Index(face, code_point);
  if (FT_Load_Glyph(face, index, flags) != 0 && (index == 0 || FT_Load_Glyph(face, 0, flags) != 0)) {
    g.advance = m_scale.metrics.ave_char_width;
    return g;
  }
  FT_GlyphSlot slot = face->glyph;
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (m_synthetic_italic && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
    FT_Outline_Transform(&slot->outline, &shear);
  }
  if (FT_Render_Glyph(slot, m_spec.antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0) {
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    copy_bitmap(slot->bitmap, g);
  }
  if (m_bold_offset > 0) embolden(g, m_bold_offset);
  return g;
}

const Glyph& FontImpl::glyph(char32_t code_point) const {
  if (auto it = m_glyphs.find(code_point); it != m_glyphs.end()) return it->second;
  Glyph g = load_glyph(code_point);
  return m_glyphs.emplace(code_point, std::move(g)).first->second;
}

int FontImpl::advance_locked(std::u16string_view text) const {
  std::int64_t total = 0;
  for_each_code_point(text, [&](char32_t c) { total += glyph(c).advance; });
  return static_cast<int>(std::clamp<std::int64_t>(total, 0, INT_MAX));
}

int FontImpl::advance(std::u16string_view text) const {
  std::lock_guard lock(m_library->mutex);
  return advance_locked(text);
}

GlyphRunMask FontImpl::render(std::u16string_view text) const {
  std::lock_guard lock(m_library->mutex);
  const Metrics& m = m_scale.metrics;
  GlyphRunMask mask;
  const int width = advance_locked(text);
  if (width == 0) {
    mask.height = m.height;
    return mask;
  }
  if (std::int64_t{width} * m.height > kMaxMaskBytes) return mask;
  mask.width = width;
  mask.height = m.height;
  mask.coverage.assign(std::size_t(width) * m.height, 0);

  std::int64_t pen = 0;
  for_each_code_point(text, [&](char32_t c) {
    const Glyph& g = glyph(c);
    for (int r = 0; r < g.rows; ++r) {
      const std::int64_t y = std::int64_t{m.ascent} - g.top + r;
      if (y < 0 || y >= m.height) continue;
      const std::uint8_t* in = g.coverage.data() + std::size_t(r) * g.width;
      std::uint8_t* out = mask.coverage.data() + std::size_t(y) * width;
      const std::int64_t x0 = pen + g.left;
      const int first = static_cast<int>(std::clamp<std::int64_t>(-x0, 0, g.width));
      const int last = static_cast<int>(std::clamp<std::int64_t>(width - x0, 0, g.width));
      for (int x = first; x < last; ++x) out[x0 + x] = std::max(out[x0 + x], in[x]);
    }
    pen += g.advance;
  });

  auto fill_rows = [&](int top, int rows) {
    std::fill_n(mask.coverage.begin() + std::ptrdiff_t(top) * width, std::size_t(rows) * width, 255);
  };
  if (m_spec.underline) fill_rows(m_scale.underline_top, m_scale.underline_rows);
  if (m_spec.strikeout) fill_rows(m_scale.strikeout_top, m_scale.strikeout_rows);
  return mask;
}

Font::Font(std::unique_ptr<FontImpl> impl) : m_impl(std::move(impl)) {}
Font::~Font() = default;
const Metrics& Font::metrics() const { return m_impl->metrics(); }
int Font::advance(std::u16string_view text) const { return m_impl->advance(text); }
GlyphRunMask Font::render(std::u16string_view text) const { return m_impl->render(text); }

}  // namespace gdi::font
