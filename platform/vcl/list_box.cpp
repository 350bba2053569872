// TListItems, TCustomListBox and TListBox.
#include "platform/vcl/list_box.h"

#include <algorithm>
#include <string>

#include "platform/kernel/unicode.h"
#include "platform/user/text_control_messages.h"
#include "platform/user/winuser.h"
#include "platform/vcl/control_input.h"
#include "platform/vcl/control_paint.h"
#include "platform/vcl/sysutils.h"
#include "platform/vcl/text_metrics.h"

// Keeps strings in a TListItems, with the selection, the anchor and the top row held as indexes
// into it. Changes to the items come back through OnChange to ItemsChanged, which brings those
// indexes into range again and refits the scroll bar. Keys, clicks and drags go through
// UserSelect, which may run Click, while properties and LB_ messages change the selection through
// SetItemIndex or SetSelected and run no Click. Scrolling ends in SetTopIndex, which clamps, so
// its callers may ask for rows out of range. This struct makes the protected handlers nameable for
// the message table.
struct ListBoxAccess : TCustomListBox {
  using TCustomListBox::LBMessage;
  using TCustomListBox::WMChar;
  using TCustomListBox::WMKeyDown;
  using TCustomListBox::WMLButtonDown;
  using TCustomListBox::WMLButtonUp;
  using TCustomListBox::WMMouseMove;
  using TCustomListBox::WMMouseWheel;
  using TCustomListBox::WMVScroll;
};

namespace {

using vcl::contains;
using vcl::key_down;
using vcl::point_of;
using vcl::upper;

constexpr std::string_view kBorderStyleNames[] = {"bsNone", "bsSingle"};

const TPropInfo kListBoxProps[] = {
    ClassProp<&TCustomListBox::Items>("Items"),
    IntProp<&TCustomListBox::ItemIndex, &TCustomListBox::SetItemIndex>("ItemIndex"),
    BoolProp<&TCustomListBox::Sorted, &TCustomListBox::SetSorted>("Sorted"),
    BoolProp<&TCustomListBox::MultiSelect, &TCustomListBox::SetMultiSelect>("MultiSelect"),
    IntProp<&TCustomListBox::TopIndex, &TCustomListBox::SetTopIndex>("TopIndex"),
    EnumProp<&TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle>("BorderStyle", kBorderStyleNames),
};

// The LB_ messages share one handler that switches on Msg, so a new one needs both an entry here
// and a case in LBMessage.
const TMessageEntry kListBoxMessages[] = {
    MessageHandler<&ListBoxAccess::WMKeyDown>(WM_KEYDOWN),
    MessageHandler<&ListBoxAccess::WMChar>(WM_CHAR),
    MessageHandler<&ListBoxAccess::WMLButtonDown>(WM_LBUTTONDOWN),
    MessageHandler<&ListBoxAccess::WMLButtonUp>(WM_LBUTTONUP),
    MessageHandler<&ListBoxAccess::WMMouseMove>(WM_MOUSEMOVE),
    MessageHandler<&ListBoxAccess::WMMouseWheel>(WM_MOUSEWHEEL),
    MessageHandler<&ListBoxAccess::WMVScroll>(WM_VSCROLL),
    MessageHandler<&ListBoxAccess::LBMessage>(LB_ADDSTRING),
    MessageHandler<&ListBoxAccess::LBMessage>(LB_INSERTSTRING),
    MessageHandler<&ListBoxAccess::LBMessage>(LB_DELETESTRING),
    MessageHandler<&ListBoxAccess::LBMessage>(LB_RESETCONTENT),
    MessageHandler<&ListBoxAccess::LBMessage>(LB_SETSEL),
    MessageHandler<&ListBoxAccess::LBMessage>(LB_SETCURSEL),
    MessageHandler<&ListBoxAccess::LBMessage>(LB_GETSEL),
    MessageHandler<&ListBoxAccess::LBMessage>(LB_GETCURSEL),
    MessageHandler<&ListBoxAccess::LBMessage>(LB_GETTEXT),
    MessageHandler<&ListBoxAccess::LBMessage>(LB_GETTEXTLEN),
    MessageHandler<&ListBoxAccess::LBMessage>(LB_GETCOUNT),
    MessageHandler<&ListBoxAccess::LBMessage>(LB_GETTOPINDEX),
    MessageHandler<&ListBoxAccess::LBMessage>(LB_FINDSTRING),
    MessageHandler<&ListBoxAccess::LBMessage>(LB_GETSELCOUNT),
    MessageHandler<&ListBoxAccess::LBMessage>(LB_SETTOPINDEX),
    MessageHandler<&ListBoxAccess::LBMessage>(LB_GETITEMRECT),
    MessageHandler<&ListBoxAccess::LBMessage>(LB_GETITEMHEIGHT),
    MessageHandler<&ListBoxAccess::LBMessage>(LB_ITEMFROMPOINT),
};

}  // namespace

