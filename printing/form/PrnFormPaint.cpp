// The form printer's control painter: makes one control draw itself into a DC by a strategy chosen by
// its class name, never copying from the screen.
#include <initializer_list>

#include "platform/gdi/gdi_guards.h"
#include "platform/user/winuser.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/typinfo.h"
#include "printing/PrnForm.h"
#include "printing/form/PrnFormMessages.h"

namespace {

using namespace prn_form;

// Draws one control into a given DC by sending it paint and print messages, in a sequence picked
// from its class ancestry. PrnFormPaintControl asks strategy_of for the sequence and runs it,
// either in place or through a paint_ helper. Messages reach the control through deliver, with the
// DC as their parameter, so its own handlers do the drawing. Borders come from PrnFormBorderEdge,
// and PrnFormEnterInterior then moves the origin and clip inside them. The DC carries that state
// from step to step, so backgrounds and edges go first and the interior drawing follows.
enum class Strategy {
  CheckListBox,
  LookupListBox,
  RichEdit,
  PrintAll,
  Grid,
  EditBox,
  StaticText,
  ToolWindow,
  Tabs,
  HotKey,
  OtherWindowed,
  SpeedButton,
  OtherControl,
};

// WM_PRINT flag combinations.
constexpr LPARAM kNonClientChildren = PRF_NONCLIENT | PRF_CHILDREN | PRF_OWNED;                     // 0x32
constexpr LPARAM kClientChildren = PRF_CLIENT | PRF_CHILDREN | PRF_OWNED;                           // 0x34
constexpr LPARAM kNonClientClientChildren = PRF_NONCLIENT | PRF_CLIENT | PRF_CHILDREN | PRF_OWNED;  // 0x36
// The one combination here that also asks for the background erase; with the other three, the
// background has to be drawn beforehand or be left as it is.
constexpr LPARAM kEverything =
    PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN | PRF_OWNED;  // 0x3E

// A name also matches through an ancestor, so a base class in the list takes in its descendants.
bool is_any(const TObject* obj, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (PrnFormInheritsFrom(obj, name) != 0) return true;
  }
  return false;
}

// The first match wins, so special classes must stand before their bases: TCheckListBox descends
// from TCustomListBox and would end as PrintAll if that group were tested first. The windowed
// branch needs both the class name and the C++ cast to agree, which is what makes the unchecked
// cast in windowed() valid.
Strategy strategy_of(const TControl* control) {
  if (PrnFormInheritsFrom(control, "TWinControl") != 0 &&
      dynamic_cast<const TWinControl*>(control) != nullptr) {
    if (is_any(control, {"TCheckListBox"})) return Strategy::CheckListBox;
    if (is_any(control, {"TDBLookupListBox"})) return Strategy::LookupListBox;
    if (is_any(control, {"TCustomRichEdit"})) return Strategy::RichEdit;
    if (is_any(control, {"TAnimate", "TProgressBar", "TCustomComboBox", "TCustomListBox", "TCustomTreeView",
                         "TCustomListView"})) {
      return Strategy::PrintAll;
    }
    if (is_any(control, {"TCustomGrid", "TDBCtrlGrid"})) return Strategy::Grid;
    if (is_any(control, {"TDBLookupCombo", "TSpinEdit"})) return Strategy::EditBox;
    if (is_any(control, {"TCustomStaticText"})) return Strategy::StaticText;
    if (is_any(control, {"TToolBar", "TCoolBar"})) return Strategy::ToolWindow;
    if (is_any(control, {"TTabbedNotebook", "TTabControl", "TPageControl"})) return Strategy::Tabs;
    if (is_any(control, {"TCustomHotKey"})) return Strategy::HotKey;
    return Strategy::OtherWindowed;
  }
  if (is_any(control, {"TSpeedButton"})) return Strategy::SpeedButton;
  return Strategy::OtherControl;
}

// Runs the control's own handlers directly instead of going through its window, so a control
// without a window can be painted too. The flags matter to WM_PRINT; the other messages leave them
// 0.
void deliver(TControl* control, UINT msg, HDC dc, LPARAM flags = 0) {
  TMessage message{msg, reinterpret_cast<WPARAM>(dc), flags, 0};
  control->Dispatch(message);
}

// The classes the painter recognises by name may not exist in the program, so their properties are read
// through their published-property information; a class that does not publish one gets its default.
std::int64_t ord_prop(const TObject* obj, const char* name, std::int64_t fallback) {
  PPropInfo info = GetPropInfo(obj, name);
  return info != nullptr ? GetOrdProp(obj, info) : fallback;
}

