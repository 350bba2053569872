// TListColumn, TListItem, TListViewItems and the list view: the four layouts, painting, selection, keys,
// mouse and scrolling.
#include "platform/vcl/comctrls_listview.h"

#include <algorithm>

#include "platform/vcl/control_paint.h"
#include "platform/vcl/image_list.h"
#include "platform/vcl/sysutils.h"
#include "platform/vcl/view_paint.h"

// Shows captioned items in one of four layouts and does its own painting, hit testing, selection
// and scrolling. layout() computes a cell for each item in content coordinates; ItemRect shifts it
// into client coordinates for hit tests, scrolling and painting. No layout is stored: changes of
// items, columns, font or images go through items_changed, which settles the scroll bars and
// offsets and then invalidates. Keys and clicks end in focus, select_only, select_range or
// set_item_selected, which flip the items' flags and raise OnSelectItem. m_focused and m_anchor
// are indices, not pointers, so edits to the list must adjust them.
struct ListViewAccess : TCustomListView {
  using TCustomListView::WMKeyDown;
  using TCustomListView::WMLButtonDown;
  using TCustomListView::WMMouseWheel;
  using TCustomListView::WMScroll;
};

namespace {

constexpr std::string_view kAlignmentNames[] = {"taLeftJustify", "taRightJustify", "taCenter"};
constexpr std::string_view kViewStyleNames[] = {"vsIcon", "vsSmallIcon", "vsList", "vsReport"};
constexpr std::string_view kBorderStyleNames[] = {"bsNone", "bsSingle"};
// A large-icon cell, and the room around a large icon in it.
constexpr int kIconCellWidth = 75;
constexpr int kIconMargin = 2;
// The system's default for the wheel: three lines a notch.
constexpr int kWheelLines = 3;

const TPropInfo kColumnProps[] = {
    StrProp<&TListColumn::Caption, &TListColumn::SetCaption>("Caption"),
    IntProp<&TListColumn::Width, &TListColumn::SetWidth>("Width"),
    EnumProp<&TListColumn::Alignment, &TListColumn::SetAlignment>("Alignment", kAlignmentNames),
};
const TPropInfo kItemsProps[] = {
    StrProp<&TListViewItems::Text, &TListViewItems::SetText>("Text"),
};
const TPropInfo kListViewProps[] = {
    ClassProp<&TCustomListView::Columns>("Columns"),
    ClassProp<&TCustomListView::Items>("Items"),
    EnumProp<&TCustomListView::ViewStyle, &TCustomListView::SetViewStyle>("ViewStyle", kViewStyleNames),
    BoolProp<&TCustomListView::MultiSelect, &TCustomListView::SetMultiSelect>("MultiSelect"),
    BoolProp<&TCustomListView::RowSelect, &TCustomListView::SetRowSelect>("RowSelect"),
    BoolProp<&TCustomListView::GridLines, &TCustomListView::SetGridLines>("GridLines"),
    BoolProp<&TCustomListView::ShowColumnHeaders, &TCustomListView::SetShowColumnHeaders>(
        "ShowColumnHeaders"),
    BoolProp<&TCustomListView::HideSelection, &TCustomListView::SetHideSelection>("HideSelection"),
    BoolProp<&TCustomListView::ReadOnly, &TCustomListView::SetReadOnly>("ReadOnly"),
    EnumProp<&TCustomListView::BorderStyle, &TCustomListView::SetBorderStyle>("BorderStyle",
                                                                              kBorderStyleNames),
    MethodProp<&TCustomListView::OnSelectItem, &TCustomListView::SetOnSelectItem>("OnSelectItem"),
    MethodProp<&TCustomListView::OnColumnClick, &TCustomListView::SetOnColumnClick>("OnColumnClick"),
};
// A double click shares the handler of a press: in a class that takes double clicks the second
// press arrives as WM_LBUTTONDBLCLK, and without its entry a quick second click would not select.
const TMessageEntry kListViewMessages[] = {
    MessageHandler<&ListViewAccess::WMKeyDown>(WM_KEYDOWN),
    MessageHandler<&ListViewAccess::WMLButtonDown>(WM_LBUTTONDOWN),
    MessageHandler<&ListViewAccess::WMLButtonDown>(WM_LBUTTONDBLCLK),
    MessageHandler<&ListViewAccess::WMMouseWheel>(WM_MOUSEWHEEL),
    MessageHandler<&ListViewAccess::WMScroll>(WM_HSCROLL),
    MessageHandler<&ListViewAccess::WMScroll>(WM_VSCROLL),
};

// The casts to SHORT keep the sign of coordinates left of or above the client area: a low word of
// 0xFFFB is -5, not 65531.
TPoint mouse_point(LPARAM l) {
  return TPoint(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(l))),
                static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(l))));
}

// The high bit says the key is down as of the message being handled; the low bit is the toggle
// state and is masked off.
bool key_down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

UINT align_format(TAlignment a) {
  if (a == taCenter) return DT_CENTER;
  if (a == taRightJustify) return DT_RIGHT;
  return DT_LEFT;
}

}  // namespace

