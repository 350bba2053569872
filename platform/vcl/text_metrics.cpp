// The measuring DC of the text controls.
#include "platform/vcl/text_metrics.h"

namespace vcl {

// Measures text through a memory DC that keeps the font selected for the object's lifetime; if no
// DC can be created, the metrics stay zero and width() answers 0.
TextMeasure::TextMeasure(HFONT font) {
  m_dc = CreateCompatibleDC(nullptr);
  if (m_dc == nullptr) return;
  m_old = SelectObject(m_dc, font);
  GetTextMetricsW(m_dc, &m_metrics);
}

TextMeasure::~TextMeasure() {
  if (m_dc == nullptr) return;
  // The font must leave the DC before its owner can delete it.
  if (m_old != nullptr) SelectObject(m_dc, m_old);
  DeleteDC(m_dc);
}

int TextMeasure::width(std::u16string_view text) const {
  return m_dc == nullptr ? 0 : text_width(m_dc, text);
}

int text_width(HDC dc, std::u16string_view text) {
  if (text.empty()) return 0;
  SIZE s{0, 0};
  GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(text.data()), static_cast<int>(text.size()), &s);
  return s.cx;
}

}  // namespace vcl