// Only called once the strategy has found the control windowed, which includes its C++ class.
TWinControl* windowed(TControl* control) { return static_cast<TWinControl*>(control); }

// Asks the live window when there is one. Otherwise it takes the style the control reports for
// itself, because reading Handle() would create the window. A control that is not windowed gives
// 0, which reads as having no border.
LONG window_style(TControl* control, int index) {
  auto* w = dynamic_cast<TWinControl*>(control);
  if (w == nullptr) return 0;
  if (w->HandleAllocated()) return GetWindowLongW(w->Handle(), index);
  return static_cast<LONG>(index == GWL_EXSTYLE ? w->WindowExStyle() : w->WindowStyle());
}

HBRUSH brush_of(TControl* control) { return windowed(control)->Brush()->Handle(); }

/// A white screen-compatible bitmap of the control's size in a memory DC, freed with the guard.
gdi::MemoryDC white_copy_of(TControl* control) {
  // The screen DC only supplies the bitmap format; no pixels are read from it, and it can be
  // released once the copy exists.
  HDC screen = GetDC(nullptr);
  gdi::MemoryDC copy = gdi::MemoryDC::compatible(screen, control->Width(), control->Height());
  ReleaseDC(nullptr, screen);
  PatBlt(copy.dc(), 0, 0, control->Width(), control->Height(), WHITENESS);
  return copy;
}

/// Copies a control's offscreen picture to the origin of dc.
void copy_back(TControl* control, const gdi::MemoryDC& copy, HDC dc) {
  BitBlt(dc, 0, 0, control->Width(), control->Height(), copy.dc(), 0, 0, SRCCOPY);
}

/// Draws the border rule's edge into R (shrinking it) and enters the interior; false when no edge.
bool edge_and_interior(TControl* control, HDC dc, RECT& r) {
  // With an edge, the moved origin and narrowed clip stay in dc after the return. Without one,
  // neither dc nor r is touched.
  UINT edge = 0;
  UINT flags = 0;
  PrnFormBorderEdge(control, edge, flags);
  if (flags == 0) return false;
  DrawEdge(dc, &r, edge, flags);
  PrnFormEnterInterior(dc, r);
  return true;
}

void paint_check_list_box(TControl* control, HDC dc, RECT r) {
  UINT edge = 0;
  UINT flags = 0;
  PrnFormBorderEdge(control, edge, flags);
  // The fill must come before DrawEdge: BF_ADJUST shrinks r, so a later fill would miss the border
  // area or cover the edge.
  FillRect(dc, &r, brush_of(control));
  if (flags != 0) DrawEdge(dc, &r, edge, flags);
  {
    // Limits the interior's origin and clip to this block, so that the non-client print below
    // starts again from the control's own corner.
    gdi::SavedDC saved(dc);
    PrnFormEnterInterior(dc, r);
    const gdi::MemoryDC copy = white_copy_of(control);
    deliver(control, WM_PRINT, copy.dc(), PRF_CLIENT);
    // The copy has the control's full size but lands at the interior's origin, where the clip cuts
    // off the excess. With a 2-pixel edge on a width of 100, the origin moves by 2 and 96 columns
    // show.
    copy_back(control, copy, dc);
  }
  deliver(control, WM_PRINT, dc, kNonClientChildren);
}

void paint_lookup_list_box(TControl* control, HDC dc, RECT r) {
  UINT edge = 0;
  UINT flags = 0;
  PrnFormBorderEdge(control, edge, flags);
  FillRect(dc, &r, brush_of(control));
  if (flags != 0) DrawEdge(dc, &r, edge, flags);
  {
    // Same scheme as the check list box, but the handlers draw straight into dc, so their changes
    // to its state are undone here as well.
    gdi::SavedDC saved(dc);
    PrnFormEnterInterior(dc, r);
    deliver(control, WM_ERASEBKGND, dc);
    deliver(control, WM_PAINT, dc);
  }
  deliver(control, WM_PRINT, dc, PRF_NONCLIENT);
}

void paint_static_text(TControl* control, HDC dc, RECT r) {
  FillRect(dc, &r, brush_of(control));
  switch (ord_prop(control, "BorderStyle", 0)) {
    case 1:
      DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_MONO);
      break;  // single
    case 2:
      DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
      break;  // sunken
    default:
      break;
  }
  // These edges are drawn without BF_ADJUST, so r is still the full rectangle and is shrunk by
  // hand, by one pixel even when there is no border.
  InflateRect(&r, -1, -1);
  // Clip before moving the origin: r is in the control's coordinates, and after the move the same
  // numbers would clip one pixel too far right and down.
  IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  MoveWindowOrg(dc, 1, 1);
  deliver(control, WM_PAINT, dc);
}