VCL_DEFINE_CLASS(TListColumn, TCollectionItem, VCL_TABLE(Props, kColumnProps))
VCL_DEFINE_CLASS(TListItem, TPersistent)
VCL_DEFINE_CLASS(TListViewItems, TPersistent, VCL_TABLE(Props, kItemsProps))
VCL_DEFINE_CLASS(TCustomListView, TWinControl, VCL_TABLE(Props, kListViewProps),
                 VCL_TABLE(Messages, kListViewMessages))
VCL_DEFINE_CLASS(TListView, TCustomListView, .Construct = &ConstructComponent<TListView>)

// ---------------------------------------------------------------------------------------------
// Columns and items

void TListColumn::SetCaption(const String& Value) {
  m_caption = Value;
  Changed();
}

void TListColumn::SetWidth(int Value) {
  m_width = std::max(Value, 0);
  Changed();
}

void TListColumn::SetAlignment(TAlignment Value) {
  m_alignment = Value;
  Changed();
}

TListItem::TListItem(TListViewItems* Owner) : m_owner(Owner), m_sub_items(std::make_unique<TViewStrings>()) {
  // Sub items report to the item, and the item passes it on to the view, so an edit of SubItems
  // repaints without help from the caller.
  m_sub_items->SetOnChange(MakeEvent<&TListItem::sub_items_changed>(this));
}

TListItem::~TListItem() { m_sub_items->SetOnChange(TNotifyEvent()); }

void TListItem::sub_items_changed(TObject*) { m_owner->Owner()->items_changed(); }

void TListItem::SetCaption(const String& Value) {
  m_caption = Value;
  m_owner->Owner()->items_changed();
}

void TListItem::SetImageIndex(int Value) {
  m_image_index = Value;
  m_owner->Owner()->items_changed();
}

// Left to the view, because selecting one item may have to deselect another and raise events for
// both.
void TListItem::SetSelected(bool Value) { m_owner->Owner()->set_item_selected(this, Value); }

bool TListItem::Focused() const { return m_owner->Owner()->ItemFocused() == this; }

// Moves the focus mark alone; selection and anchor stay as they are. Passing false has an effect
// just on the item that holds the focus, so it cannot take the mark from another one.
void TListItem::SetFocused(bool Value) {
  TCustomListView* view = m_owner->Owner();
  if (Value) {
    view->m_focused = Index();
  } else if (Focused()) {
    view->m_focused = -1;
  }
  view->Invalidate();
}

// A linear search through the list, as an item does not store its position; -1 if the list does
// not hold it.
int TListItem::Index() const { return m_owner->IndexOf(this); }

// The list owns the item, so this destroys the object it is called on: a caller must not touch the
// item afterwards.
void TListItem::Delete() { m_owner->Delete(Index()); }

TListViewItems::TListViewItems(TCustomListView* Owner) : m_owner(Owner) {}
TListViewItems::~TListViewItems() = default;

TListItem* TListViewItems::Item(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(u"List index out of bounds");
  return m_items[static_cast<std::size_t>(Index)].get();
}

TListItem* TListViewItems::Add() { return Insert(Count()); }

TListItem* TListViewItems::Insert(int Index) {
  // An index equal to Count is allowed and appends; Add relies on it.
  if (Index < 0 || Index > Count()) throw EListError(u"List index out of bounds");
  auto item = std::make_unique<TListItem>(this);
  TListItem* result = item.get();
  m_items.insert(m_items.begin() + Index, std::move(item));
  // Keeps the focus on the same item: with item 3 focused, an insertion at 1 makes it 4. An index
  // of -1 stays, since Index is at least 0.
  if (m_owner->m_focused >= Index) ++m_owner->m_focused;
  m_owner->items_changed();
  return result;
}

void TListViewItems::Delete(int Index) {
  if (Index < 0 || Index >= Count()) throw EListError(u"List index out of bounds");
  m_items.erase(m_items.begin() + Index);
  int& focused = m_owner->m_focused;
  // The deleted item's focus is dropped, and a focus behind it moves up: with item 5 focused,
  // deleting 2 leaves 4. After the first test has set -1 the second cannot match.
  if (focused == Index) focused = -1;
  if (focused > Index) --focused;
  // Without an anchor the next Shift selection starts afresh at the item it reaches, see focus.
  m_owner->m_anchor = -1;
  m_owner->items_changed();
}

void TListViewItems::Clear() {
  // The selection flags live in the items and go with them; no OnSelectItem is raised for items
  // that were selected.
  m_items.clear();
  m_owner->m_focused = -1;
  m_owner->m_anchor = -1;
  m_owner->items_changed();
}

int TListViewItems::IndexOf(const TListItem* Item) const {
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i].get() == Item) return static_cast<int>(i);
  }
  return -1;
}

// Writes the form that SetText reads: a line for each item, its caption and sub items parted by
// tabs. A tab inside a caption would therefore be read back as the start of a sub item.
String TListViewItems::Text() const {
  String out;
  for (const auto& item : m_items) {
    out += item->Caption();
    for (int i = 0; i < item->SubItems()->Count(); ++i) out += u'\t' + item->SubItems()->Strings(i);
    out += u"\r\n";
  }
  return out;
}

