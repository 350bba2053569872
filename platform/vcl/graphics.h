// Colours, fonts, brushes, pens and canvases: the library's drawing objects over GDI handles.
#pragma once

#include <cstdint>

#include "platform/gdi/wingdi.h"
#include "platform/vcl/classes.h"

// ---------------------------------------------------------------------------------------------
// Colours. A TColor is an RGB value, or a system colour (the display element's index with the top
// byte set) that ColorToRGB resolves through GetSysColor.

using TColor = std::int32_t;

constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clInactiveCaption = clSystemColor | 3;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clCaptionText = clSystemColor | 9;
constexpr TColor clActiveBorder = clSystemColor | 10;
constexpr TColor clInactiveBorder = clSystemColor | 11;
constexpr TColor clAppWorkSpace = clSystemColor | 12;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clInactiveCaptionText = clSystemColor | 19;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

/// The RGB value of a colour; system colours through GetSysColor.
COLORREF ColorToRGB(TColor Color);
/// Colour names ("clBtnFace") to values and back; false / empty for an unknown one.
bool IdentToColor(std::string_view Ident, std::int64_t& Color);

// ---------------------------------------------------------------------------------------------

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

/// A graphics object that tells its owner when it changes.
class TGraphicsObject : public TPersistent {
  VCL_DECLARE_CLASS(TGraphicsObject)
 public:
  const TNotifyEvent& OnChange() const { return m_on_change; }
  void SetOnChange(const TNotifyEvent& Event) { m_on_change = Event; }

 protected:
  void Changed();

 private:
  TNotifyEvent m_on_change;
};

/// A logical font. Handle creates the GDI font on first use and again after a change; the font is
/// deleted with the object. Text is drawn without anti-aliasing, as the platform's default font quality.
class TFont : public TGraphicsObject {
  VCL_DECLARE_CLASS(TFont)
 public:
  TFont();
  ~TFont() override;
  void Assign(const TPersistent* Source) override;

  HFONT Handle() const;
  const String& Name() const { return m_name; }
  void SetName(const String& Name);
  /// Character height in pixels when negative (the usual form), cell height when positive.
  int Height() const { return m_height; }
  void SetHeight(int Height);
  /// Size in points at 96 pixels per inch.
  int Size() const;
  void SetSize(int Size);
  TColor Color() const { return m_color; }
  void SetColor(TColor Color);
  TFontStyles Style() const { return m_style; }
  void SetStyle(TFontStyles Style);

 private:
  void release() const;
  String m_name = u"MS Sans Serif";
  int m_height = -11;
  TColor m_color = clWindowText;
  TFontStyles m_style;
  mutable HFONT m_handle = nullptr;
};

enum TBrushStyle { bsSolid, bsClear };

class TBrush : public TGraphicsObject {
  VCL_DECLARE_CLASS(TBrush)
 public:
  TBrush() = default;
  ~TBrush() override;
  void Assign(const TPersistent* Source) override;

  /// A solid brush of the colour, or the null brush for bsClear.
  HBRUSH Handle() const;
  TColor Color() const { return m_color; }
  void SetColor(TColor Color);
  TBrushStyle Style() const { return m_style; }
  void SetStyle(TBrushStyle Style);

 private:
  void release() const;
  TColor m_color = clWhite;
  TBrushStyle m_style = bsSolid;
  mutable HBRUSH m_handle = nullptr;
};

class TPen : public TGraphicsObject {
  VCL_DECLARE_CLASS(TPen)
 public:
  TPen() = default;
  ~TPen() override;
  void Assign(const TPersistent* Source) override;

  HPEN Handle() const;
  TColor Color() const { return m_color; }
  void SetColor(TColor Color);
  int Width() const { return m_width; }
  void SetWidth(int Width);

 private:
  void release() const;
  TColor m_color = clBlack;
  int m_width = 1;
  mutable HPEN m_handle = nullptr;
};

class TGraphic;

/// Drawing on a DC with a font, brush and pen. Handle may be set to any DC (a canvas borrows it: the DC
/// is not deleted); the canvas selects its objects into it while drawing and puts the DC's own objects
/// back when the handle changes. Lock and Unlock bracket a borrowed handle; they nest.
class TCanvas : public TPersistent {
  VCL_DECLARE_CLASS(TCanvas)
 public:
  TCanvas();
  ~TCanvas() override;

  /// The DC; a canvas without one asks CreateHandle (which raises for a plain canvas).
  HDC Handle();
  void SetHandle(HDC Value);
  bool HandleAllocated() const { return m_handle != nullptr; }

  void Lock() { ++m_lock_count; }
  void Unlock() {
    if (m_lock_count > 0) --m_lock_count;
  }
  int LockCount() const { return m_lock_count; }

  TFont* Font() const { return m_font.get(); }
  TBrush* Brush() const { return m_brush.get(); }
  TPen* Pen() const { return m_pen.get(); }

  void FillRect(const TRect& Rect);
  void FrameRect(const TRect& Rect);
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  void TextOut(int X, int Y, const String& Text);
  /// Text clipped to Rect, starting at (X, Y).
  void TextRect(const TRect& Rect, int X, int Y, const String& Text);
  TSize TextExtent(const String& Text);
  int TextWidth(const String& Text) { return TextExtent(Text).cx; }
  int TextHeight(const String& Text) { return TextExtent(Text).cy; }
  void Draw(int X, int Y, TGraphic* Graphic);
  void StretchDraw(const TRect& Rect, TGraphic* Graphic);
  TColor Pixels(int X, int Y);
  void SetPixels(int X, int Y, TColor Color);

 protected:
  /// Supplies a DC when none is set; the plain canvas has none to give and raises EInvalidOperation.
  virtual void CreateHandle();
  /// Selects the font, brush and pen into the DC.
  void RequireState();
  void DeselectHandles();

 private:
  HDC m_handle = nullptr;
  HGDIOBJ m_old_font = nullptr;
  HGDIOBJ m_old_brush = nullptr;
  HGDIOBJ m_old_pen = nullptr;
  int m_lock_count = 0;
  std::unique_ptr<TFont> m_font;
  std::unique_ptr<TBrush> m_brush;
  std::unique_ptr<TPen> m_pen;
};