void paint_tool_window(TControl* control, HDC dc, RECT r) {
  static constexpr UINT kInner[] = {0, BDR_RAISEDINNER, BDR_SUNKENINNER};
  static constexpr UINT kOuter[] = {0, BDR_RAISEDOUTER, BDR_SUNKENOUTER};
  // An ordinal outside the table counts as no edge instead of reading past the array.
  auto pick = [](const UINT(&table)[3], std::int64_t index) {
    return index >= 0 && index < 3 ? table[index] : 0u;
  };
  // Defaults of a tool bar that publishes none of these: a top edge, raised inside, lowered outside, 3-D.
  const std::int64_t borders = ord_prop(control, "EdgeBorders", 0x2);
  const std::int64_t inner = ord_prop(control, "EdgeInner", 1);
  const std::int64_t outer = ord_prop(control, "EdgeOuter", 2);
  const bool ctl3d = ord_prop(control, "Ctl3D", 1) != 0;

  FillRect(dc, &r, brush_of(control));
  // The border set's bits line up with BF_LEFT, BF_TOP, BF_RIGHT and BF_BOTTOM, so the default 0x2
  // is BF_TOP. The mask keeps the property from switching on the higher BF_ flags. BF_ADJUST moves
  // r past the edge, and the origin below follows it.
  DrawEdge(dc, &r, pick(kInner, inner) | pick(kOuter, outer),
           static_cast<UINT>(borders & 0xFF) | (ctl3d ? 0 : BF_MONO) | BF_ADJUST);
  MoveWindowOrg(dc, r.left, r.top);
  deliver(control, WM_PRINT, dc,
          PrnFormInheritsFrom(control, "TToolBar") != 0 ? kClientChildren : kEverything);
}

