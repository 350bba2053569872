// Forms and surfaces for the form printer's tests: a sample form with many colours, a DIB section to
// paint a form into directly, leak counters for GDI objects and windows, and settings put back per test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gdi/gdi_testing.h"
#include "platform/user/winuser.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "printing/PrnForm.h"
#include "tests/support/leak_check.h"

namespace prnform_test {

// GDI objects and windows must not outlive a test; the application's own window lives for the program.
inline const bool kCountersRegistered = [] {
  prn::testing::register_leak_counter("GDI objects", [] { return gdi::testing::live_objects_total(); });
  prn::testing::register_leak_counter("windows", [] {
    return user::testing::live_windows() -
           (Application->HandleAllocated() && IsWindow(Application->Handle()) ? 1 : 0);
  });
  return true;
}();

/// A 24-bit DIB section in a memory DC, filled with one colour.
class Surface {
 public:
  Surface(int width, int height, COLORREF fill) : m_width(width), m_height(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    m_dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_old = SelectObject(m_dc, m_bitmap);
    HBRUSH brush = CreateSolidBrush(fill);
    const RECT all{0, 0, width, height};
    FillRect(m_dc, &all, brush);
    DeleteObject(brush);
  }
  ~Surface() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  HDC dc() const { return m_dc; }
  COLORREF at(int x, int y) const { return GetPixel(m_dc, x, y); }
  std::vector<COLORREF> pixels() const {
    std::vector<COLORREF> out;
    for (int y = 0; y < m_height; ++y) {
      for (int x = 0; x < m_width; ++x) out.push_back(at(x, y));
    }
    return out;
  }

 private:
  int m_width;
  int m_height;
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
};

/// A windowed control painting a grid of 2 x 2 cells in as many colours as it has cells.
class TGradientPanel : public TCustomControl {
  VCL_DECLARE_CLASS(TGradientPanel)
 public:
  explicit TGradientPanel(TComponent* AOwner) : TCustomControl(AOwner) {}

 protected:
  void Paint() override {
    HDC dc = Canvas()->Handle();
    for (int y = 0; y < Height(); y += 2) {
      for (int x = 0; x < Width(); x += 2) {
        HBRUSH brush = CreateSolidBrush(RGB(x * 4 % 256, y * 5 % 256, (x + y) % 256));
        const RECT cell{x, y, x + 2, y + 2};
        FillRect(dc, &cell, brush);
        DeleteObject(brush);
      }
    }
  }
};
inline VCL_DEFINE_CLASS(TGradientPanel, TCustomControl)

    /// The form's OnPaint handler: two rectangles in the form's own colours.
    struct FormPainter {
  TCustomForm* form = nullptr;
  int calls = 0;
  int raise_at_call = 0;  // 1-based call that raises; 0: none
  void paint(TObject*) {
    ++calls;
    if (calls == raise_at_call) throw std::runtime_error("paint fault");
    HDC dc = form->Canvas()->Handle();
    HBRUSH red = CreateSolidBrush(RGB(200, 30, 30));
    const RECT a{6, 6, 60, 30};
    FillRect(dc, &a, red);
    DeleteObject(red);
    HBRUSH blue = CreateSolidBrush(RGB(20, 40, 180));
    const RECT b{150, 100, 170, 118};
    FillRect(dc, &b, blue);
    DeleteObject(blue);
  }
};

/// A borderless form of 180 x 130 client pixels with an OnPaint handler, a label, a button, a panel of
/// many colours holding a button, and a hidden panel. Freed with the object.
class SampleForm {
 public:
  SampleForm() {
    m_form = New<TForm>(nullptr);
    m_form->SetBorderStyle(bsNone);
    m_form->SetBounds(0, 0, 180, 130);
    m_form->SetColor(static_cast<TColor>(RGB(230, 225, 200)));
    painter.form = m_form;
    m_form->SetOnPaint(MakeEvent<&FormPainter::paint>(&painter));

    label = New<TLabel>(m_form);
    label->SetParent(m_form);
    label->SetAutoSize(false);
    label->SetBounds(8, 104, 60, 16);
    label->SetCaption(u"Label");

    button = New<TButton>(m_form);
    button->SetParent(m_form);
    button->SetBounds(8, 40, 56, 22);
    button->SetCaption(u"OK");

    panel = New<TGradientPanel>(m_form);
    panel->SetParent(m_form);
    panel->SetBounds(80, 12, 84, 70);

    inner = New<TButton>(m_form);
    inner->SetParent(panel);
    inner->SetBounds(6, 44, 50, 20);
    inner->SetCaption(u"In");

    hidden = New<TGradientPanel>(m_form);
    hidden->SetParent(m_form);
    hidden->SetBounds(0, 0, 40, 40);
    hidden->SetVisible(false);
  }
  ~SampleForm() { m_form->Free(); }
  SampleForm(const SampleForm&) = delete;
  SampleForm& operator=(const SampleForm&) = delete;

  TForm* form() const { return m_form; }
  int width() const { return m_form->ClientWidth(); }
  int height() const { return m_form->ClientHeight(); }

  FormPainter painter;
  TLabel* label = nullptr;
  TButton* button = nullptr;
  TGradientPanel* panel = nullptr;
  TButton* inner = nullptr;
  TGradientPanel* hidden = nullptr;

 private:
  TForm* m_form = nullptr;
};

/// Puts the form printer's settings back to their defaults around each test.
class FormPrinterTest : public ::testing::Test {
 public:
  static void defaults() {
    PrnFormSetShowErrors(0);
    PrnFormSetUseDdb(0);
    PrnFormSetSleepAfterBlt(-1);
    PrnFormSetMessageOwner(nullptr);
    PrnFormSetReduction(1, 1);
    PrnFormSetWinStretch(0);
    user::clear_shown_message_boxes();
    user::testing::clear_message_queue();
  }

 protected:
  void SetUp() override { defaults(); }
  void TearDown() override { defaults(); }
};

}  // namespace prnform_test