VCL_DEFINE_CLASS(TListItems, TStrings)
VCL_DEFINE_CLASS(TCustomListBox, TWinControl, VCL_TABLE(Props, kListBoxProps),
                 VCL_TABLE(Messages, kListBoxMessages))
VCL_DEFINE_CLASS(TListBox, TCustomListBox, .Construct = &ConstructComponent<TListBox>)

// ---------------------------------------------------------------------------------------------
// TListItems

String TListItems::Strings(int Index) const {
  check_index(Index, Count());
  return m_items[static_cast<std::size_t>(Index)].text;
}

// Replaces the text alone; the item's data stays with it.
void TListItems::SetStrings(int Index, const String& Value) {
  check_index(Index, Count());
  m_items[static_cast<std::size_t>(Index)].text = Value;
  Changed();
}

// In a sorted list Index is neither used nor checked, because Add finds the place.
void TListItems::Insert(int Index, const String& Value) {
  if (m_sorted) {
    Add(Value);
    return;
  }
  // The limit is one above the count because inserting at Count() appends.
  check_index(Index, Count() + 1);
  m_items.insert(m_items.begin() + Index, Item{Value, 0});
  Changed();
}

int TListItems::Add(const String& Value) {
  if (!m_sorted) return TStrings::Add(Value);
  // The new string goes after those that compare equal: adding "b" to a, b, b, c gives index 3.
  const auto at = std::upper_bound(m_items.begin(), m_items.end(), Value,
                                   [](const String& v, const Item& i) { return CompareText(v, i.text) < 0; });
  // The index is taken before the insertion, which invalidates the iterator.
  const auto index = static_cast<int>(at - m_items.begin());
  m_items.insert(at, Item{Value, 0});
  Changed();
  return index;
}

void TListItems::Delete(int Index) {
  check_index(Index, Count());
  m_items.erase(m_items.begin() + Index);
  Changed();
}

// An empty list returns early, so no change event is raised.
void TListItems::Clear() {
  if (m_items.empty()) return;
  m_items.clear();
  Changed();
}

// Turning sorting off keeps the present order and raises no event. Turning it on moves whole
// items, so each keeps its data, and the stable sort leaves equal strings in their earlier order.
void TListItems::SetSorted(bool Value) {
  if (Value == m_sorted) return;
  m_sorted = Value;
  if (!m_sorted) return;
  std::stable_sort(m_items.begin(), m_items.end(),
                   [](const Item& a, const Item& b) { return CompareText(a.text, b.text) < 0; });
  Changed();
}

int TListItems::Data(int Index) const {
  check_index(Index, Count());
  return m_items[static_cast<std::size_t>(Index)].data;
}

void TListItems::SetData(int Index, int Value) {
  check_index(Index, Count());
  m_items[static_cast<std::size_t>(Index)].data = Value;
  Changed();
}

// ---------------------------------------------------------------------------------------------
// TCustomListBox

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner), m_items(std::make_unique<TListItems>()) {
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
  // The link that keeps the indexes valid: without it a shorter list would leave m_item_index and
  // m_top_index pointing past the end.
  m_items->SetOnChange(MakeEvent<&TCustomListBox::ItemsChanged>(this));
}

TCustomListBox::~TCustomListBox() = default;

// Flags of new items start unselected. With no items left, the selected index becomes -1.
void TCustomListBox::ItemsChanged(TObject*) {
  const int count = m_items->Count();
  m_selected.resize(static_cast<std::size_t>(count), false);
  if (m_item_index >= count) m_item_index = count - 1;
  // Done after m_item_index has been corrected, since the anchor falls back to it.
  if (m_anchor >= count) m_anchor = m_item_index;
  update_scroll_bar();
  // The inner max keeps the upper limit from going below 0, which std::clamp needs when all items
  // fit. With 10 items and 4 rows the top row is at most 6.
  m_top_index = std::clamp(m_top_index, 0, std::max(count - VisibleRows(), 0));
  Invalidate();
}