void paint_tabs(TControl* control, HDC dc) {
  // Needed for the clip above all: the code below drops the clip region altogether, and only this
  // guard gives the caller's back.
  gdi::SavedDC saved(dc);
  deliver(control, WM_ERASEBKGND, dc);
  deliver(control, WM_PAINT, dc);
  deliver(control, WM_PRINT, dc, PRF_NONCLIENT);
  TWinControl* w = windowed(control);
  if (!w->HandleAllocated()) return;  // without a window there are no arrow windows either
  HWND arrows = FindWindowExA(w->Handle(), nullptr, "msctls_updown32", nullptr);
  if (arrows == nullptr) return;
  RECT screen{};
  GetWindowRect(arrows, &screen);
  const TPoint top_left = control->ScreenToClient(TPoint(screen.left, screen.top));
  const TPoint bottom_right = control->ScreenToClient(TPoint(screen.right, screen.bottom));
  // The clip left from painting the tabs could cut the arrows off. Here the origin moves first, so
  // the new clip starts at 0,0 and spans the arrows' size.
  SelectClipRgn(dc, nullptr);
  MoveWindowOrg(dc, top_left.X, top_left.Y);
  IntersectClipRect(dc, 0, 0, bottom_right.X - top_left.X, bottom_right.Y - top_left.Y);
  // The arrows are a plain window with no control object behind it, so the message goes to the
  // window and not through deliver.
  SendMessageW(arrows, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  SelectClipRgn(dc, nullptr);
  MoveWindowOrg(dc, -top_left.X, -top_left.Y);
}

LONG twips(LONG pixels, int pixels_per_inch) {
  // The product is taken in 64 bits so that large coordinates cannot overflow before the division.
  // 10 pixels at 96 per inch give 150 twips. The resolution must not be 0.
  return static_cast<LONG>(static_cast<std::int64_t>(pixels) * 1440 / pixels_per_inch);
}

void paint_rich_edit(TControl* control, HDC dc) {
  // Kept outside the block because the white strips below need the formatting rectangle in pixels
  // after range.rc has become twips.
  RECT r{};
  {
    gdi::SavedDC saved(dc);
    POINT p0{};
    control->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p0), 0);
    MoveWindowOrg(dc, p0.x + 1, p0.y + 1);

    FORMATRANGE range{};
    range.hdc = dc;
    range.hdcTarget = dc;
    // A DC without a resolution would divide by zero; such a DC is taken as a 96-dpi screen.
    int ppi_x = GetDeviceCaps(dc, LOGPIXELSX);
    int ppi_y = GetDeviceCaps(dc, LOGPIXELSY);
    if (ppi_x < 1) ppi_x = 96;
    if (ppi_y < 1) ppi_y = 96;
    control->Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&range.rc));
    r = range.rc;
    range.rc.left = twips(range.rc.left, ppi_x);
    range.rc.top = twips(range.rc.top, ppi_y);
    // Without word wrap the right edge is set far out, so that long lines are not broken at the
    // control's width.
    range.rc.right = ord_prop(control, "WordWrap", 1) != 0 ? twips(range.rc.right, ppi_x) : 0xFFFF;
    // At 96 dpi this is 983025 twips. The rectangle is far taller than the control, so the
    // character range, not the height, decides where the text ends.
    range.rc.bottom = static_cast<LONG>(94370400.0f / static_cast<float>(ppi_y));  // 65535 pixels in twips
    range.rcPage = range.rc;

    // The range ends at the first character of the first line that starts below the formatting
    // rectangle. A control that keeps answering the same index has no more lines.
    POINT p{};
    LRESULT last = 0;
    for (WPARAM line = 0;; ++line) {
      const LRESULT index = control->Perform(EM_LINEINDEX, line, 0);
      if (index == -1 || (line > 0 && index <= last)) break;
      last = index;
      control->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), index);
      if (p.y > r.bottom) break;
    }
    // If lines start at 0, 16, up to 96 and 112 and r.bottom is 100, the line at 112 ends the
    // range and the one at 96 is still drawn. When no line starts below the rectangle, -1 takes
    // the text to its end.
    range.chrg.cpMax = (last >= 1 && p.y > r.bottom) ? static_cast<LONG>(last) : -1;

    // Each call renders what fits and answers the next character to render; one that makes no progress
    // ends the loop.
    range.chrg.cpMin = 0;
    for (;;) {
      const LRESULT next = control->Perform(EM_FORMATRANGE, 1, reinterpret_cast<LPARAM>(&range));
      if (next == -1 || next >= range.chrg.cpMax || next <= range.chrg.cpMin) break;
      range.chrg.cpMin = static_cast<LONG>(next);
    }
    // A null range makes the control release what it cached for formatting; this belongs after the
    // last render call.
    control->Perform(EM_FORMATRANGE, 0, 0);
  }
  // Text may run past the formatting rectangle, so its surroundings are whitened: with r.bottom at
  // 100, the lower strip covers rows 101 to 116. This precedes WM_PRINT so that the border and
  // children are drawn over the strips.
  PatBlt(dc, r.left + 1, r.top + 1, 2 * r.right, 1, WHITENESS);
  PatBlt(dc, r.left + 1, r.bottom + 1, 2 * r.right, 16, WHITENESS);
  PatBlt(dc, r.left + 1, r.top + 1, 1, 2 * r.bottom, WHITENESS);
  PatBlt(dc, r.right + 1, r.top + 1, 16, 2 * r.bottom, WHITENESS);
  deliver(control, WM_PRINT, dc, kNonClientClientChildren);
}

void paint_hot_key(TControl* control, HDC dc) {
  gdi::SavedDC saved(dc);
  deliver(control, WM_PRINT, dc, kEverything);
  TWinControl* w = windowed(control);
  HWND window = w->Handle();

  LOGFONTW lf{};
  auto font_handle = reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0));
  // With no font set, lf stays all zero and CreateFontIndirectW picks a default font.
  if (font_handle != nullptr) GetObjectW(font_handle, sizeof(LOGFONTW), &lf);
  // The low byte is the virtual key and the next one the modifiers: 0x0241 is key 0x41 with
  // HOTKEYF_CONTROL.
  const auto hot_key = static_cast<UINT>(SendMessageW(window, HKM_GETHOTKEY, 0, 0));
  const std::u16string text =
      PrnFormHotKeyText(static_cast<BYTE>(hot_key & 0xFF), static_cast<BYTE>(hot_key >> 8 & 0xFF));

  // The font goes before the saved state is restored: it is selected only within this scope.
  gdi::OwnedObject<HFONT> font(CreateFontIndirectW(&lf));
  // Declared after the font so that it is destroyed first: the old font is back in dc before the
  // new one is deleted.
  const gdi::SelectedObject selected(dc, font.get());
  RECT client{};
  GetClientRect(window, &client);
  // Half the difference between outer and client size is the border, taken as equal on both sides:
  // 100 against 96 gives 2, and text and clip start one pixel further in, at 3.
  const int bx = (control->Width() - (client.right - client.left)) / 2;
  const int by = (control->Height() - (client.bottom - client.top)) / 2;
  IntersectClipRect(dc, bx + 1, by + 1, control->Width() - bx, control->Height() - by);

  const COLORREF old_text = GetTextColor(dc);
  const int old_mode = GetBkMode(dc);
  const auto length = static_cast<int>(text.size());
  if (control->Enabled()) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutW(dc, bx + 1, by + 1, text.c_str(), length);
  } else {
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    // Opaque mode paints the text's background too, covering what the control printed there.
    SetBkMode(dc, OPAQUE);
    const COLORREF old_back = SetBkColor(dc, GetSysColor(COLOR_INACTIVECAPTIONTEXT));
    TextOutW(dc, bx + 1, by + 1, text.c_str(), length);
    SetBkColor(dc, old_back);
  }
  SetTextColor(dc, old_text);
  SetBkMode(dc, old_mode);
}

}  // namespace

