// TToolWindow, TToolButton and TToolBar: edges, the row of buttons, glyphs, check groups and clicks.
#include "platform/vcl/comctrls_toolbar.h"

#include <algorithm>

#include "platform/vcl/control_paint.h"
#include "platform/vcl/image_list.h"
#include "platform/vcl/sysutils.h"
#include "platform/vcl/view_paint.h"

// Draws framed tool windows and runs a row of buttons inside one of them. The access structs let
// the message tables name protected handlers, and the property tables connect published names to
// getters and setters. A setter stores its value, then lays the row out again if positions depend
// on it, or else just repaints. The row is never stored: it is gathered from the child controls
// and sorted by Left, and the layout writes Left back in that order. A mouse press and release
// pass through a shared pressed flag, and a click on a check button changes Down, which looks up
// its neighbours in the row.
struct ToolWindowAccess : TToolWindow {
  using TToolWindow::WMPrint;
};
struct ToolButtonAccess : TToolButton {
  using TToolButton::WMLButtonDown;
  using TToolButton::WMLButtonUp;
};

namespace {

// The names stand in the order of the enumerators, so a new enumerator needs its name at the same
// position here. The same holds for the two arrays below.
constexpr std::string_view kEdgeBorderNames[] = {"ebLeft", "ebTop", "ebRight", "ebBottom"};
constexpr std::string_view kEdgeStyleNames[] = {"esNone", "esRaised", "esLowered"};
constexpr std::string_view kButtonStyleNames[] = {"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator",
                                                  "tbsDivider"};

const TPropInfo kToolWindowProps[] = {
    SetProp<&TToolWindow::EdgeBorders, &TToolWindow::SetEdgeBorders>("EdgeBorders", kEdgeBorderNames),
    EnumProp<&TToolWindow::EdgeInner, &TToolWindow::SetEdgeInner>("EdgeInner", kEdgeStyleNames),
    EnumProp<&TToolWindow::EdgeOuter, &TToolWindow::SetEdgeOuter>("EdgeOuter", kEdgeStyleNames),
    BoolProp<&TToolWindow::Ctl3D, &TToolWindow::SetCtl3D>("Ctl3D"),
};
const TMessageEntry kToolWindowMessages[] = {MessageHandler<&ToolWindowAccess::WMPrint>(WM_PRINT)};

const TPropInfo kToolButtonProps[] = {
    EnumProp<&TToolButton::Style, &TToolButton::SetStyle>("Style", kButtonStyleNames),
    IntProp<&TToolButton::ImageIndex, &TToolButton::SetImageIndex>("ImageIndex"),
    BoolProp<&TToolButton::Down, &TToolButton::SetDown>("Down"),
    BoolProp<&TToolButton::Grouped, &TToolButton::SetGrouped>("Grouped"),
    BoolProp<&TToolButton::AllowAllUp, &TToolButton::SetAllowAllUp>("AllowAllUp"),
};
const TMessageEntry kToolButtonMessages[] = {
    MessageHandler<&ToolButtonAccess::WMLButtonDown>(WM_LBUTTONDOWN),
    MessageHandler<&ToolButtonAccess::WMLButtonUp>(WM_LBUTTONUP),
};

const TPropInfo kToolBarProps[] = {
    IntProp<&TToolBar::ButtonWidth, &TToolBar::SetButtonWidth>("ButtonWidth"),
    IntProp<&TToolBar::ButtonHeight, &TToolBar::SetButtonHeight>("ButtonHeight"),
    IntProp<&TToolBar::Indent, &TToolBar::SetIndent>("Indent"),
    BoolProp<&TToolBar::Flat, &TToolBar::SetFlat>("Flat"),
    ComponentProp<&TToolBar::Images, &TToolBar::SetImages>("Images"),
    BoolProp<&TToolBar::ShowCaptions, &TToolBar::SetShowCaptions>("ShowCaptions"),
};

}  // namespace

VCL_DEFINE_CLASS(TToolWindow, TWinControl, VCL_TABLE(Props, kToolWindowProps),
                 VCL_TABLE(Messages, kToolWindowMessages))
VCL_DEFINE_CLASS(TToolButton, TGraphicControl, .Construct = &ConstructComponent<TToolButton>,
                 VCL_TABLE(Props, kToolButtonProps), VCL_TABLE(Messages, kToolButtonMessages))
VCL_DEFINE_CLASS(TToolBar, TToolWindow, .Construct = &ConstructComponent<TToolBar>,
                 VCL_TABLE(Props, kToolBarProps))

// ---------------------------------------------------------------------------------------------
// TToolWindow