void TListViewItems::SetText(const String& Value) {
  Clear();
  for (const String& line : ViewTextLines(Value)) {
    TListItem* item = Add();
    std::size_t start = 0;
    std::size_t tab = line.find(u'\t');
    // Written to the field directly, which spares one update of the view for each line. Without a
    // tab, substr takes the whole line.
    item->m_caption = line.substr(0, tab);
    // The line "a, tab, b, tab, c" gives the caption a and the sub items b and c. Two tabs in a
    // row give an empty sub item, so later ones keep their columns.
    while (tab != String::npos) {
      start = tab + 1;
      tab = line.find(u'\t', start);
      item->SubItems()->Add(line.substr(start, tab == String::npos ? String::npos : tab - start));
    }
  }
  // The last caption was stored after Add had updated the view, so the layout has to be settled
  // once more.
  m_owner->items_changed();
}

// ---------------------------------------------------------------------------------------------
// The view: shape and state

TCustomListView::TCustomListView(TComponent* AOwner)
    : TWinControl(AOwner),
      m_columns(std::make_unique<TListColumns>()),
      m_items(std::make_unique<TListViewItems>(this)) {
  m_columns->SetOnChange(MakeEvent<&TCustomListView::columns_changed>(this));
  SetParentColor(false);
  SetColor(clWindow);
  SetTabStop(true);
  SetBounds(0, 0, 250, 150);
}

TCustomListView::~TCustomListView() {
  m_columns->SetOnChange(TNotifyEvent());
  // The items go while the view they tell of is still whole.
  m_items.reset();
}

void TCustomListView::SetViewStyle(TViewStyle Value) {
  m_view_style = Value;
  // An offset in one layout means nothing in another, so the new view starts at its origin.
  m_scroll_x = m_scroll_y = 0;
  items_changed();
}

void TCustomListView::SetMultiSelect(bool Value) {
  m_multi_select = Value;
  // Leaves the focused item as the one selected, or none at all if nothing has the focus.
  if (!Value && SelCount() > 1) select_only(m_focused, true);
}

void TCustomListView::SetRowSelect(bool Value) {
  m_row_select = Value;
  Invalidate();
}

void TCustomListView::SetGridLines(bool Value) {
  m_grid_lines = Value;
  Invalidate();
}

void TCustomListView::SetShowColumnHeaders(bool Value) {
  // More than a repaint: the header takes height from the rows, so the scroll range changes too.
  m_show_headers = Value;
  items_changed();
}

void TCustomListView::SetHideSelection(bool Value) {
  m_hide_selection = Value;
  Invalidate();
}

void TCustomListView::SetBorderStyle(TBorderStyle Value) {
  m_border_style = Value == bsNone ? bsNone : bsSingle;
  UpdateWindowStyle();
  // The border takes room from the client area, so the need for scroll bars is worked out again.
  update_scroll_bars();
}

void TCustomListView::SetLargeImages(TImageList* Value) {
  m_large_images = Value;
  items_changed();
}

void TCustomListView::SetSmallImages(TImageList* Value) {
  m_small_images = Value;
  items_changed();
}

void TCustomListView::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  if (m_border_style == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
  // The bars chosen by update_scroll_bars are part of the style, so a window created later starts
  // with them.
  Params.Style |= m_scroll_style;
}

// A double click on an item acts on it (the class takes double clicks).
void TCustomListView::CreateWnd() {
  // The parameters are built here just to learn the class name; the class has to be registered
  // before the base creates the window from it.
  TCreateParams p;
  CreateParams(p);
  vcl::register_double_click_class(p.WinClassName);
  TWinControl::CreateWnd();
}

void TCustomListView::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  update_scroll_bars();
}

void TCustomListView::FontChanged() {
  TWinControl::FontChanged();
  // Row heights, caption widths and the header all come from the font.
  items_changed();
}

void TCustomListView::items_changed() {
  // True during destruction: reset() clears the pointer before it deletes the items, so a late
  // notice finds nothing to lay out.
  if (m_items == nullptr) return;
  update_scroll_bars();
  Invalidate();
}

void TCustomListView::columns_changed(TObject*) { items_changed(); }

// ---------------------------------------------------------------------------------------------
// Layout, in content coordinates: the report's rows start below the header; the content scrolls.

int TCustomListView::header_height() const {
  // Zero outside the report and when headers are off, so the other methods can add it without
  // asking for the view style.
  return m_view_style == vsReport && m_show_headers ? vcl::line_height(*Font()) + 7 : 0;
}

int TCustomListView::row_height() const {
  const int image = m_small_images != nullptr ? m_small_images->Height() + 1 : 0;
  // The taller of text and image sets the row: a line height of 13 gives 16, but small images 16
  // high raise it to 17.
  return std::max(vcl::line_height(*Font()) + 3, image);
}

TRect TCustomListView::view_rect() const {
  // The bottom is held at or below the header, so the height cannot be negative in a control lower
  // than its header.
  return TRect(0, header_height(), ClientWidth(), std::max(ClientHeight(), header_height()));
}

