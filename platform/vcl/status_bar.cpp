// TStatusPanel and TStatusBar.
#include "platform/vcl/status_bar.h"

#include <algorithm>

#include "platform/user/bar_control_messages.h"
#include "platform/vcl/control_paint.h"

// Draws a bar of side-by-side panels, or one simple text, and answers the SB_ messages that read
// or change it. PanelRect holds the layout: PaintWindow draws with it and SBMessage takes the part
// edges from it. A change in a panel reaches the bar through the collection's change event, which
// invalidates it; the bar's own setters invalidate directly. StatusBarAccess republishes the
// protected handler with a using-declaration, so that the message table can take its address.
struct StatusBarAccess : TStatusBar {
  using TStatusBar::SBMessage;
};

namespace {

// The names stand in the order of the enumerators in TAlignment, so position and value agree; a
// reordered enum needs the same change in its list.
constexpr std::string_view kAlignmentNames[] = {"taLeftJustify", "taRightJustify", "taCenter"};
constexpr std::string_view kBevelNames[] = {"pbNone", "pbLowered", "pbRaised"};
constexpr std::string_view kStyleNames[] = {"psText", "psOwnerDraw"};

const TPropInfo kPanelProps[] = {
    StrProp<&TStatusPanel::Text, &TStatusPanel::SetText>("Text"),
    IntProp<&TStatusPanel::Width, &TStatusPanel::SetWidth>("Width"),
    EnumProp<&TStatusPanel::Alignment, &TStatusPanel::SetAlignment>("Alignment", kAlignmentNames),
    EnumProp<&TStatusPanel::Bevel, &TStatusPanel::SetBevel>("Bevel", kBevelNames),
    EnumProp<&TStatusPanel::Style, &TStatusPanel::SetStyle>("Style", kStyleNames),
};
const TPropInfo kStatusBarProps[] = {
    ClassProp<&TStatusBar::Panels>("Panels"),
    BoolProp<&TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel>("SimplePanel"),
    StrProp<&TStatusBar::SimpleText, &TStatusBar::SetSimpleText>("SimpleText"),
    BoolProp<&TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip>("SizeGrip"),
};
const TMessageEntry kStatusBarMessages[] = {
    MessageHandler<&StatusBarAccess::SBMessage>(SB_SETTEXTW),
    MessageHandler<&StatusBarAccess::SBMessage>(SB_SIMPLE),
    MessageHandler<&StatusBarAccess::SBMessage>(SB_GETPARTS),
};

// Width and height in pixels of the square that holds the grip. PanelRect also keeps this much of
// the right end free while the grip is shown.
constexpr int kGrip = 12;

}  // namespace

VCL_DEFINE_CLASS(TStatusPanel, TCollectionItem, VCL_TABLE(Props, kPanelProps))
VCL_DEFINE_CLASS(TStatusBar, TWinControl, .Construct = &ConstructComponent<TStatusBar>,
                 VCL_TABLE(Props, kStatusBarProps), VCL_TABLE(Messages, kStatusBarMessages))

void TStatusPanel::SetText(const String& Value) {
  m_text = Value;
  Changed();
}

void TStatusPanel::SetWidth(int Value) {
  // A negative width becomes 0, so no panel can pull the left edge of the next one back.
  m_width = std::max(Value, 0);
  Changed();
}

void TStatusPanel::SetAlignment(TAlignment Value) {
  m_alignment = Value;
  Changed();
}

void TStatusPanel::SetBevel(TStatusPanelBevel Value) {
  m_bevel = Value;
  Changed();
}

void TStatusPanel::SetStyle(TStatusPanelStyle Value) {
  m_style = Value;
  Changed();
}