// Measured on each call, so it follows the font without a cached value. The minimum of 1 matters
// because other methods divide by it.
int TCustomListBox::ItemHeight() const {
  const vcl::TextMeasure measure(Font()->Handle());
  return std::max(measure.height(), 1);
}

// The row height comes from the font, so a new font can change whether the items fit.
void TCustomListBox::FontChanged() {
  TWinControl::FontChanged();
  update_scroll_bar();
}

// Takes off the top and bottom edges: a height of 97 with edges of 2 leaves 93. A control lower
// than its edges gives 0.
int TCustomListBox::rows_height() const {
  // The client height without asking the window's styles, which depend on it for the scroll bar.
  const int edges = m_border_style == bsSingle ? 2 * GetSystemMetrics(SM_CYEDGE) : 0;
  return std::max(Height() - edges, 0);
}

// Counts whole rows: 93 pixels with rows of 13 give 7, and the 2 pixels left over are not counted.
// The minimum of 1 keeps a very low control scrollable.
int TCustomListBox::VisibleRows() const { return std::max(rows_height() / ItemHeight(), 1); }

// Multiplies in 64 bits so that a long list can't overflow an int. Items that fill the height
// exactly need no bar.
bool TCustomListBox::needs_scroll_bar() const {
  return static_cast<std::int64_t>(m_items->Count()) * ItemHeight() > rows_height();
}

// Touches the window style only when the answer changes, so adding items to a list that already
// scrolls doesn't update it each time. WMLButtonDown relies on the stored flag.
void TCustomListBox::update_scroll_bar() {
  const bool needed = needs_scroll_bar();
  if (needed == m_has_scroll_bar) return;
  m_has_scroll_bar = needed;
  UpdateWindowStyle();
}

// Works out the need for a bar itself instead of reading m_has_scroll_bar, so the style matches
// the items at the time of the call.
void TCustomListBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  if (m_border_style == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
  if (needs_scroll_bar()) Params.Style |= WS_VSCROLL;
}

// Values other than bsNone become bsSingle. The edges change the room for rows, so the flag is
// worked out again here; it is set directly because the style has to be updated for the border in
// either case.
void TCustomListBox::SetBorderStyle(TBorderStyle Value) {
  m_border_style = Value == bsNone ? bsNone : bsSingle;
  m_has_scroll_bar = needs_scroll_bar();
  UpdateWindowStyle();
}

// With MultiSelect this drops all other selected items. The anchor moves too, so a later Shift
// selection starts from here.
void TCustomListBox::SetItemIndex(int Value) {
  if (Value < -1 || Value >= m_items->Count()) Value = -1;
  if (m_multi_select) {
    std::fill(m_selected.begin(), m_selected.end(), false);
    if (Value >= 0) m_selected[static_cast<std::size_t>(Value)] = true;
  }
  m_item_index = Value;
  m_anchor = Value;
  if (Value >= 0) {
    if (Value < m_top_index) SetTopIndex(Value);
    // Scrolls just far enough to make the item the last whole row: item 10 with 7 visible rows
    // gives top row 4.
    if (Value >= m_top_index + VisibleRows()) SetTopIndex(Value - VisibleRows() + 1);
  }
  Invalidate();
}

// The last page stays full: with 20 items and 7 rows the top row stops at 13. An unchanged row
// causes no repaint.
void TCustomListBox::SetTopIndex(int Value) {
  const int top = std::clamp(Value, 0, std::max(m_items->Count() - VisibleRows(), 0));
  if (top == m_top_index) return;
  m_top_index = top;
  Invalidate();
}

// The flags start afresh on each call, even when the value is the same, and the current item alone
// is carried over. Without MultiSelect they stay clear, as m_item_index then holds the selection.
void TCustomListBox::SetMultiSelect(bool Value) {
  m_multi_select = Value;
  m_selected.assign(static_cast<std::size_t>(m_items->Count()), false);
  if (Value && m_item_index >= 0) m_selected[static_cast<std::size_t>(m_item_index)] = true;
  Invalidate();
}

bool TCustomListBox::Selected(int Index) const {
  if (Index < 0 || Index >= m_items->Count()) throw EListError(u"List index out of bounds");
  return m_multi_select ? m_selected[static_cast<std::size_t>(Index)] : Index == m_item_index;
}

// Without MultiSelect, deselecting an item that isn't the current one does nothing. With it, only
// the flag changes; the current item, the anchor and the scroll position stay.
void TCustomListBox::SetSelected(int Index, bool Value) {
  if (Index < 0 || Index >= m_items->Count()) throw EListError(u"List index out of bounds");
  if (!m_multi_select) {
    if (Value) SetItemIndex(Index);
    if (!Value && Index == m_item_index) SetItemIndex(-1);
    return;
  }
  m_selected[static_cast<std::size_t>(Index)] = Value;
  Invalidate();
}