// Flags of 0 is the answer for no border, and callers test that rather than Edge. A client edge
// takes precedence over a plain border. BF_ADJUST makes the caller's DrawEdge shrink its rectangle
// to the interior.
void PrnFormBorderEdge(TControl* Control, UINT& Edge, UINT& Flags) {
  Edge = 0;
  Flags = 0;
  if ((window_style(Control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0) {
    Edge = EDGE_SUNKEN;
    Flags = BF_RECT | BF_ADJUST;
    return;
  }
  if ((window_style(Control, GWL_STYLE) & WS_BORDER) != 0) {
    Edge = BDR_OUTER;
    Flags = BF_RECT | BF_ADJUST | BF_MONO;
  }
}

// The origin moves first, so the clip is given relative to it: R of 2,2,98,18 moves by 2,2 and
// clips to 96 by 16. Nothing is restored here; a caller that draws outside R afterwards must save
// the DC.
void PrnFormEnterInterior(HDC DC, const TRect& R) {
  MoveWindowOrg(DC, R.Left, R.Top);
  IntersectClipRect(DC, 0, 0, R.Right - R.Left, R.Bottom - R.Top);
}

// Expects the DC's origin at the control's top left corner. Several strategies, among them
// EditBox, StaticText and ToolWindow, return with the origin and clip still changed, so a caller
// that goes on using the DC must save and restore it.
void PrnFormPaintControl(TControl* Control, HDC DC) {
  RECT r{0, 0, Control->Width(), Control->Height()};
  switch (strategy_of(Control)) {
    case Strategy::CheckListBox:
      paint_check_list_box(Control, DC, r);
      return;
    case Strategy::LookupListBox:
      paint_lookup_list_box(Control, DC, r);
      return;
    case Strategy::RichEdit:
      paint_rich_edit(Control, DC);
      return;
    case Strategy::PrintAll:
      deliver(Control, WM_PRINT, DC, kEverything);
      return;
    case Strategy::Grid:
      deliver(Control, WM_ERASEBKGND, DC);
      deliver(Control, WM_PAINT, DC);
      deliver(Control, WM_PRINT, DC, PRF_NONCLIENT);
      return;
    case Strategy::EditBox: {
      UINT edge = 0;
      UINT flags = 0;
      PrnFormBorderEdge(Control, edge, flags);
      FillRect(DC, &r, brush_of(Control));
      if (flags != 0) {
        DrawEdge(DC, &r, edge, flags);
        PrnFormEnterInterior(DC, r);
      }
      // The non-client part is left out because the border has already been drawn above.
      deliver(Control, WM_PRINT, DC, kClientChildren);
      return;
    }
    case Strategy::StaticText:
      paint_static_text(Control, DC, r);
      return;
    case Strategy::ToolWindow:
      paint_tool_window(Control, DC, r);
      return;
    case Strategy::Tabs:
      paint_tabs(Control, DC);
      return;
    case Strategy::HotKey:
      paint_hot_key(Control, DC);
      return;
    case Strategy::OtherWindowed:
      // The result is not needed: without an edge, r and the DC stay as they were and the handlers
      // draw over the full control.
      edge_and_interior(Control, DC, r);
      deliver(Control, WM_ERASEBKGND, DC);
      deliver(Control, WM_PAINT, DC);
      return;
    case Strategy::SpeedButton: {
      // Pixels the button leaves alone come out white, since the whole rectangle is copied back,
      // and the handlers' changes to DC state stay with the memory DC.
      const gdi::MemoryDC copy = white_copy_of(Control);
      deliver(Control, WM_ERASEBKGND, copy.dc());
      deliver(Control, WM_PAINT, copy.dc());
      copy_back(Control, copy, DC);
      return;
    }
    case Strategy::OtherControl:
      deliver(Control, WM_ERASEBKGND, DC);
      deliver(Control, WM_PAINT, DC);
      return;
  }
}