TStatusBar::TStatusBar(TComponent* AOwner)
    : TWinControl(AOwner), m_panels(std::make_unique<TStatusPanels>()) {
  SetBounds(0, 0, 200, 19);
  SetColor(clBtnFace);
  // Ties the panels to the bar: without this event a new text or width would be stored but the bar
  // would not be repainted.
  m_panels->SetOnChange(MakeEvent<&TStatusBar::panels_changed>(this));
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetSimplePanel(bool Value) {
  m_simple_panel = Value;
  Invalidate();
}

void TStatusBar::SetSimpleText(const String& Value) {
  m_simple_text = Value;
  Invalidate();
}

void TStatusBar::SetSizeGrip(bool Value) {
  m_size_grip = Value;
  Invalidate();
}

// Panels start two pixels below the top; each ends two pixels before the next begins.
RECT TStatusBar::PanelRect(int Index) const {
  const TRect client = ClientRect();
  const int right = client.Right - (m_size_grip ? kGrip : 0);
  // In simple mode the index does not matter: the one panel runs from the left edge to the grip.
  if (Index < 0 || m_simple_panel) return RECT{0, 2, std::max(right, 0), client.Bottom};
  int left = 0;
  const int count = m_panels->Count();
  // Adds up the widths and 2-pixel gaps of the panels before Index. Three panels of width 50 start
  // at 0, 52 and 104.
  for (int i = 0; i < Index && i < count; ++i) left += m_panels->Items(i)->Width() + 2;
  // The last panel's own width is ignored. In a 200-pixel client with the grip, right is 188, so a
  // last panel that starts at 104 is 84 wide; if the panels before it already pass 188 it gets
  // width 0.
  const int width = Index == count - 1 ? std::max(right - left, 0) : m_panels->Items(Index)->Width();
  return RECT{left, 2, left + width, client.Bottom};
}

void TStatusBar::draw_panel(HDC dc, RECT r, const String& text, TAlignment alignment,
                            TStatusPanelBevel bevel) const {
  // BF_ADJUST shrinks r to the inside of the edge, so the text below is laid out clear of the
  // bevel. The rectangle is passed by value and the caller's copy stays as it was.
  if (bevel == pbLowered) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  if (bevel == pbRaised) DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
  InflateRect(&r, -1, 0);
  UINT format = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
  if (alignment == taCenter) format |= DT_CENTER;
  if (alignment == taRightJustify) format |= DT_RIGHT;
  // The clip keeps a long text out of the neighbouring panels; RestoreDC lifts it again, or the
  // next panel would be clipped to this one.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  vcl::draw_text(dc, *Font(), text, r, format, Enabled());
  RestoreDC(dc, saved);
}

void TStatusBar::PaintWindow(HDC DC) {
  const TRect client = ClientRect();
  vcl::fill(DC, client, Color());
  // A bar without panels falls back to the simple text, which also keeps the loop below from
  // running on an empty collection.
  if (m_simple_panel || m_panels->Count() == 0) {
    draw_panel(DC, PanelRect(-1), m_simple_text, taLeftJustify, pbLowered);
  } else {
    for (int i = 0; i < m_panels->Count(); ++i) {
      const TStatusPanel* p = m_panels->Items(i);
      // A psOwnerDraw panel gets its bevel but no text.
      draw_panel(DC, PanelRect(i), p->Style() == psText ? p->Text() : String(), p->Alignment(), p->Bevel());
    }
  }
  if (!m_size_grip) return;
  // The grip: three pairs of diagonal lines, highlight above shadow, in the bottom-right corner.
  const int right = client.Right;
  const int bottom = client.Bottom;
  for (int k = 0; k < 3; ++k) {
    // The starts are 1, 5 and 9, which gives diagonals of 11, 7 and 3 steps. Each runs from the
    // right edge down and left to the bottom row.
    const int start = 4 * k + 1;
    for (int i = 0; i < kGrip - start; ++i) {
      const int x = right - 1 - i;
      const int y = bottom - kGrip + start + i;
      // In a bar lower than the grip the upper rows of the diagonals fall above the client area
      // and are skipped.
      if (y < client.Top || y >= bottom) continue;
      // Each row takes two shadow pixels and one highlight pixel to their left.
      vcl::fill(DC, RECT{x - 2, y, x, y + 1}, clBtnShadow);
      vcl::fill(DC, RECT{x - 3, y, x - 2, y + 1}, clBtnHighlight);
    }
  }
}

void TStatusBar::SBMessage(TMessage& Message) {
  switch (Message.Msg) {
    case SB_SETTEXTW: {
      const auto* text = reinterpret_cast<const char16_t*>(Message.LParam);
      const String value = text != nullptr ? String(text) : String();
      // The low byte of WParam is the part number; the bits above it are dropped. Part 255 stands
      // for the simple text.
      const int part = static_cast<int>(Message.WParam & 0xFF);
      if (part == 255) {
        SetSimpleText(value);
      } else if (part < m_panels->Count()) {
        m_panels->Items(part)->SetText(value);
      }
      Message.Result = TRUE;
      return;
    }
    case SB_SIMPLE:
      SetSimplePanel(Message.WParam != 0);
      return;
    case SB_GETPARTS: {
      auto* rights = reinterpret_cast<int*>(Message.LParam);
      const int count = m_panels->Count();
      // WParam is the number of entries the caller's array can hold, and a null array is allowed
      // for a caller that wants the count alone. The last part is reported as -1, which means that
      // it runs to the right end of the bar.
      for (int i = 0; rights != nullptr && i < count && i < static_cast<int>(Message.WParam); ++i)
        rights[i] = i == count - 1 ? -1 : PanelRect(i).right;
      Message.Result = count;
      return;
    }
  }
}
