// Measuring and drawing runs of text for the text controls: a measuring DC with a font, a font selection
// guard, and word wrapping to a width.
#pragma once

#include <string_view>
#include <vector>

#include "platform/gdi/wingdi.h"
#include "platform/vcl/types.h"

namespace vcl {

/// Selects a font into a DC for the guard's lifetime.
class FontSelection {
 public:
  FontSelection(HDC dc, HFONT font) : m_dc(dc), m_old(SelectObject(dc, font)) {}
  ~FontSelection() {
    if (m_old != nullptr) SelectObject(m_dc, m_old);
  }
  FontSelection(const FontSelection&) = delete;
  FontSelection& operator=(const FontSelection&) = delete;

 private:
  HDC m_dc;
  HGDIOBJ m_old;
};

/// A screen-compatible memory DC with one font selected, for measuring text in that font.
class TextMeasure {
 public:
  explicit TextMeasure(HFONT font);
  ~TextMeasure();
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;

  /// The advance of the text in pixels; 0 for empty text.
  int width(std::u16string_view text) const;
  /// The font's cell height (ascent plus descent).
  int height() const { return m_metrics.tmHeight; }
  const TEXTMETRICW& metrics() const { return m_metrics; }
  HDC dc() const { return m_dc; }

 private:
  HDC m_dc = nullptr;
  HGDIOBJ m_old = nullptr;
  TEXTMETRICW m_metrics{};
};

/// The advance of the text in the font selected into dc; 0 for empty text.
int text_width(HDC dc, std::u16string_view text);

/// Where one paragraph of text breaks into lines no wider than max_width: the offset at which each line
/// after the first starts. A line breaks after the last blank that lets it fit, or, in a word wider than
/// the width, after the last character that fits (always at least one); blanks stay at the end of their
/// line. `measure(from, to)` gives the width of the paragraph's characters [from, to).
template <typename Measure>
std::vector<int> wrap_paragraph(std::u16string_view text, int max_width, const Measure& measure) {
  std::vector<int> breaks;
  const int n = static_cast<int>(text.size());
  int start = 0;
  while (start < n && measure(start, n) > max_width) {
    // The longest prefix that fits, found by bisection (widths grow with the length).
    int lo = start + 1;
    int hi = n;
    while (lo < hi) {
      const int mid = (lo + hi + 1) / 2;
      if (measure(start, mid) <= max_width) {
        lo = mid;
      } else {
        hi = mid - 1;
      }
    }
    int end = lo;
    // Blanks right after the fitting part go on this line too.
    while (end < n && text[static_cast<std::size_t>(end)] == u' ') ++end;
    if (end < n) {
      int blank = end;
      while (blank > start && text[static_cast<std::size_t>(blank - 1)] != u' ') --blank;
      if (blank > start) end = blank;
    }
    if (end >= n) break;
    breaks.push_back(end);
    start = end;
  }
  return breaks;
}

}  // namespace vcl