// Gives cell i to item i, which ItemRect, GetItemAt and neighbour depend on. The origin is the
// content's own corner, without header or scroll offset; width and height are the extent that the
// scroll range is built from. The wrapping views depend on the client size and so on which scroll
// bars are present.
TCustomListView::Layout TCustomListView::layout() const {
  Layout out;
  const int count = m_items->Count();
  const TRect view = view_rect();
  const int line = vcl::line_height(*Font());
  const int small = m_small_images != nullptr ? m_small_images->Width() + 2 : 0;
  switch (m_view_style) {
    case vsReport: {
      int width = 0;
      // A report without columns has cells of no width, so its items are neither painted nor hit.
      for (int c = 0; c < m_columns->Count(); ++c) width += m_columns->Items(c)->Width();
      const int h = row_height();
      for (int i = 0; i < count; ++i) out.cells.push_back(RECT{0, i * h, width, (i + 1) * h});
      out.width = width;
      out.height = count * h;
      return out;
    }
    case vsList: {
      // Columns as wide as the widest caption, filled from the top.
      int widest = 0;
      for (int i = 0; i < count; ++i)
        widest = std::max(widest, vcl::text_width(*Font(), m_items->Item(i)->Caption()));
      const int w = small + widest + 8;
      const int h = row_height();
      // At least one row, or the division below would be by zero in a low control. With 100 pixels
      // and rows of 16 there are 6 to a column, and item 7 lands in column 1, row 1.
      const int per_column = std::max(view.Height() / h, 1);
      for (int i = 0; i < count; ++i) {
        const int x = (i / per_column) * w;
        const int y = (i % per_column) * h;
        out.cells.push_back(RECT{x, y, x + w, y + h});
      }
      // The column count rounded up: 13 items at 6 to a column need 12 / 6 + 1 = 3 columns.
      out.width = count == 0 ? 0 : ((count - 1) / per_column + 1) * w;
      out.height = std::min(count, per_column) * h;
      return out;
    }
    case vsIcon:
    case vsSmallIcon: {
      int w = kIconCellWidth;
      int h = 0;
      if (m_view_style == vsIcon) {
        const int icon = m_large_images != nullptr ? m_large_images->Height() : 32;
        // Room for the icon and two caption lines; paint_item uses the same margins and the same
        // fallback of 32, so change them together.
        h = kIconMargin + icon + kIconMargin + 2 * line + 4;
      } else {
        int widest = 0;
        for (int i = 0; i < count; ++i)
          widest = std::max(widest, vcl::text_width(*Font(), m_items->Item(i)->Caption()));
        w = small + widest + 12;
        h = row_height() + 2;
      }
      // A view 250 wide holds three cells of 75, which puts item 4 at x = 75 in the second row.
      // The minimum of one guards the divisions below.
      const int per_row = std::max(view.Width() / w, 1);
      for (int i = 0; i < count; ++i) {
        const int x = (i % per_row) * w;
        const int y = (i / per_row) * h;
        out.cells.push_back(RECT{x, y, x + w, y + h});
      }
      out.width = std::min(count, per_row) * w;
      out.height = count == 0 ? 0 : ((count - 1) / per_row + 1) * h;
      return out;
    }
  }
  return out;
}

TRect TCustomListView::ItemRect(int Index) const {
  // From content to client coordinates: row 5 of 16-pixel rows, scrolled by 40 under a 20-pixel
  // header, has its top at 80 - 40 + 20 = 60. An index out of range gives an empty rectangle,
  // which MakeVisible takes as nothing to do.
  const Layout l = layout();
  if (Index < 0 || Index >= static_cast<int>(l.cells.size())) return TRect();
  const RECT c = l.cells[static_cast<std::size_t>(Index)];
  const int top = header_height();
  return TRect(c.left - m_scroll_x, c.top - m_scroll_y + top, c.right - m_scroll_x,
               c.bottom - m_scroll_y + top);
}

TListItem* TCustomListView::GetItemAt(int X, int Y) const {
  // A row scrolled up can lie beneath the header, so a point there must not reach it.
  if (Y < header_height()) return nullptr;
  const Layout l = layout();
  for (std::size_t i = 0; i < l.cells.size(); ++i) {
    const TRect r = ItemRect(static_cast<int>(i));
    // Right and bottom edges are exclusive, so a point on a shared border belongs to one cell.
    if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) return m_items->Item(static_cast<int>(i));
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void TCustomListView::update_scroll_bars() {
  if (m_items == nullptr) return;
  // An empty rectangle grown by the frame yields the frame's thickness. The scroll styles are
  // masked out, so width and height are the room there would be without bars.
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, WindowStyle() & ~(WS_HSCROLL | WS_VSCROLL), FALSE, WindowExStyle());
  const int width = Width() - (frame.right - frame.left);
  const int height = Height() - (frame.bottom - frame.top) - header_height();
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  const Layout l = layout();
  bool vertical = false;
  bool horizontal = false;
  // A bar takes room from the other direction, so one can call for the other. With room of 200 by
  // 100, bars of 17 and content of 210 by 95, the first round finds just the horizontal bar; the
  // second sees 95 > 83 and adds the vertical one.
  for (int round = 0; round < 3; ++round) {
    // The list view fills its columns to the height and grows sideways, so it gets no vertical
    // bar.
    vertical = m_view_style != vsList && l.height > height - (horizontal ? bar : 0);
    horizontal = l.width > width - (vertical ? bar : 0);
  }
  const DWORD style = (vertical ? WS_VSCROLL : 0) | (horizontal ? WS_HSCROLL : 0);
  if (style != m_scroll_style) {
    // Stored before the style is updated, because CreateParams reads the field.
    m_scroll_style = style;
    UpdateWindowStyle();
  }
  // New bars change the client size and may wrap the items differently, so the offsets are limited
  // by a second layout. This also pulls the view back when items have gone; content that fits ends
  // at offset 0.
  const Layout settled = layout();
  const TRect view = view_rect();
  m_scroll_x = std::clamp(m_scroll_x, 0, std::max(settled.width - view.Width(), 0));
  m_scroll_y = std::clamp(m_scroll_y, 0, std::max(settled.height - view.Height(), 0));
}

