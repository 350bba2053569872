// TColorBox.
#include "platform/vcl/color_box.h"

#include "platform/user/winuser.h"
#include "platform/vcl/control_paint.h"

namespace {

// Fills a drop-down list with named colours from fixed tables and paints each row as a swatch and
// a name. The colour travels as the row's item data: populate stores it, Colors reads it back, and
// Selected, SetSelected and DrawItem all go through Colors, so none of them depends on the row's
// text or on its place in a table. A change of style rebuilds the whole list and then looks the
// old colour up again.
constexpr std::string_view kColorBoxStyleNames[] = {"cbStandardColors", "cbExtendedColors", "cbSystemColors",
                                                    "cbIncludeNone",    "cbIncludeDefault", "cbCustomColor",
                                                    "cbPrettyNames"};

// The style names above stand in the order of TColorBoxStyleItem, so a new member needs its name
// at the same place.
const TPropInfo kColorBoxProps[] = {
    SetProp<&TColorBox::ColorStyle, &TColorBox::SetColorStyle>("Style", kColorBoxStyleNames),
    IntProp<&TColorBox::Selected, &TColorBox::SetSelected>("Selected", &IdentToColor),
};

struct NamedColor {
  // Stored without the "cl" prefix, which populate puts in front unless cbPrettyNames is set.
  const char16_t* name;
  TColor color;
};

constexpr NamedColor kStandard[] = {
    {u"Black", clBlack},   {u"Maroon", clMaroon},   {u"Green", clGreen}, {u"Olive", clOlive},
    {u"Navy", clNavy},     {u"Purple", clPurple},   {u"Teal", clTeal},   {u"Gray", clGray},
    {u"Silver", clSilver}, {u"Red", clRed},         {u"Lime", clLime},   {u"Yellow", clYellow},
    {u"Blue", clBlue},     {u"Fuchsia", clFuchsia}, {u"Aqua", clAqua},   {u"White", clWhite},
};
constexpr NamedColor kExtended[] = {
    {u"MoneyGreen", 0xC0DCC0},
    {u"SkyBlue", 0xF0CAA6},
    {u"Cream", 0xF0FBFF},
    {u"MedGray", 0xA4A0A0},
};
constexpr NamedColor kSystem[] = {
    {u"ScrollBar", clScrollBar},
    {u"Background", clBackground},
    {u"ActiveCaption", clActiveCaption},
    {u"InactiveCaption", clInactiveCaption},
    {u"Menu", clMenu},
    {u"Window", clWindow},
    {u"WindowFrame", clWindowFrame},
    {u"MenuText", clMenuText},
    {u"WindowText", clWindowText},
    {u"CaptionText", clCaptionText},
    {u"ActiveBorder", clActiveBorder},
    {u"InactiveBorder", clInactiveBorder},
    {u"AppWorkSpace", clAppWorkSpace},
    {u"Highlight", clHighlight},
    {u"HighlightText", clHighlightText},
    {u"BtnFace", clBtnFace},
    {u"BtnShadow", clBtnShadow},
    {u"GrayText", clGrayText},
    {u"BtnText", clBtnText},
    {u"InactiveCaptionText", clInactiveCaptionText},
    {u"BtnHighlight", clBtnHighlight},
    {u"3DDkShadow", cl3DDkShadow},
    {u"3DLight", cl3DLight},
    {u"InfoText", clInfoText},
    {u"InfoBk", clInfoBk},
};

}  // namespace

VCL_DEFINE_CLASS(TColorBox, TCustomComboBox, .Construct = &ConstructComponent<TColorBox>,
                 VCL_TABLE(Props, kColorBoxProps))

TColorBox::TColorBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
  SetStyle(csDropDownList);
  populate();
  // Row 0 exists only once populate has run; with the default style it is Black.
  SetItemIndex(0);
}

void TColorBox::SetColorStyle(TColorBoxStyle Value) {
  // Read before populate clears the rows, because row numbers shift between styles: Black is row 0
  // by default but row 1 once cbIncludeNone puts None above it.
  const TColor selected = Selected();
  m_color_style = Value;
  populate();
  SetSelected(selected);
}

void TColorBox::populate() {
  const bool pretty = m_color_style.Contains(cbPrettyNames);
  Items()->BeginUpdate();
  Items()->Clear();
  auto add = [&](const NamedColor& c) {
    // The colour is attached at the index Add returns, not at a running count, so text and colour
    // stay on the same row.
    const int i = Items()->Add(pretty ? String(c.name) : u"cl" + String(c.name));
    Items()->SetData(i, c.color);
  };
  if (m_color_style.Contains(cbIncludeNone)) add({u"None", clNone});
  if (m_color_style.Contains(cbIncludeDefault)) add({u"Default", clDefault});
  if (m_color_style.Contains(cbStandardColors)) {
    for (const NamedColor& c : kStandard) add(c);
  }
  if (m_color_style.Contains(cbExtendedColors)) {
    for (const NamedColor& c : kExtended) add(c);
  }
  if (m_color_style.Contains(cbSystemColors)) {
    for (const NamedColor& c : kSystem) add(c);
  }
  Items()->EndUpdate();
}

// With no row selected the answer is clBlack, the same as when Black is selected.
TColor TColorBox::Selected() const { return ItemIndex() >= 0 ? Colors(ItemIndex()) : clBlack; }

void TColorBox::SetSelected(TColor Value) {
  for (int i = 0; i < Items()->Count(); ++i) {
    // The first row with the colour wins; a colour that is not in the list leaves the selection
    // alone.
    if (Colors(i) == Value) return SetItemIndex(i);
  }
}

// A swatch as high as the row less a margin, framed in black, then the colour's name.
void TColorBox::DrawItem(HDC DC, int Index, const TRect& Rect, bool Selected) {
  vcl::fill(DC, Rect, Selected ? clHighlight : Color());
  if (Index < 0) return;
  const int h = Rect.Height();
  // Twice as wide as it is high: a row 16 high gives a swatch 24 by 12, starting 2 pixels in from
  // the left and the top.
  const RECT swatch{Rect.Left + 2, Rect.Top + 2, Rect.Left + 2 + 2 * (h - 4), Rect.Bottom - 2};
  vcl::fill(DC, swatch, clBlack);
  const TColor c = Colors(Index);
  // The black fill shows through as a one-pixel frame around the colour. clNone and clDefault get
  // no inner fill, so their swatch stays black.
  if (c != clNone && c != clDefault) {
    vcl::fill(DC, RECT{swatch.left + 1, swatch.top + 1, swatch.right - 1, swatch.bottom - 1}, c);
  }
  TFont font;
  // A copy takes the row's text colour, so the control's own font is not changed by painting.
  font.Assign(Font());
  font.SetColor(Selected ? clHighlightText : (Enabled() ? Font()->Color() : clGrayText));
  RECT text{swatch.right + 4, Rect.Top, Rect.Right, Rect.Bottom};
  vcl::draw_text(DC, font, Items()->Strings(Index), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                 true);
}