int TCustomListBox::SelCount() const {
  if (!m_multi_select) return m_item_index >= 0 ? 1 : 0;
  return static_cast<int>(std::count(m_selected.begin(), m_selected.end(), true));
}

// Rows above the top one get negative coordinates: item 2 with top row 5 and a height of 13 spans
// -39 to -26.
TRect TCustomListBox::ItemRect(int Index) const {
  const int h = ItemHeight();
  const int top = (Index - m_top_index) * h;
  return TRect(0, top, ClientRect().Right, top + h);
}

int TCustomListBox::ItemAtPos(const TPoint& Pos) const {
  const TRect client = ClientRect();
  // A negative Y is refused before the division, which rounds towards zero and would put -5 in the
  // top row.
  if (Pos.X < 0 || Pos.X >= client.Right || Pos.Y < 0) return -1;
  const int index = m_top_index + Pos.Y / ItemHeight();
  return index < m_items->Count() ? index : -1;
}

// Counts in items, not pixels, and gives the values whether or not a bar is needed at the moment.
bool TCustomListBox::ScrollBarState(bool Vertical, int& Range, int& Page, int& Position) const {
  if (!Vertical) return false;
  Range = m_items->Count();
  Page = VisibleRows();
  Position = m_top_index;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Painting

void TCustomListBox::DrawItem(HDC DC, int Index, const TRect& Rect, bool Selected) {
  vcl::fill(DC, Rect, Selected ? clHighlight : Color());
  // Colours are set on a copy so that drawing doesn't change the control's own font.
  TFont font;
  font.Assign(Font());
  if (Selected) font.SetColor(clHighlightText);
  // Comes after the selection colour so that a disabled control shows grey text on selected rows
  // too.
  if (!Enabled()) font.SetColor(clGrayText);
  RECT text{Rect.Left + TextIndent(), Rect.Top, Rect.Right, Rect.Bottom};
  vcl::draw_text(DC, font, m_items->Strings(Index), text, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX, true);
}

void TCustomListBox::PaintWindow(HDC DC) {
  const TRect client = ClientRect();
  vcl::fill(DC, client, Color());
  const int saved = SaveDC(DC);
  IntersectClipRect(DC, client.Left, client.Top, client.Right, client.Bottom);
  const int count = m_items->Count();
  // One row more than fits whole, so that a partly visible last row is drawn; the clipping cuts it
  // off. With top row 5 and 7 visible rows, items 5 to 12 are drawn.
  const int last = std::min(count, m_top_index + VisibleRows() + 1);
  for (int i = m_top_index; i < last; ++i) DrawItem(DC, i, ItemRect(i), Selected(i));
  // Drawn after the rows, or they would cover it. When the current item is scrolled away its
  // rectangle falls outside the clipping.
  if (Focused() && m_item_index >= 0) {
    const RECT focus = ItemRect(m_item_index);
    DrawFocusRect(DC, &focus);
  }
  RestoreDC(DC, saved);
}

// ---------------------------------------------------------------------------------------------
// Keys and mouse

void TCustomListBox::UserSelect(int Index, bool Extend, bool Toggle) {
  const int count = m_items->Count();
  if (count == 0) return;
  // Lets the keys overshoot: Page Up from item 2 may ask for -4 and gets 0.
  Index = std::clamp(Index, 0, count - 1);
  const int before = m_item_index;
  // Toggle wins over Extend when both are given. Without MultiSelect neither counts and the item
  // is simply selected.
  if (m_multi_select && Toggle) {
    m_selected[static_cast<std::size_t>(Index)] = !m_selected[static_cast<std::size_t>(Index)];
    m_item_index = Index;
    m_anchor = Index;
  } else if (m_multi_select && Extend && m_anchor >= 0) {
    // The run replaces the earlier selection and the anchor stays, so the run can shrink again:
    // from anchor 3, item 6 selects 3 to 6, and item 4 then leaves 3 to 4.
    std::fill(m_selected.begin(), m_selected.end(), false);
    for (int i = std::min(m_anchor, Index); i <= std::max(m_anchor, Index); ++i)
      m_selected[static_cast<std::size_t>(i)] = true;
    m_item_index = Index;
  } else {
    SetItemIndex(Index);
  }
  // Needed for the toggle and run cases; SetItemIndex has already scrolled in the plain case.
  if (Index < m_top_index) SetTopIndex(Index);
  if (Index >= m_top_index + VisibleRows()) SetTopIndex(Index - VisibleRows() + 1);
  Invalidate();
  // With MultiSelect the flags can change while the current item stays the same, so Click runs
  // regardless.
  if (m_item_index != before || m_multi_select) Click();
}

void TCustomListBox::WMKeyDown(TMessage& Message) {
  const int rows = VisibleRows();
  const bool shift = key_down(VK_SHIFT);
  const int at = std::max(m_item_index, 0);
  switch (Message.WParam) {
    case VK_UP:
      // With nothing selected, Up and Down both pick the first item.
      return UserSelect(m_item_index < 0 ? 0 : at - 1, shift, false);
    case VK_DOWN:
      return UserSelect(m_item_index < 0 ? 0 : at + 1, shift, false);
    case VK_PRIOR:
      // A page moves one row less than fits, so 7 visible rows move the selection by 6.
      return UserSelect(at - (rows - 1), shift, false);
    case VK_NEXT:
      return UserSelect(at + (rows - 1), shift, false);
    case VK_HOME:
      return UserSelect(0, shift, false);
    case VK_END:
      return UserSelect(m_items->Count() - 1, shift, false);
    default:
      TWinControl::WMKeyDown(Message);
  }
}

// A letter selects the next item that starts with it, after the selected one, wrapping around.
void TCustomListBox::WMChar(TMessage& Message) {
  const auto ch = static_cast<char16_t>(Message.WParam);
  // Enter, Tab, Escape and Backspace also arrive as characters; these and the space start no
  // search.
  if (ch <= u' ') return;
  const int index = vcl::find_prefix(*m_items, m_item_index, String(1, ch));
  if (index >= 0) UserSelect(index, false, false);
}

void TCustomListBox::WMLButtonDown(TMessage& Message) {
  if (!Enabled()) return;
  if (TabStop() && HandleAllocated() && GetFocus() != Handle()) ::SetFocus(Handle());
  const TPoint p = point_of(Message.LParam);
  const TRect client = ClientRect();
  // The client rectangle leaves out the bar, so a press at or beyond its right edge is on the bar.
  // With a client height of 93, Y below 16 goes up a row, 16 to 45 up a page, 46 to 76 down a
  // page, and from 77 down a row.
  if (m_has_scroll_bar && p.X >= client.Right) {
    constexpr int kArrow = 16;
    if (p.Y < kArrow) return SetTopIndex(m_top_index - 1);
    if (p.Y >= client.Bottom - kArrow) return SetTopIndex(m_top_index + 1);
    return SetTopIndex(m_top_index + (p.Y < client.Bottom / 2 ? -VisibleRows() : VisibleRows()));
  }
  const int index = ItemAtPos(p);
  if (index < 0) return;
  UserSelect(index, (Message.WParam & MK_SHIFT) != 0, (Message.WParam & MK_CONTROL) != 0);
  // Asked for after UserSelect, which may have scrolled the item to another row.
  const TRect row = ItemRect(index);
  ItemClicked(index, TPoint(p.X - row.Left, p.Y - row.Top));
  m_tracking = !m_multi_select;
  // The capture keeps mouse moves coming when the pointer leaves the window, which dragging past
  // the edges needs.
  if (m_tracking && HandleAllocated()) SetCapture(Handle());
}

void TCustomListBox::WMLButtonUp(TMessage&) {
  m_tracking = false;
  if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
}

// Dragging with the button down moves the selection along, scrolling past the edges.
void TCustomListBox::WMMouseMove(TMessage& Message) {
  if (m_tracking && (Message.WParam & MK_LBUTTON) != 0 && m_items->Count() > 0) {
    const TPoint p = point_of(Message.LParam);
    // Above the client area the target is the row before the top one, so each move scrolls one
    // row. UserSelect clamps a target outside the list.
    const int index = p.Y < 0 ? m_top_index - 1 : m_top_index + p.Y / ItemHeight();
    if (index != m_item_index) UserSelect(index, false, false);
  }
  TWinControl::WMMouseMove(Message);
}

void TCustomListBox::WMMouseWheel(TMessage& Message) {
  // The high word is signed: rolling towards the user gives a negative delta. One notch of 120
  // takes top row 10 to 7, and -120 takes it to 13.
  const auto delta = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(Message.WParam)));
  SetTopIndex(m_top_index - delta / WHEEL_DELTA * 3);
}