bool TCustomListView::ScrollBarState(bool Vertical, int& Range, int& Page, int& Position) const {
  // Without that bar the three outputs are left untouched, so callers must look at the result or
  // check the style first.
  if ((m_scroll_style & (Vertical ? WS_VSCROLL : WS_HSCROLL)) == 0) return false;
  const Layout l = layout();
  const TRect view = view_rect();
  Range = Vertical ? l.height : l.width;
  Page = Vertical ? view.Height() : view.Width();
  Position = Vertical ? m_scroll_y : m_scroll_x;
  return true;
}

void TCustomListView::Scroll(int DX, int DY) {
  const Layout l = layout();
  const TRect view = view_rect();
  // Limiting here lets callers pass a delta of any reasonable size. A move that ends where it
  // began causes no repaint.
  const int x = std::clamp(m_scroll_x + DX, 0, std::max(l.width - view.Width(), 0));
  const int y = std::clamp(m_scroll_y + DY, 0, std::max(l.height - view.Height(), 0));
  if (x == m_scroll_x && y == m_scroll_y) return;
  m_scroll_x = x;
  m_scroll_y = y;
  Invalidate();
}

void TCustomListView::MakeVisible(int Index) {
  const TRect r = ItemRect(Index);
  if (r.IsEmpty()) return;
  const TRect view = view_rect();
  int dx = 0;
  int dy = 0;
  // Bottom first, then top, so a cell taller than the view shows its upper end. With a view from
  // 20 to 120, a row from 130 to 146 scrolls by 26.
  if (r.Bottom > view.Bottom) dy = r.Bottom - view.Bottom;
  if (r.Top - dy < view.Top) dy = r.Top - view.Top;
  // A report row spans the columns and is often wider than the view, so moving to it keeps the
  // horizontal position.
  if (m_view_style != vsReport) {
    if (r.Right > view.Right) dx = r.Right - view.Right;
    if (r.Left - dx < view.Left) dx = r.Left - view.Left;
  }
  Scroll(dx, dy);
}

void TCustomListView::WMScroll(TMessage& Message) {
  const bool vertical = Message.Msg == WM_VSCROLL;
  const TRect view = view_rect();
  // The report scrolls a row at a time, the other views a line of text.
  const int line = vertical ? row_height() : 8;
  const int page = vertical ? view.Height() : view.Width();
  int delta = 0;
  switch (LOWORD(static_cast<DWORD_PTR>(Message.WParam))) {
    case SB_LINEUP:
      delta = -line;
      break;
    case SB_LINEDOWN:
      delta = line;
      break;
    case SB_PAGEUP:
      delta = -page;
      break;
    case SB_PAGEDOWN:
      delta = page;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // The thumb reports a position, while Scroll takes a distance, hence the subtraction.
      delta = HIWORD(static_cast<DWORD_PTR>(Message.WParam)) - (vertical ? m_scroll_y : m_scroll_x);
      break;
    case SB_TOP:
      // Far beyond the content yet small enough to add without overflow; Scroll cuts it down to
      // the edge.
      delta = -(1 << 30);
      break;
    case SB_BOTTOM:
      delta = 1 << 30;
      break;
    default:
      return;
  }
  if (vertical) {
    Scroll(0, delta);
  } else {
    Scroll(delta, 0);
  }
}

void TCustomListView::WMMouseWheel(TMessage& Message) {
  const auto delta = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(Message.WParam)));
  // Turning the wheel away from the user gives a positive delta and must lower the offset: 120
  // becomes -3 lines, or -48 pixels with rows of 16.
  const int lines = -delta / WHEEL_DELTA * kWheelLines;
  // The list view has no vertical range, so the wheel moves it sideways, 24 pixels a notch.
  if (m_view_style == vsList) {
    Scroll(lines * 8, 0);
  } else {
    Scroll(0, lines * row_height());
  }
}

// ---------------------------------------------------------------------------------------------
// Selection

TListItem* TCustomListView::Selected() const {
  // With several items selected this is the one with the lowest index.
  for (int i = 0; i < m_items->Count(); ++i) {
    if (m_items->Item(i)->Selected()) return m_items->Item(i);
  }
  return nullptr;
}

