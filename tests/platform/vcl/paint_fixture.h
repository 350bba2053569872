// Pixel fixtures of the painting tests: DIB sections to paint into and a sample form with the demo's
// kinds of controls.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace vcl_test {

/// A top-down DIB section of 24 or 32 bits selected into a memory DC, filled with one colour.
class Surface {
 public:
  Surface(int width, int height, int bits, COLORREF fill) : m_width(width), m_height(height), m_bits(bits) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = -height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = static_cast<WORD>(bits);
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &m_pixels, nullptr, 0);
    m_old = SelectObject(m_dc, m_bitmap);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) set(x, y, fill);
    }
  }
  ~Surface() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  HDC dc() const { return m_dc; }
  int width() const { return m_width; }
  int height() const { return m_height; }
  COLORREF at(int x, int y) const {
    const BYTE* p = row(y) + x * (m_bits / 8);
    return RGB(p[2], p[1], p[0]);
  }
  void set(int x, int y, COLORREF c) {
    BYTE* p = row(y) + x * (m_bits / 8);
    p[0] = GetBValue(c);
    p[1] = GetGValue(c);
    p[2] = GetRValue(c);
    if (m_bits == 32) p[3] = 0;
  }

 private:
  BYTE* row(int y) const {
    const int stride = ((m_width * m_bits + 31) / 32) * 4;
    return static_cast<BYTE*>(m_pixels) + static_cast<std::ptrdiff_t>(y) * stride;
  }
  int m_width;
  int m_height;
  int m_bits;
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_old = nullptr;
  void* m_pixels = nullptr;
};

/// A form with one of each control the demo shows, built from a form description.
class TSampleForm : public TForm {
  VCL_DECLARE_CLASS(TSampleForm)
 public:
  using TForm::TForm;
  TPanel* Panel1 = nullptr;
  TImage* Image1 = nullptr;
  TScrollBox* Box1 = nullptr;

 protected:
  std::string_view FormDescription() const override;
};

/// The sample form's picture: a 16 x 8 bitmap of coloured stripes.
inline void fill_sample_picture(TImage* image) {
  TBitmap* b = image->Picture()->Bitmap();
  b->SetSize(16, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      b->Canvas()->SetPixels(x, y, (x / 4) % 2 == 0 ? (y < 4 ? clRed : clNavy) : (y < 4 ? clLime : clYellow));
    }
  }
  image->Invalidate();
}

}  // namespace vcl_test