void TCustomListBox::WMVScroll(TMessage& Message) {
  SetTopIndex(vcl::scroll_request(Message.WParam, m_top_index, VisibleRows(), m_items->Count()));
}

// ---------------------------------------------------------------------------------------------
// List box messages

void TCustomListBox::LBMessage(TMessage& Message) {
  // Going through LONG keeps a 32-bit -1 as -1 where WParam is wider.
  const auto index = static_cast<int>(static_cast<LONG>(Message.WParam));
  const int count = m_items->Count();
  const bool valid = index >= 0 && index < count;
  auto text_of = [](LPARAM l) {
    const auto* text = reinterpret_cast<LPCWSTR>(l);
    return text == nullptr ? String() : String(text);
  };
  // Cases that return early thus report failure without setting a result.
  Message.Result = LB_ERR;
  switch (Message.Msg) {
    case LB_ADDSTRING:
      Message.Result = m_items->Add(text_of(Message.LParam));
      return;
    case LB_INSERTSTRING: {
      // An index out of range, such as -1, appends.
      const int at = index < 0 || index > count ? count : index;
      m_items->Insert(at, text_of(Message.LParam));
      Message.Result = at;
      return;
    }
    case LB_DELETESTRING:
      if (!valid) return;
      m_items->Delete(index);
      Message.Result = m_items->Count();
      return;
    case LB_RESETCONTENT:
      m_items->Clear();
      Message.Result = 0;
      return;
    case LB_SETSEL: {
      // WParam: select or not; LParam: the item, -1 for all.
      const auto item = static_cast<int>(static_cast<LONG>(Message.LParam));
      if (!m_multi_select || item >= count) return;
      // A negative item runs over the whole list, any other makes a single pass.
      for (int i = item < 0 ? 0 : item; i < (item < 0 ? count : item + 1); ++i)
        SetSelected(i, Message.WParam != 0);
      Message.Result = 0;
      return;
    }
    case LB_SETCURSEL:
      // An invalid index clears the selection and still returns LB_ERR, so -1 used to deselect
      // gets that answer too.
      SetItemIndex(valid ? index : -1);
      Message.Result = valid ? index : LB_ERR;
      return;
    case LB_GETSEL:
      if (valid) Message.Result = Selected(index) ? 1 : 0;
      return;
    case LB_GETCURSEL:
      Message.Result = m_item_index;
      return;
    case LB_GETTEXT: {
      if (!valid || Message.LParam == 0) return;
      const String text = m_items->Strings(index);
      auto* out = reinterpret_cast<LPWSTR>(Message.LParam);
      // The caller's buffer needs room for the text and its terminating zero, one more than
      // LB_GETTEXTLEN reports.
      std::copy(text.begin(), text.end(), out);
      out[text.size()] = 0;
      Message.Result = static_cast<LRESULT>(text.size());
      return;
    }
    case LB_GETTEXTLEN:
      if (valid) Message.Result = static_cast<LRESULT>(m_items->Strings(index).size());
      return;
    case LB_GETCOUNT:
      Message.Result = count;
      return;
    case LB_GETTOPINDEX:
      Message.Result = m_top_index;
      return;
    case LB_FINDSTRING:
      Message.Result = vcl::find_prefix(*m_items, index, text_of(Message.LParam));
      return;
    case LB_GETSELCOUNT:
      if (m_multi_select) Message.Result = SelCount();
      return;
    case LB_SETTOPINDEX:
      // With an empty list any index is accepted and SetTopIndex clamps it to 0.
      if (!valid && count > 0) return;
      SetTopIndex(index);
      Message.Result = 0;
      return;
    case LB_GETITEMRECT:
      if (!valid || Message.LParam == 0) return;
      *reinterpret_cast<RECT*>(Message.LParam) = ItemRect(index);
      Message.Result = 1;
      return;
    case LB_GETITEMHEIGHT:
      Message.Result = ItemHeight();
      return;
    case LB_ITEMFROMPOINT: {
      // The nearest item in the low word; the high word is 1 when the point lies outside the client area.
      const TPoint p = point_of(Message.LParam);
      const int at = ItemAtPos(p);
      // With no item at the point, the row worked out from Y is clamped to the list; an empty list
      // gives 0.
      const int nearest =
          at >= 0 ? at : std::clamp(m_top_index + p.Y / ItemHeight(), 0, std::max(count - 1, 0));
      Message.Result = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(nearest), at >= 0 ? 0 : 1));
      return;
    }
    default:
      return;
  }
}