int TCustomListView::SelCount() const {
  int n = 0;
  for (int i = 0; i < m_items->Count(); ++i) n += m_items->Item(i)->Selected() ? 1 : 0;
  return n;
}

TListItem* TCustomListView::ItemFocused() const {
  return m_focused >= 0 && m_focused < m_items->Count() ? m_items->Item(m_focused) : nullptr;
}

void TCustomListView::set_item_selected(TListItem* item, bool selected) {
  // No change, no event: handlers hear of real changes alone.
  if (item->m_selected == selected) return;
  // The old selection is cleared and reported before the new item is set, so a handler does not
  // find two items selected in single-select mode.
  if (selected && !m_multi_select) {
    for (int i = 0; i < m_items->Count(); ++i) {
      TListItem* other = m_items->Item(i);
      if (other != item && other->m_selected) {
        other->m_selected = false;
        m_on_select_item(this, other, false);
      }
    }
  }
  item->m_selected = selected;
  Invalidate();
  m_on_select_item(this, item, selected);
}

// An index of -1 matches no item and so clears the selection. Events come in index order, not in
// order of off and on: going from item 5 to item 2 reports 2 as selected before 5 as deselected.
void TCustomListView::select_only(int index, bool notify) {
  for (int i = 0; i < m_items->Count(); ++i) {
    TListItem* item = m_items->Item(i);
    const bool want = i == index;
    if (item->m_selected == want) continue;
    item->m_selected = want;
    if (notify) m_on_select_item(this, item, want);
  }
  Invalidate();
}

void TCustomListView::select_range(int from, int to) {
  // The anchor may lie below the target, so the ends are put in order: 6 to 3 selects 3 through 6.
  // Items outside are deselected, as the range replaces the old selection.
  if (from > to) std::swap(from, to);
  for (int i = 0; i < m_items->Count(); ++i) {
    TListItem* item = m_items->Item(i);
    const bool want = i >= from && i <= to;
    if (item->m_selected == want) continue;
    item->m_selected = want;
    m_on_select_item(this, item, want);
  }
  Invalidate();
}

void TCustomListView::SetSelected(TListItem* Value) {
  const int index = Value != nullptr ? Value->Index() : -1;
  select_only(index, true);
  // Null, or an item of another list, clears the selection but leaves focus and anchor where they
  // were.
  if (index >= 0) m_focused = m_anchor = index;
}

void TCustomListView::SetItemIndex(int Value) {
  if (Value < 0 || Value >= m_items->Count()) Value = -1;
  // Set before the events go out, so a handler that asks for ItemFocused gets the new item. Unlike
  // SetSelected, -1 clears focus and anchor too.
  m_focused = m_anchor = Value;
  select_only(Value, true);
  if (Value >= 0) MakeVisible(Value);
}

void TCustomListView::focus(int index, bool extend) {
  if (index < 0 || index >= m_items->Count()) return;
  m_focused = index;
  // The anchor stays put while a range is extended, so the range can shrink again: from anchor 2,
  // Shift to 5 selects 2 to 5, and Shift to 3 then selects 2 to 3. Without an anchor or
  // MultiSelect it is a plain selection.
  if (extend && m_multi_select && m_anchor >= 0) {
    select_range(m_anchor, index);
  } else {
    m_anchor = index;
    select_only(index, true);
  }
  MakeVisible(index);
}