TToolWindow::TToolWindow(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(ControlStyle() << csAcceptsControls);
  // Detaches the colour from the parent's first, so that the button face set next is the window's
  // own.
  SetParentColor(false);
  SetColor(clBtnFace);
}

void TToolWindow::SetEdgeBorders(TEdgeBorders Value) {
  m_edge_borders = Value;
  edges_changed();
}

void TToolWindow::SetEdgeInner(TEdgeStyle Value) {
  m_edge_inner = Value;
  edges_changed();
}

void TToolWindow::SetEdgeOuter(TEdgeStyle Value) {
  m_edge_outer = Value;
  edges_changed();
}

void TToolWindow::SetCtl3D(bool Value) {
  m_ctl3d = Value;
  edges_changed();
}

// The edges decide where InteriorRect begins, so a tool bar must move its buttons before the
// repaint. Any other tool window only repaints.
void TToolWindow::edges_changed() {
  if (auto* bar = dynamic_cast<TToolBar*>(this)) bar->ArrangeButtons();
  Invalidate();
}

// Both tables are indexed by TEdgeStyle, so their order must follow the enum. The defaults,
// esRaised inside and esLowered outside, give BDR_RAISEDINNER | BDR_SUNKENOUTER, which is the
// etched edge.
UINT TToolWindow::edge_kind() const {
  static constexpr UINT kInner[] = {0, BDR_RAISEDINNER, BDR_SUNKENINNER};
  static constexpr UINT kOuter[] = {0, BDR_RAISEDOUTER, BDR_SUNKENOUTER};
  return kInner[m_edge_inner] | kOuter[m_edge_outer];
}

// The set's bits serve directly as DrawEdge's side flags: ebLeft, ebTop, ebRight and ebBottom fall
// on BF_LEFT 1, BF_TOP 2, BF_RIGHT 4 and BF_BOTTOM 8. Reordering TEdgeBorder would draw the wrong
// sides.
UINT TToolWindow::edge_flags() const { return (m_edge_borders.Bits() & 0xF) | (m_ctl3d ? 0 : BF_MONO); }

// The edges are as deep as DrawEdge makes them: measured by drawing them where nothing shows.
RECT TToolWindow::edge_insets() const {
  HDC dc = CreateCompatibleDC(nullptr);
  RECT r{0, 0, 100, 100};
  if (dc != nullptr) {
    // BF_ADJUST shrinks r by the edges drawn. With the default etched top edge r.top becomes 2 and
    // the rest stays, so the insets are 0, 2, 0, 0. Without a DC r keeps its size and all insets
    // are 0.
    DrawEdge(dc, &r, edge_kind(), edge_flags() | BF_ADJUST);
    DeleteDC(dc);
  }
  return RECT{r.left, r.top, 100 - r.right, 100 - r.bottom};
}

TRect TToolWindow::InteriorRect() const {
  const RECT in = edge_insets();
  // A window smaller than its edges gives an empty rectangle, not an inverted one: with a top
  // inset of 2 and a height of 1, Bottom becomes 2, equal to Top.
  return TRect(in.left, in.top, std::max<int>(Width() - in.right, in.left),
               std::max<int>(Height() - in.bottom, in.top));
}

void TToolWindow::PaintWindow(HDC DC) {
  RECT r{0, 0, Width(), Height()};
  vcl::fill(DC, r, Color());
  DrawEdge(DC, &r, edge_kind(), edge_flags());
}

// The form printer fills a tool window, draws its edges and moves the origin inside them before it asks
// for the face with WM_PRINT, while the window is marked as a paint copy: the face, edges included, goes
// back to the window's corner, so that the copy is the window as the screen shows it.
void TToolWindow::WMPrint(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  if (dc == nullptr || !ControlState().Contains(csPaintCopy)) {
    TWinControl::WMPrint(Message);
    return;
  }
  const RECT in = edge_insets();
  // The origin and clip changed below belong to the caller's DC, so they are saved here and put
  // back after printing.
  const int saved = SaveDC(dc);
  MoveWindowOrg(dc, -in.left, -in.top);
  // Clips after the origin has moved, so these coordinates span the whole window, edges included.
  IntersectClipRect(dc, 0, 0, Width(), Height());
  // A separate message without PRF_NONCLIENT goes to the inherited handler; the caller's own
  // message keeps its flags.
  TMessage whole{WM_PRINT, Message.WParam, Message.LParam & ~PRF_NONCLIENT, 0};
  TWinControl::WMPrint(whole);
  RestoreDC(dc, saved);
}

// ---------------------------------------------------------------------------------------------
// TToolButton

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  // The same size as a tool bar's default button. SetStyle takes a width of 23 to mean that none
  // was chosen.
  SetBounds(0, 0, 23, 22);
  // Without csSetCaption the caption does not follow the component's Name.
  SetControlStyle(ControlStyle() >> csSetCaption);
}

TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(Parent()); }

// Finds the position by Left order, not child order; -1 when the parent is not a tool bar.
int TToolButton::Index() const {
  TToolBar* bar = ToolBar();
  if (bar == nullptr) return -1;
  for (int i = 0; i < bar->ButtonCount(); ++i) {
    if (bar->Buttons(i) == this) return i;
  }
  return -1;
}

// A button added by the program goes to the end of the row; one read from a description keeps the place
// its Left gives it.
void TToolButton::SetParent(TWinControl* AParent) {
  // Left is set before the parent changes, so the button sorts last once it joins the row. With
  // buttons 23 wide at 0 and 23, the new one starts at 46.
  if (auto* bar = dynamic_cast<TToolBar*>(AParent); bar != nullptr && !ComponentState().Contains(csLoading)) {
    int right = 0;
    for (int i = 0; i < bar->ButtonCount(); ++i) right = std::max(right, bar->Buttons(i)->BoundsRect().Right);
    SetLeft(right);
  }
  TGraphicControl::SetParent(AParent);
  if (TToolBar* bar = ToolBar()) bar->ArrangeButtons();
}

void TToolButton::SetStyle(TToolButtonStyle Value) {
  m_style = Value;
  // Gaps keep their own width in the row, so a button still at the default 23 narrows to 8 here.
  // Any other width is left alone.
  if ((Value == tbsSeparator || Value == tbsDivider) && Width() == 23) SetWidth(8);
  if (TToolBar* bar = ToolBar()) bar->ArrangeButtons();
  Invalidate();
}

void TToolButton::SetImageIndex(int Value) {
  m_image_index = Value;
  Invalidate();
}

void TToolButton::SetCaption(const String& Value) {
  TGraphicControl::SetCaption(Value);
  Invalidate();
}

// Down in a group lets the other down button of the group up: the group is the run of grouped check
// buttons around this one.
void TToolButton::SetDown(bool Value) {
  if (Value == m_down) return;
  m_down = Value;
  TToolBar* bar = ToolBar();
  if (Value && m_grouped && m_style == tbsCheck && bar != nullptr) {
    const int at = Index();
    // Walks outwards both ways and stops at the first button that is ungrouped or not a check
    // button, so a separator ends a group. In a row A, B, C, separator, D, pressing A can release
    // B and C but not D.
    for (int dir : {-1, 1}) {
      for (int i = at + dir; i >= 0 && i < bar->ButtonCount(); i += dir) {
        TToolButton* b = bar->Buttons(i);
        if (!b->m_grouped || b->m_style != tbsCheck) break;
        if (b->m_down) {
          b->m_down = false;
          b->Invalidate();
        }
      }
    }
  }
  Invalidate();
}

// Down changes before the inherited click runs, so code run by that click sees the new state. A
// grouped button that must stay down still passes the click on.
void TToolButton::Click() {
  if (m_style == tbsCheck) {
    // A grouped button that is down stays down unless the group may be all up.
    if (!m_down) {
      SetDown(true);
    } else if (!m_grouped || m_allow_all_up) {
      SetDown(false);
    }
  }
  TGraphicControl::Click();
}

void TToolButton::WMLButtonDown(TMessage& Message) {
  // Returning before m_pressed is set also makes WMLButtonUp ignore the matching release, so
  // disabled buttons and gaps never click.
  if (!Enabled() || m_style == tbsSeparator || m_style == tbsDivider) return;
  m_pressed = true;
  Invalidate();
  TGraphicControl::WMLButtonDown(Message);
}

void TToolButton::WMLButtonUp(TMessage& Message) {
  // The flag is cleared before the inherited handler runs, so the button no longer counts as
  // pressed during the click. A release without a press here goes no further.
  const bool was_pressed = m_pressed;
  m_pressed = false;
  if (was_pressed) Invalidate();
  if (!was_pressed) return;
  TGraphicControl::WMLButtonUp(Message);
}

