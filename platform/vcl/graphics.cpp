// Colours, fonts, brushes, pens and the canvas.
#include "platform/vcl/graphics.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/unicode.h"
#include "platform/user/winuser.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/sysutils.h"

// Turns colour values, fonts, brushes and pens into GDI handles and draws with them on a device
// context. Fonts, brushes and pens create their handle on demand and cache it; a change that
// affects the handle deletes it and then notifies through Changed, so the next Handle call builds
// a new one. The canvas owns one of each. Its drawing methods first go through RequireState, which
// obtains the DC and selects the current objects, and DeselectHandles gives the DC its former
// objects back.
COLORREF ColorToRGB(TColor Color) {
  // The top byte 0xFF of a system colour sets the sign bit, so negative means system colour and
  // the low byte is the index: clBtnFace, 0xFF00000F, asks for element 15.
  if (Color < 0) return GetSysColor(Color & 0xFF);
  // The mask also strips the marker bits of the special values: clNone comes out as 0xFFFFFF and
  // clDefault as 0.
  return static_cast<COLORREF>(Color) & 0xFFFFFF;
}

namespace {

struct ColorName {
  std::string_view name;
  TColor value;
};

constexpr ColorName kColorNames[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
};

}  // namespace

// The match is exact, including case. Color is left untouched when the name is unknown.
bool IdentToColor(std::string_view Ident, std::int64_t& Color) {
  for (const ColorName& c : kColorNames) {
    if (c.name == Ident) {
      Color = c.value;
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------------------------

VCL_DEFINE_CLASS(TGraphicsObject, TPersistent)

void TGraphicsObject::Changed() { m_on_change(this); }

namespace {
// Listed in the order of the TFontStyle enumerators; keep the two in step.
constexpr std::string_view kFontStyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
// Height and Size both write m_height, so whichever is set last decides.
const TPropInfo kFontProps[] = {
    StrProp<&TFont::Name, &TFont::SetName>("Name"),
    IntProp<&TFont::Height, &TFont::SetHeight>("Height"),
    IntProp<&TFont::Size, &TFont::SetSize>("Size"),
    IntProp<&TFont::Color, &TFont::SetColor>("Color", &IdentToColor),
    SetProp<&TFont::Style, &TFont::SetStyle>("Style", kFontStyleNames),
};
}  // namespace

VCL_DEFINE_CLASS(TFont, TGraphicsObject, VCL_TABLE(Props, kFontProps))

TFont::TFont() = default;
TFont::~TFont() { release(); }

void TFont::release() const {
  if (m_handle != nullptr) DeleteObject(m_handle);
  m_handle = nullptr;
}

// Copies the values but not the handle: each font deletes its own, so a shared one would be
// deleted twice. A null source or another class goes to the base class. OnChange stays that of the
// target.
void TFont::Assign(const TPersistent* Source) {
  const auto* f = dynamic_cast<const TFont*>(Source);
  if (f == nullptr) return TPersistent::Assign(Source);
  m_name = f->m_name;
  m_height = f->m_height;
  m_color = f->m_color;
  m_style = f->m_style;
  release();
  Changed();
}

HFONT TFont::Handle() const {
  if (m_handle != nullptr) return m_handle;
  LOGFONTW lf{};
  lf.lfHeight = m_height;
  lf.lfWeight = m_style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = m_style.Contains(fsItalic) ? 1 : 0;
  lf.lfUnderline = m_style.Contains(fsUnderline) ? 1 : 0;
  lf.lfStrikeOut = m_style.Contains(fsStrikeOut) ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  // At most LF_FACESIZE - 1 characters are copied; the zeroed structure supplies the terminator.
  const std::size_t n = std::min<std::size_t>(m_name.size(), LF_FACESIZE - 1);
  std::copy_n(m_name.begin(), n, lf.lfFaceName);
  m_handle = CreateFontIndirectW(&lf);
  return m_handle;
}

void TFont::SetName(const String& Name) {
  if (Name == m_name || Name.empty()) return;
  m_name = Name;
  release();
  Changed();
}

void TFont::SetHeight(int Height) {
  if (Height == m_height) return;
  m_height = Height;
  release();
  Changed();
}

// Points at the platform's usual 96 pixels per inch, rounded as MulDiv rounds.
int TFont::Size() const {
  // The 48 is half the divisor, added away from zero because the division truncates towards it.
  // Height -11 gives (-792 - 48) / 96 = -8, so size 8.
  return -static_cast<int>((static_cast<std::int64_t>(m_height) * 72 + (m_height < 0 ? -48 : 48)) / 96);
}

void TFont::SetSize(int Size) {
  // Size 8 gives (768 + 36) / 72 = 11, stored as height -11; a positive size thus always asks for
  // character height.
  SetHeight(-static_cast<int>((static_cast<std::int64_t>(Size) * 96 + (Size < 0 ? -36 : 36)) / 72));
}

// Keeps the handle, since a GDI font holds no colour; RequireState sets it on the DC as the text
// colour.
void TFont::SetColor(TColor Color) {
  if (Color == m_color) return;
  m_color = Color;
  Changed();
}

void TFont::SetStyle(TFontStyles Style) {
  if (Style == m_style) return;
  m_style = Style;
  release();
  Changed();
}

// ---------------------------------------------------------------------------------------------

namespace {
constexpr std::string_view kBrushStyleNames[] = {"bsSolid", "bsClear"};
const TPropInfo kBrushProps[] = {
    IntProp<&TBrush::Color, &TBrush::SetColor>("Color", &IdentToColor),
    EnumProp<&TBrush::Style, &TBrush::SetStyle>("Style", kBrushStyleNames),
};
const TPropInfo kPenProps[] = {
    IntProp<&TPen::Color, &TPen::SetColor>("Color", &IdentToColor),
    IntProp<&TPen::Width, &TPen::SetWidth>("Width"),
};
}  // namespace

VCL_DEFINE_CLASS(TBrush, TGraphicsObject, VCL_TABLE(Props, kBrushProps))
VCL_DEFINE_CLASS(TPen, TGraphicsObject, VCL_TABLE(Props, kPenProps))

TBrush::~TBrush() { release(); }

void TBrush::release() const {
  if (m_handle != nullptr) DeleteObject(m_handle);
  m_handle = nullptr;
}

void TBrush::Assign(const TPersistent* Source) {
  const auto* b = dynamic_cast<const TBrush*>(Source);
  if (b == nullptr) return TPersistent::Assign(Source);
  m_color = b->m_color;
  m_style = b->m_style;
  release();
  Changed();
}

HBRUSH TBrush::Handle() const {
  // The stock brush is returned without being stored in m_handle, so release never deletes it.
  if (m_style == bsClear) return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  if (m_handle == nullptr) m_handle = CreateSolidBrush(ColorToRGB(m_color));
  return m_handle;
}

// Choosing a colour also makes a clear brush solid, even when the colour is the one it already
// has. To get a clear brush, set Style after Color.
void TBrush::SetColor(TColor Color) {
  if (Color == m_color && m_style == bsSolid) return;
  m_color = Color;
  m_style = bsSolid;
  release();
  Changed();
}

void TBrush::SetStyle(TBrushStyle Style) {
  if (Style == m_style) return;
  m_style = Style;
  release();
  Changed();
}

TPen::~TPen() { release(); }

void TPen::release() const {
  if (m_handle != nullptr) DeleteObject(m_handle);
  m_handle = nullptr;
}

void TPen::Assign(const TPersistent* Source) {
  const auto* p = dynamic_cast<const TPen*>(Source);
  if (p == nullptr) return TPersistent::Assign(Source);
  m_color = p->m_color;
  m_width = p->m_width;
  release();
  Changed();
}

HPEN TPen::Handle() const {
  if (m_handle == nullptr) m_handle = CreatePen(PS_SOLID, m_width, ColorToRGB(m_color));
  return m_handle;
}

void TPen::SetColor(TColor Color) {
  if (Color == m_color) return;
  m_color = Color;
  release();
  Changed();
}

void TPen::SetWidth(int Width) {
  // Negative widths are ignored; 0 is accepted, which GDI draws one pixel wide.
  if (Width == m_width || Width < 0) return;
  m_width = Width;
  release();
  Changed();
}

// ---------------------------------------------------------------------------------------------

VCL_DEFINE_CLASS(TCanvas, TPersistent)

TCanvas::TCanvas()
    : m_font(std::make_unique<TFont>()),
      m_brush(std::make_unique<TBrush>()),
      m_pen(std::make_unique<TPen>()) {}

// Runs before the font, brush and pen members are destroyed, so their handles are out of the DC
// when they are deleted. A DC still set here must still be valid.
TCanvas::~TCanvas() { DeselectHandles(); }

HDC TCanvas::Handle() {
  if (m_handle == nullptr) CreateHandle();
  return m_handle;
}

// The old DC gets its objects back before it is let go, so call this while that DC still exists.
// Null detaches the canvas.
void TCanvas::SetHandle(HDC Value) {
  if (Value == m_handle) return;
  DeselectHandles();
  m_handle = Value;
}

// An override has to pass its DC to SetHandle, because Handle returns the private m_handle
// afterwards.
void TCanvas::CreateHandle() { throw EInvalidOperation(u"Canvas does not allow drawing"); }

// Called before each drawing or measuring operation, because the font, brush or pen may have been
// given a new handle since the last one. Once it returns, m_handle is set and can be used
// directly; without a DC the exception from CreateHandle leaves before anything is drawn.
void TCanvas::RequireState() {
  HDC dc = Handle();
  HGDIOBJ f = SelectObject(dc, m_font->Handle());
  HGDIOBJ b = SelectObject(dc, m_brush->Handle());
  HGDIOBJ p = SelectObject(dc, m_pen->Handle());
  // Remember what the DC had before the canvas first selected its own objects.
  if (m_old_font == nullptr) m_old_font = f;
  // On later calls SelectObject returns the canvas's own objects, which must not replace the saved
  // ones.
  if (m_old_brush == nullptr) m_old_brush = b;
  if (m_old_pen == nullptr) m_old_pen = p;
  SetTextColor(dc, ColorToRGB(m_font->Color()));
  SetBkColor(dc, ColorToRGB(m_brush->Color()));
  // With a clear brush, text leaves the background between its strokes as it was.
  SetBkMode(dc, m_brush->Style() == bsClear ? TRANSPARENT : OPAQUE);
  // A borrowed DC may come with another painter's mix mode and text alignment; the canvas draws with
  // its pen copied and its text from the top-left corner, whatever the DC held.
  SetROP2(dc, R2_COPYPEN);
  // TA_NOUPDATECP keeps text output from moving the current position, so a LineTo after TextOut
  // still starts where MoveTo left it.
  SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

void TCanvas::DeselectHandles() {
  if (m_handle != nullptr) {
    if (m_old_font != nullptr) SelectObject(m_handle, m_old_font);
    if (m_old_brush != nullptr) SelectObject(m_handle, m_old_brush);
    if (m_old_pen != nullptr) SelectObject(m_handle, m_old_pen);
  }
  // Cleared so that the next RequireState records the objects of the next DC rather than restoring
  // these into it.
  m_old_font = m_old_brush = m_old_pen = nullptr;
}

// The right and bottom edges are not filled, and the pen plays no part.
void TCanvas::FillRect(const TRect& Rect) {
  RequireState();
  const RECT r = Rect;
  ::FillRect(m_handle, &r, m_brush->Handle());
}

// The border is drawn with the brush, one unit wide, whatever the pen's width.
void TCanvas::FrameRect(const TRect& Rect) {
  RequireState();
  const RECT r = Rect;
  ::FrameRect(m_handle, &r, m_brush->Handle());
}

// Outlined with the pen and filled with the brush; a clear brush leaves the inside alone.
void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  RequireState();
  ::Rectangle(m_handle, X1, Y1, X2, Y2);
}

// The position is kept in the DC, not in the canvas, so changing the handle before LineTo loses
// it.
void TCanvas::MoveTo(int X, int Y) {
  RequireState();
  MoveToEx(m_handle, X, Y, nullptr);
}

void TCanvas::LineTo(int X, int Y) {
  RequireState();
  ::LineTo(m_handle, X, Y);
}

void TCanvas::TextOut(int X, int Y, const String& Text) {
  RequireState();
  ExtTextOutW(m_handle, X, Y, 0, nullptr, Text.c_str(), static_cast<UINT>(Text.size()), nullptr);
}

void TCanvas::TextRect(const TRect& Rect, int X, int Y, const String& Text) {
  RequireState();
  const RECT r = Rect;
  // A solid brush fills the whole of Rect behind the text; a clear one leaves the old pixels, and
  // only the clipping applies.
  const UINT opaque = m_brush->Style() == bsClear ? 0 : ETO_OPAQUE;
  ExtTextOutW(m_handle, X, Y, ETO_CLIPPED | opaque, &r, Text.c_str(), static_cast<UINT>(Text.size()),
              nullptr);
}

TSize TCanvas::TextExtent(const String& Text) {
  RequireState();
  // Stays 0 by 0 if the measurement fails. Measuring needs a DC just as drawing does.
  SIZE s{0, 0};
  GetTextExtentPoint32W(m_handle, Text.c_str(), static_cast<int>(Text.size()), &s);
  return TSize{s.cx, s.cy};
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (Graphic == nullptr || Graphic->Empty()) return;
  StretchDraw(TRect(X, Y, X + Graphic->Width(), Y + Graphic->Height()), Graphic);
}

// Checks the graphic again because it is also called directly, not just through Draw. The state is
// set up first so that the graphic finds a DC with the canvas's settings.
void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
  if (Graphic == nullptr || Graphic->Empty()) return;
  RequireState();
  Graphic->Draw(this, Rect);
}

TColor TCanvas::Pixels(int X, int Y) {
  RequireState();
  const COLORREF c = GetPixel(m_handle, X, Y);
  // CLR_INVALID, which GetPixel returns for a point outside the clipping region, would read as a
  // negative system colour; clNone cannot be confused with a real pixel, whose top byte is 0.
  return c == CLR_INVALID ? clNone : static_cast<TColor>(c);
}

void TCanvas::SetPixels(int X, int Y, TColor Color) {
  RequireState();
  SetPixel(m_handle, X, Y, ColorToRGB(Color));
}