// The item a key moves to: by the layout's cells, to the nearest cell in the key's direction.
int TCustomListView::neighbour(int index, UINT key) const {
  const int count = m_items->Count();
  if (count == 0) return -1;
  // With nothing focused, whichever key was pressed goes to the first item, End included.
  if (index < 0) return 0;
  if (key == VK_HOME) return 0;
  if (key == VK_END) return count - 1;
  const Layout l = layout();
  const RECT from = l.cells[static_cast<std::size_t>(index)];
  int best = index;
  long best_distance = 0;
  for (int i = 0; i < count; ++i) {
    const RECT c = l.cells[static_cast<std::size_t>(i)];
    const int dx = c.left - from.left;
    const int dy = c.top - from.top;
    // A candidate must share the column for Up and Down, or the row for Left and Right, so the
    // move does not wrap at an edge. With three icons to a row, Down from item 1 reaches 4, and
    // Right from item 2 stays.
    const bool ahead = (key == VK_DOWN && dy > 0 && dx == 0) || (key == VK_UP && dy < 0 && dx == 0) ||
                       (key == VK_RIGHT && dx > 0 && dy == 0) || (key == VK_LEFT && dx < 0 && dy == 0);
    if (!ahead) continue;
    const long distance = static_cast<long>(std::abs(dx)) + std::abs(dy);
    // While best is still the starting item nothing has been found, so the first candidate is
    // taken whatever its distance.
    if (best == index || distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

void TCustomListView::WMKeyDown(TMessage& Message) {
  const auto key = static_cast<UINT>(Message.WParam);
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END: {
      const int to = neighbour(m_focused, key);
      // A negative result means an empty list. At an edge the target is the item itself, which is
      // then selected alone unless Shift extends.
      if (to >= 0) focus(to, key_down(VK_SHIFT));
      return;
    }
    default:
      TWinControl::WMKeyDown(Message);
  }
}

void TCustomListView::WMLButtonDown(TMessage& Message) {
  if (!Enabled()) return;
  if (HandleAllocated() && !Focused()) SetFocus();
  const TPoint p = mouse_point(Message.LParam);
  const int width = ClientWidth();
  const int height = ClientHeight();
  // Client coordinates past the client area mean the press fell on a scroll bar; it is turned into
  // a scroll message, so it takes the same path as real ones.
  if (p.X >= width || p.Y >= height) {
    // On a scroll bar, in the non-client area.
    const bool vertical = p.X >= width && p.Y < height;
    // Also makes the outputs of ScrollBarState below valid, as it fails on this same condition.
    if ((m_scroll_style & (vertical ? WS_VSCROLL : WS_HSCROLL)) == 0) return;
    int range = 0;
    int page = 0;
    int position = 0;
    ScrollBarState(vertical, range, page, position);
    const int length = vertical ? height : width;
    TMessage scroll{vertical ? WM_VSCROLL : WM_HSCROLL,
                    vcl::scroll_request_at(vertical ? p.Y : p.X, length,
                                           vcl::scroll_thumb_middle(length, range, page, position)),
                    0, 0};
    WMScroll(scroll);
    return;
  }
  if (p.Y < header_height()) {
    // Walks the columns from the same start as paint_header, so hits match the picture: scrolled
    // by 30, columns of 100 and 80 cover -30 to 70 and 70 to 150. A press past the last column
    // raises nothing.
    int x = -m_scroll_x;
    for (int c = 0; c < m_columns->Count(); ++c) {
      TListColumn* column = m_columns->Items(c);
      if (p.X >= x && p.X < x + column->Width()) m_on_column_click(this, column);
      x += column->Width();
    }
    return;
  }
  TListItem* item = GetItemAt(p.X, p.Y);
  if (item == nullptr) {
    // A press on empty space clears the selection, but with Ctrl in a multi-select list it is
    // kept, so a near miss does not lose it.
    if (!m_multi_select || (Message.WParam & MK_CONTROL) == 0) select_only(-1, true);
    return;
  }
  const int index = item->Index();
  // Ctrl toggles one item and leaves the rest, so it bypasses focus, which would replace the
  // selection. The item becomes the anchor for a later Shift click.
  if (m_multi_select && (Message.WParam & MK_CONTROL) != 0) {
    m_focused = m_anchor = index;
    set_item_selected(item, !item->Selected());
    return;
  }
  focus(index, (Message.WParam & MK_SHIFT) != 0);
}

// ---------------------------------------------------------------------------------------------
// Painting

void TCustomListView::paint_header(HDC dc) const {
  const int h = header_height();
  int x = -m_scroll_x;
  for (int c = 0; c < m_columns->Count(); ++c) {
    const TListColumn* column = m_columns->Items(c);
    RECT r{x, 0, x + column->Width(), h};
    vcl::fill(dc, r, clBtnFace);
    // BF_ADJUST shrinks r to the inside of the edge, and the caption's rectangle is then measured
    // from that.
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_SOFT | BF_ADJUST);
    RECT text{r.left + 4, r.top, r.right - 4, r.bottom};
    vcl::draw_text(
        dc, *Font(), column->Caption(), text,
        align_format(column->Alignment()) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, true);
    x += column->Width();
  }
  // The header goes on past the last column as one empty button.
  if (x < ClientWidth()) {
    RECT rest{x, 0, ClientWidth(), h};
    vcl::fill(dc, rest, clBtnFace);
    DrawEdge(dc, &rest, EDGE_RAISED, BF_RECT | BF_SOFT);
  }
}

void TCustomListView::paint_item(HDC dc, int index, const RECT& cell) const {
  const TListItem* item = m_items->Item(index);
  vcl::LabelState state = vcl::LabelState::Normal;
  if (item->Selected() && Focused()) state = vcl::LabelState::Selected;
  // With HideSelection a selected item looks normal while the control lacks the focus, though its
  // flag stays set.
  if (item->Selected() && !Focused() && !m_hide_selection) state = vcl::LabelState::SelectedUnfocused;
  const int text_w = vcl::text_width(*Font(), item->Caption()) + 4;
  RECT label = cell;
  switch (m_view_style) {
    case vsIcon: {
      const int icon = m_large_images != nullptr ? m_large_images->Width() : 32;
      const int icon_h = m_large_images != nullptr ? m_large_images->Height() : 32;
      if (m_large_images != nullptr)
        m_large_images->Draw(dc, (cell.left + cell.right - icon) / 2, cell.top + kIconMargin,
                             item->ImageIndex());
      // The caption under the icon, centred, on up to two lines.
      const int top = cell.top + kIconMargin + icon_h + kIconMargin;
      // The caption's box is capped at the cell less 4 pixels, 71 in a cell of 75; a longer text
      // wraps within it.
      const int w = std::min(text_w, static_cast<int>(cell.right - cell.left) - 4);
      label = RECT{(cell.left + cell.right - w) / 2, top, (cell.left + cell.right + w) / 2, cell.bottom - 2};
      if (state == vcl::LabelState::Selected) vcl::fill(dc, label, clHighlight);
      if (state == vcl::LabelState::SelectedUnfocused) vcl::fill(dc, label, clBtnFace);
      // A copy, so that the highlight colour does not change the control's own font.
      TFont font;
      font.Assign(Font());
      if (state == vcl::LabelState::Selected) font.SetColor(clHighlightText);
      RECT text{label.left + 2, label.top + 1, label.right - 2, label.bottom};
      vcl::draw_text(dc, font, item->Caption(), text,
                     DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS, true);
      break;
    }
    case vsSmallIcon:
    case vsList:
    case vsReport: {
      int x = cell.left;
      if (m_small_images != nullptr) {
        m_small_images->Draw(dc, x + 1, (cell.top + cell.bottom - m_small_images->Height()) / 2,
                             item->ImageIndex());
        // The same allowance that layout adds for small images, so the caption still fits the
        // computed cell.
        x += m_small_images->Width() + 2;
      }
      const int first_width =
          m_view_style == vsReport && m_columns->Count() > 0 ? m_columns->Items(0)->Width() : 0;
      int right = x + text_w;
      if (m_view_style == vsReport)
        right = m_row_select ? cell.right : std::min(right, cell.left + first_width);
      label = RECT{x, cell.top, right, cell.bottom};
      // Filled before the texts, since it would cover them.
      if (m_view_style == vsReport && m_row_select && state != vcl::LabelState::Normal) {
        vcl::fill(dc, label, state == vcl::LabelState::Selected ? clHighlight : clBtnFace);
      }
      const RECT caption{x, cell.top, m_view_style == vsReport ? cell.left + first_width : right,
                         cell.bottom};
      // With RowSelect the caption is kept to the first column. An unfocused selection is passed
      // as normal, because the row's fill already shows it.
      vcl::draw_label(
          dc, *Font(), item->Caption(), m_view_style == vsReport && m_row_select ? caption : label,
          m_row_select && m_view_style == vsReport && state != vcl::LabelState::Normal
              ? (state == vcl::LabelState::Selected ? vcl::LabelState::Selected : vcl::LabelState::Normal)
              : state);
      if (m_view_style != vsReport) break;
      int column_left = cell.left + first_width;
      for (int c = 1; c < m_columns->Count(); ++c) {
        const TListColumn* column = m_columns->Items(c);
        // Column 0 holds the caption, so column c shows sub item c - 1; an item with too few sub
        // items leaves the column blank.
        const String text = c - 1 < item->SubItems()->Count() ? item->SubItems()->Strings(c - 1) : String();
        const RECT r{column_left + 4, cell.top, column_left + column->Width() - 4, cell.bottom};
        TFont font;
        font.Assign(Font());
        if (m_row_select && state == vcl::LabelState::Selected) font.SetColor(clHighlightText);
        RECT text_rect = r;
        vcl::draw_text(
            dc, font, text, text_rect,
            align_format(column->Alignment()) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS,
            true);
        column_left += column->Width();
      }
      break;
    }
  }
  // Drawn last, over the label that the branch above has set; DrawFocusRect inverts what is there,
  // so a later fill would wipe it out.
  if (index == m_focused && Focused()) DrawFocusRect(dc, &label);
}

void TCustomListView::PaintWindow(HDC DC) {
  const RECT client{0, 0, ClientWidth(), ClientHeight()};
  vcl::fill(DC, client, Color());
  const Layout l = layout();
  const TRect view = view_rect();
  const int saved = SaveDC(DC);
  // Keeps a row that is partly scrolled away from painting into the header's strip.
  IntersectClipRect(DC, view.Left, view.Top, view.Right, view.Bottom);
  for (std::size_t i = 0; i < l.cells.size(); ++i) {
    const TRect r = ItemRect(static_cast<int>(i));
    if (r.Bottom <= view.Top || r.Top >= view.Bottom || r.Right <= view.Left || r.Left >= view.Right)
      continue;
    paint_item(DC, static_cast<int>(i), r);
  }
  if (m_view_style == vsReport && m_grid_lines) {
    // Lines under each row and after each column, down to the last row.
    const int h = row_height();
    // The last row's end in client coordinates, so the lines stop there and not at the control's
    // bottom.
    const int bottom = view.Top + l.height - m_scroll_y;
    // The line takes the last pixel of a row: below a 20-pixel header with rows of 16, unscrolled,
    // they fall at 35, 51 and so on.
    for (int y = view.Top + h - m_scroll_y - 1; y < std::min<int>(bottom, view.Bottom); y += h)
      vcl::fill(DC, RECT{0, y, l.width - m_scroll_x, y + 1}, clBtnFace);
    int x = -m_scroll_x;
    for (int c = 0; c < m_columns->Count(); ++c) {
      x += m_columns->Items(c)->Width();
      vcl::fill(DC, RECT{x - 1, view.Top, x, std::min<int>(bottom, view.Bottom)}, clBtnFace);
    }
  }
  // The clip has to be lifted before the header is painted, because it shuts the header's area
  // out.
  RestoreDC(DC, saved);
  if (header_height() > 0) paint_header(DC);
}