void TToolButton::Paint() {
  HDC dc = Canvas()->Handle();
  const TToolBar* bar = ToolBar();
  RECT r{0, 0, Width(), Height()};
  if (m_style == tbsSeparator) return;
  if (m_style == tbsDivider) {
    // An etched line down the middle of the gap.
    const int x = Width() / 2 - 1;
    vcl::fill(dc, RECT{x, 0, x + 1, Height()}, clBtnShadow);
    vcl::fill(dc, RECT{x + 1, 0, x + 2, Height()}, clBtnHighlight);
    return;
  }
  const bool sunken = m_down || m_pressed;
  if (m_down && !m_pressed) {
    // A check button that stays down shows a lighter face, in a checkerboard of face and highlight.
    for (int y = 0; y < Height(); ++y) {
      // Even rows fill x = 0, 2, 4 and odd rows x = 1, 3, 5; the pixels between keep the
      // background already there.
      for (int x = (y & 1); x < Width(); x += 2) vcl::fill(dc, RECT{x, y, x + 1, y + 1}, clBtnHighlight);
    }
  }
  if (sunken) {
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
  } else if (bar == nullptr || !bar->Flat()) {
    DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
  }
  // Glyph and caption move one pixel right and down with the sunken edge, so the face seems to
  // move in.
  const int shift = sunken ? 1 : 0;
  const TImageList* images = bar != nullptr ? bar->Images() : nullptr;
  const bool captions = bar != nullptr && bar->ShowCaptions();
  const int glyph_w = images != nullptr ? images->Width() : 0;
  const int glyph_h = images != nullptr ? images->Height() : 0;
  const int text_h = captions ? vcl::line_height(*Font()) : 0;
  // Centres glyph and caption as one block, with one pixel between them when both are present. For
  // a height of 40, a glyph of 16 and text of 13, top is (40 - 16 - 13 - 1) / 2 = 5 and the
  // caption starts at 22.
  const int top = (Height() - glyph_h - text_h - (captions && glyph_h > 0 ? 1 : 0)) / 2;
  if (images != nullptr)
    images->Draw(dc, (Width() - glyph_w) / 2 + shift, top + shift, m_image_index, Enabled());
  if (captions) {
    RECT text{shift, top + glyph_h + (glyph_h > 0 ? 1 : 0) + shift, Width() + shift, Height()};
    text.bottom = text.top + text_h;
    vcl::draw_text(dc, *Font(), Caption(), text, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX, Enabled());
  }
}

// ---------------------------------------------------------------------------------------------
// TToolBar

TToolBar::TToolBar(TComponent* AOwner) : TToolWindow(AOwner) { SetBounds(0, 0, 150, 29); }

// Built afresh on each call, so ButtonCount and Buttons both gather and sort again. The stable
// sort leaves buttons with equal Left in child order; children that are not tool buttons are
// skipped.
std::vector<TToolButton*> TToolBar::buttons() const {
  std::vector<TToolButton*> out;
  for (int i = 0; i < ControlCount(); ++i) {
    if (auto* b = dynamic_cast<TToolButton*>(Controls(i))) out.push_back(b);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](TToolButton* a, TToolButton* b) { return a->Left() < b->Left(); });
  return out;
}

int TToolBar::ButtonCount() const { return static_cast<int>(buttons().size()); }

TToolButton* TToolBar::Buttons(int Index) const {
  const std::vector<TToolButton*> all = buttons();
  if (Index < 0 || Index >= static_cast<int>(all.size()))
    throw EListError(u"Tool button index out of bounds");
  return all[static_cast<std::size_t>(Index)];
}

void TToolBar::ArrangeButtons() {
  // Stops a nested call from starting a second layout while the buttons are being moved.
  if (m_arranging) return;
  m_arranging = true;
  const TRect inside = InteriorRect();
  int x = inside.Left + m_indent;
  // The loop runs over a copy of the row, so moving buttons cannot change the order under way.
  // With an indent of 4, no left edge and widths 23, 8 (a separator) and 23, the buttons land at
  // 4, 27 and 35.
  for (TToolButton* b : buttons()) {
    const bool gap = b->Style() == tbsSeparator || b->Style() == tbsDivider;
    const int width = gap ? b->Width() : m_button_width;
    b->SetBounds(x, inside.Top, width, m_button_height);
    x += width;
  }
  m_arranging = false;
  Invalidate();
}

void TToolBar::SetButtonWidth(int Value) {
  // Negative sizes become 0, so x never runs backwards in the layout and the order by Left holds.
  m_button_width = std::max(Value, 0);
  ArrangeButtons();
}

void TToolBar::SetButtonHeight(int Value) {
  m_button_height = std::max(Value, 0);
  ArrangeButtons();
}

void TToolBar::SetIndent(int Value) {
  m_indent = std::max(Value, 0);
  ArrangeButtons();
}

void TToolBar::SetFlat(bool Value) {
  // Flat only decides whether a raised edge is drawn, so no layout is needed.
  m_flat = Value;
  Invalidate();
}

void TToolBar::SetShowCaptions(bool Value) {
  // Captions do not enlarge the buttons: ButtonHeight must leave room for glyph and text.
  m_show_captions = Value;
  Invalidate();
}

void TToolBar::SetImages(TImageList* Value) {
  // The size of the images does not affect the layout either; with nil, Paint treats the glyph as
  // 0 by 0 and draws none.
  m_images = Value;
  Invalidate();
}
