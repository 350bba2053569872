// TCustomTabControl, TTabControl, TTabSheet and TPageControl: the tab row and its arrows, the body,
// selecting tabs by mouse and keys, and pages shown one at a time.
#include "platform/vcl/comctrls_tabs.h"

#include <algorithm>

#include "platform/vcl/control_paint.h"
#include "platform/vcl/sysutils.h"
#include "platform/vcl/up_down.h"
#include "platform/vcl/view_paint.h"

// Lays out, paints and drives a row of tabs above a framed body, and builds on it a control whose
// tabs are child sheets shown one at a time. The base class asks its derived classes for the
// number and captions of the tabs and works out positions afresh on each call, so painting, hit
// testing and the arrows agree. Mouse and keys end in SelectTab, which asks for permission, moves
// the index, lets the derived class follow and then reports; SetTabIndex and SetActivePage skip
// those events. Page indexes count all sheets, tab indexes just those with a visible tab.
struct TabControlAccess : TCustomTabControl {
  using TCustomTabControl::WMHScroll;
  using TCustomTabControl::WMKeyDown;
  using TCustomTabControl::WMLButtonDown;
  using TCustomTabControl::WMPrint;
};

namespace {

// The body's frame and the margin inside it, and how far the selected tab stands out.
constexpr int kFrame = 2;
constexpr int kMargin = 2;
// Also the indent of the row and the gap above unselected tabs, so the selected tab can grow by
// this much without leaving the control.
constexpr int kLift = 2;
// The arrows: two buttons side by side at the end of the tab row.
constexpr int kArrowWidth = 16;
// A caption's room on each side within its tab.
constexpr int kTabPadding = 6;

// The coordinates are signed words: a point just left of the control arrives as 0xFFFF and must
// become -1, not 65535.
TPoint mouse_point(LPARAM l) {
  return TPoint(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(l))),
                static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(l))));
}

const TPropInfo kTabProps[] = {
    IntProp<&TCustomTabControl::TabHeight, &TCustomTabControl::SetTabHeight>("TabHeight"),
    IntProp<&TCustomTabControl::TabWidth, &TCustomTabControl::SetTabWidth>("TabWidth"),
    MethodProp<&TCustomTabControl::OnChange, &TCustomTabControl::SetOnChange>("OnChange"),
    MethodProp<&TCustomTabControl::OnChanging, &TCustomTabControl::SetOnChanging>("OnChanging"),
};
// SetTabIndex turns an index without a tab into -1, so a TabIndex given before the tabs are filled
// is lost and tabs_changed selects tab 0 instead.
const TPropInfo kTabControlProps[] = {
    ClassProp<&TTabControl::Tabs>("Tabs"),
    IntProp<&TTabControl::TabIndex, &TTabControl::SetTabIndex>("TabIndex"),
};
const TPropInfo kTabSheetProps[] = {
    BoolProp<&TTabSheet::TabVisible, &TTabSheet::SetTabVisible>("TabVisible"),
    IntProp<&TTabSheet::PageIndex, &TTabSheet::SetPageIndex>("PageIndex"),
};
const TPropInfo kPageControlProps[] = {
    IntProp<&TPageControl::ActivePageIndex, &TPageControl::SetActivePageIndex>("ActivePageIndex"),
};
const TMessageEntry kTabMessages[] = {
    MessageHandler<&TabControlAccess::WMLButtonDown>(WM_LBUTTONDOWN),
    MessageHandler<&TabControlAccess::WMKeyDown>(WM_KEYDOWN),
    MessageHandler<&TabControlAccess::WMHScroll>(WM_HSCROLL),
    MessageHandler<&TabControlAccess::WMPrint>(WM_PRINT),
};

}  // namespace

VCL_DEFINE_CLASS(TCustomTabControl, TWinControl, VCL_TABLE(Props, kTabProps),
                 VCL_TABLE(Messages, kTabMessages))
VCL_DEFINE_CLASS(TTabControl, TCustomTabControl, .Construct = &ConstructComponent<TTabControl>,
                 VCL_TABLE(Props, kTabControlProps))
VCL_DEFINE_CLASS(TTabSheet, TWinControl, .Construct = &ConstructComponent<TTabSheet>,
                 VCL_TABLE(Props, kTabSheetProps))
VCL_DEFINE_CLASS(TPageControl, TCustomTabControl, .Construct = &ConstructComponent<TPageControl>,
                 VCL_TABLE(Props, kPageControlProps))

// ---------------------------------------------------------------------------------------------
// Layout

TCustomTabControl::TCustomTabControl(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(ControlStyle() << csAcceptsControls);
  SetParentColor(false);
  SetColor(clBtnFace);
  SetTabStop(true);
  // Not through our own SetBounds: the tabs of a derived class do not exist yet.
  TWinControl::SetBounds(0, 0, 289, 193);
}

TCustomTabControl::~TCustomTabControl() = default;

// The height includes the kLift pixels above unselected tabs. With a 13-pixel text line the
// automatic row is 20 high and an unselected tab spans 2 to 20.
int TCustomTabControl::row_height() const {
  return m_tab_height > 0 ? m_tab_height : vcl::line_height(*TabCaptionFont()) + 7;
}

// A fixed width applies to all tabs alike; otherwise a caption 30 pixels wide gives a tab of 30 +
// 2 * 6 = 42.
int TCustomTabControl::tab_width(int index) const {
  if (m_tab_width > 0) return m_tab_width;
  return vcl::text_width(*TabCaptionFont(), TabCaption(index)) + 2 * kTabPadding;
}

// At 289 by 193 with a 20-pixel row this is (4, 24, 285, 189). The max calls keep the rectangle
// from turning inside out when the control is smaller than its margins.
TRect TCustomTabControl::DisplayRect() const {
  const int inset = kFrame + kMargin;
  return TRect(inset, row_height() + inset, std::max(Width() - inset, inset),
               std::max(Height() - inset, row_height() + inset));
}

// Tabs stand in a row from 2 pixels in, the first visible one first; the row ends at the arrows.
TRect TCustomTabControl::TabRect(int Index) const {
  // Tabs scrolled off to the left have no rectangle, but one beyond the right end still gets its
  // full position, even under the arrows; callers cut it off themselves.
  if (Index < m_first_visible || Index >= TabCount()) return TRect();
  int x = kLift;
  for (int i = m_first_visible; i < Index; ++i) x += tab_width(i);
  return TRect(x, kLift, x + tab_width(Index), row_height());
}

int TCustomTabControl::IndexOfTabAt(int X, int Y) const {
  if (Y < 0 || Y >= row_height()) return -1;
  // Tabs may run on beneath the arrows, so a point there must not hit them.
  if (overflows() && X >= arrows_rect().left) return -1;
  // The selected tab stands out over its neighbours' edges, so it is tried first.
  if (m_tab_index >= 0) {
    const TRect r = TabRect(m_tab_index);
    // No check against r.Top here: the selected tab reaches up to the control's edge, whereas the
    // strip above the other tabs belongs to none.
    if (!r.IsEmpty() && X >= r.Left - kLift && X < r.Right + kLift) return m_tab_index;
  }
  for (int i = m_first_visible; i < TabCount(); ++i) {
    const TRect r = TabRect(i);
    if (X >= r.Left && X < r.Right && Y >= r.Top) return i;
  }
  return -1;
}

// Counts the tabs scrolled away as well; otherwise scrolling could make the rest seem to fit and
// hide the arrows. In a width of 100, tabs totalling 96 just fit (2 + 96 + 2) and 97 overflow.
bool TCustomTabControl::overflows() const {
  int total = kLift;
  for (int i = 0; i < TabCount(); ++i) total += tab_width(i);
  return total + kLift > Width();
}

// Sits at the bottom of the row, at most 16 high. For a width of 289 and a row of 20 it is (255,
// 2, 287, 18).
RECT TCustomTabControl::arrows_rect() const {
  const int height = std::min(row_height() - kLift, 16);
  const int right = Width() - kLift;
  return RECT{right - 2 * kArrowWidth, row_height() - kLift - height, right, row_height() - kLift};
}

// The last first-visible tab worth scrolling to: from there on every tab fits before the arrows.
int TCustomTabControl::overflow_first_limit() const {
  const int room = arrows_rect().left - kLift;
  int used = 0;
  // Starting from the last tab keeps it reachable even when it alone is wider than the room.
  int first = TabCount() - 1;
  // Adds widths from the end backwards. With a room of 100 and widths 60, 50 and 40 the sums are
  // 40, 90 and 150, so the limit is tab 1.
  for (int i = TabCount() - 1; i >= 0; --i) {
    used += tab_width(i);
    if (used > room) break;
    first = i;
  }
  // Without tabs first is -1; the callers need a valid upper bound of at least 0 for std::clamp.
  return std::max(first, 0);
}

void TCustomTabControl::ScrollTabs(int FirstVisible) {
  FirstVisible = overflows() ? std::clamp(FirstVisible, 0, overflow_first_limit()) : 0;
  // Returning here means that a report of the position already shown causes no repaint and no
  // second update of the arrows.
  if (FirstVisible == m_first_visible) return;
  m_first_visible = FirstVisible;
  update_arrows();
  Invalidate();
}

// The arrows exist while the tabs overflow; their window is a child of ours, found by its class name.
void TCustomTabControl::update_arrows() {
  if (!overflows()) {
    // Once everything fits, a leftover scroll position would hide the first tabs with no arrows to
    // bring them back.
    m_first_visible = 0;
    if (m_arrows != nullptr) m_arrows->SetVisible(false);
    return;
  }
  // Done before the handle check, so that the layout is right even while there is no window.
  m_first_visible = std::clamp(m_first_visible, 0, overflow_first_limit());
  // The arrows need our window as their parent; CreateHandleDone calls again once it exists.
  if (!HandleAllocated()) return;
  if (m_arrows == nullptr) {
    // Created once with this control as owner, then hidden and shown again as the tabs stop and
    // start overflowing.
    m_arrows = New<TUpDown>(this);
    m_arrows->SetOrientation(udHorizontal);
    m_arrows->SetParentWindow(Handle());
  }
  const RECT r = arrows_rect();
  // The range goes in before the position, so that the position already lies within the new limits
  // when it is set.
  m_arrows->SetMin(0);
  m_arrows->SetMax(overflow_first_limit());
  m_arrows->SetPosition(m_first_visible);
  m_arrows->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
  m_arrows->SetVisible(true);
  m_arrows->HandleNeeded();
}

void TCustomTabControl::CreateHandleDone() { update_arrows(); }

// To be called after any change to the number, captions or sizes of the tabs. It runs no selection
// events.
void TCustomTabControl::TabsChanged() {
  // With three tabs and the last selected, losing one moves the index from 2 to 1; losing all of
  // them leaves -1.
  if (m_tab_index >= TabCount()) m_tab_index = TabCount() - 1;
  update_arrows();
  Invalidate();
}

void TCustomTabControl::SetTabHeight(int Value) {
  // Zero, and so any negative value, stands for a height taken from the font.
  m_tab_height = std::max(Value, 0);
  TabsChanged();
}

void TCustomTabControl::SetTabWidth(int Value) {
  m_tab_width = std::max(Value, 0);
  TabsChanged();
}

void TCustomTabControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // After the inherited call, because overflow and the place of the arrows depend on the new
  // width.
  update_arrows();
}

void TCustomTabControl::FontChanged() {
  TWinControl::FontChanged();
  TabsChanged();
}

// ---------------------------------------------------------------------------------------------
// Selection

void TCustomTabControl::SetTabIndex(int Value) {
  // An index out of range deselects instead of raising an error.
  if (Value < -1 || Value >= TabCount()) Value = -1;
  if (Value == m_tab_index) return;
  m_tab_index = Value;
  // The selected tab is scrolled into the row.
  if (Value >= 0 && Value < m_first_visible) ScrollTabs(Value);
  // Moves on one tab at a time until the selected one clears the arrows or is itself the first. It
  // ends even where ScrollTabs clamps: from overflow_first_limit on, either all remaining tabs fit
  // or the selected one is already first.
  while (Value >= 0 && overflows() && m_first_visible < Value && TabRect(Value).Right > arrows_rect().left) {
    ScrollTabs(m_first_visible + 1);
  }
  Invalidate();
}

bool TCustomTabControl::CanChange() {
  // Starts as true, so the change goes ahead unless a handler clears it.
  bool allow = true;
  m_on_changing(this, &allow);
  return allow;
}

// Called by SelectTab between moving the index and running OnChange; TPageControl shows the new
// page here, so OnChange handlers find it already active.
void TCustomTabControl::TabChanged() {}

void TCustomTabControl::SelectTab(int Index) {
  // Choosing the current tab again ends here, without asking OnChanging or running OnChange.
  if (Index == m_tab_index || Index < 0 || Index >= TabCount()) return;
  if (!CanChange()) return;
  SetTabIndex(Index);
  TabChanged();
  m_on_change(this);
}

void TCustomTabControl::WMLButtonDown(TMessage& Message) {
  if (!Enabled()) return;
  const TPoint p = mouse_point(Message.LParam);
  const int tab = IndexOfTabAt(p.X, p.Y);
  if (tab < 0) {
    TWinControl::WMMouse(Message);
    return;
  }
  // The focus moves before the tab does, so a control losing it is told while the old tab is still
  // selected.
  if (HandleAllocated() && !Focused()) SetFocus();
  SelectTab(tab);
}

void TCustomTabControl::WMKeyDown(TMessage& Message) {
  const int count = TabCount();
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (count > 0 && Message.WParam == VK_TAB && control) {
    const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // Wraps round at both ends; a step back is written as count - 1 forward to avoid a negative
    // remainder. With four tabs, back from 0 gives 3 % 4 = 3 and forward from 3 gives 4 % 4 = 0.
    // No selection counts as tab 0.
    SelectTab(((m_tab_index < 0 ? 0 : m_tab_index) + (back ? count - 1 : 1)) % count);
    return;
  }
  if (count > 0 && (Message.WParam == VK_LEFT || Message.WParam == VK_RIGHT)) {
    // Unlike Ctrl+Tab the arrow keys stop at the ends, and the key is used up even there. With
    // nothing selected, either key chooses tab 0.
    SelectTab(std::clamp(m_tab_index + (Message.WParam == VK_LEFT ? -1 : 1), 0, count - 1));
    return;
  }
  TWinControl::WMKeyDown(Message);
}

// The arrows tell their new position: the first visible tab.
void TCustomTabControl::WMHScroll(TMessage& Message) {
  // The high word holds a position just for this code; other scroll notifications are ignored.
  if (LOWORD(static_cast<DWORD_PTR>(Message.WParam)) != SB_THUMBPOSITION) return;
  ScrollTabs(static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(Message.WParam))));
}

// ---------------------------------------------------------------------------------------------
// Painting

// The arrows are a child window of ours but not one of our controls: printing the children prints them
// too, at their place.
void TCustomTabControl::WMPrint(TMessage& Message) {
  TWinControl::WMPrint(Message);
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  if (dc == nullptr || (Message.LParam & PRF_CHILDREN) == 0 || m_arrows == nullptr || !m_arrows->Visible())
    return;
  const int saved = SaveDC(dc);
  // Moves the origin to the arrows' corner first, since the clip rectangle below is given relative
  // to it. RestoreDC undoes both for whatever is printed next.
  MoveWindowOrg(dc, m_arrows->Left(), m_arrows->Top());
  IntersectClipRect(dc, 0, 0, m_arrows->Width(), m_arrows->Height());
  m_arrows->Perform(WM_PRINT, Message.WParam, PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT | PRF_CHILDREN);
  RestoreDC(dc, saved);
}

// An unselected tab: light left and top edges with a cut corner, a shadow and a dark line on the right;
// the selected one stands kLift higher and wider and covers the body's top edge below it.
void TCustomTabControl::paint_tab(HDC dc, int index, const RECT& tab, bool selected) {
  RECT r = tab;
  if (selected) {
    // A tab from 42 to 92 with its top at 2 is painted from 40 to 94 with its top at 0 when
    // selected.
    r.left -= kLift;
    r.right += kLift;
    r.top -= kLift;
  }
  // Reaches over the two pixels of the body's raised edge, so that the selected tab and the body
  // look like one surface.
  const int bottom = selected ? r.bottom + kFrame : r.bottom;
  vcl::fill(dc, RECT{r.left + 1, r.top + 1, r.right - 2, bottom}, Color());
  vcl::fill(dc, RECT{r.left, r.top + 2, r.left + 1, bottom}, clBtnHighlight);
  vcl::fill(dc, RECT{r.left + 1, r.top + 1, r.left + 2, r.top + 2}, clBtnHighlight);
  vcl::fill(dc, RECT{r.left + 2, r.top, r.right - 2, r.top + 1}, clBtnHighlight);
  vcl::fill(dc, RECT{r.right - 2, r.top + 1, r.right - 1, bottom}, clBtnShadow);
  vcl::fill(dc, RECT{r.right - 1, r.top + 2, r.right, bottom}, cl3DDkShadow);
  // Must follow the shadow line, whose topmost pixel it darkens to form the cut corner.
  vcl::fill(dc, RECT{r.right - 2, r.top + 1, r.right - 1, r.top + 2}, cl3DDkShadow);
  // Uses r.bottom rather than the extended bottom, so the caption stays centred in the row; the
  // raised top lifts the selected tab's caption a little.
  RECT text{r.left, r.top + (selected ? 0 : 1), r.right, r.bottom};
  vcl::draw_text(dc, *TabCaptionFont(), TabCaption(index), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                 Enabled());
  if (selected && Focused()) {
    RECT focus{r.left + 3, r.top + 3, r.right - 3, r.bottom - 1};
    DrawFocusRect(dc, &focus);
  }
}

void TCustomTabControl::PaintWindow(HDC DC) {
  const int row = row_height();
  vcl::fill(DC, RECT{0, 0, Width(), Height()}, Color());
  RECT body{0, row, Width(), Height()};
  DrawEdge(DC, &body, EDGE_RAISED, BF_RECT);
  const int saved = SaveDC(DC);
  // Tabs scrolled under the arrows are cut off where the arrows begin.
  if (overflows()) IntersectClipRect(DC, 0, 0, arrows_rect().left, Height());
  // The selected tab is left for last because it overlaps both neighbours and the body's edge,
  // which would otherwise paint over it.
  for (int i = m_first_visible; i < TabCount(); ++i) {
    if (i != m_tab_index) paint_tab(DC, i, TabRect(i), false);
  }
  // Leaves out a selected tab scrolled off to the left, and also -1 for none, as the first visible
  // index is never negative.
  if (m_tab_index >= m_first_visible) paint_tab(DC, m_tab_index, TabRect(m_tab_index), true);
  RestoreDC(DC, saved);
}

// ---------------------------------------------------------------------------------------------
// TTabControl

TTabControl::TTabControl(TComponent* AOwner)
    : TCustomTabControl(AOwner), m_tabs(std::make_unique<TViewStrings>()) {
  m_tabs->SetOnChange(MakeEvent<&TTabControl::tabs_changed>(this));
}

// The list is destroyed after this body has run; unhooking it first keeps a late change from
// calling back into a half-destroyed control.
TTabControl::~TTabControl() { m_tabs->SetOnChange(TNotifyEvent()); }

// A new list of tabs selects the first unless one is selected already.
void TTabControl::tabs_changed(TObject*) {
  // Comes first because it trims the index: emptying the list brings it to -1, so that refilling
  // the list selects the first tab again.
  TabsChanged();
  if (TabIndex() < 0 && m_tabs->Count() > 0) SetTabIndex(0);
}

// ---------------------------------------------------------------------------------------------
// TTabSheet

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(ControlStyle() << csAcceptsControls);
  // A sheet stays hidden until SetActivePage shows it.
  SetVisible(false);
}

TTabSheet::~TTabSheet() {
  // Takes the sheet out of the page list, which holds plain pointers, and lets another page become
  // active. If the page control went first, it has already cleared this pointer.
  if (m_page_control != nullptr) m_page_control->remove_page(this);
  m_page_control = nullptr;
}

// A sheet placed on a page control (as a form description nests it) becomes one of its pages.
void TTabSheet::SetParent(TWinControl* AParent) {
  // Any other parent, or none, gives null here, and the sheet then behaves as an ordinary control
  // with bounds of its own.
  auto* pages = dynamic_cast<TPageControl*>(AParent);
  if (pages != m_page_control) {
    if (m_page_control != nullptr) m_page_control->remove_page(this);
    m_page_control = pages;
  }
  TWinControl::SetParent(AParent);
  // Last, since insert_page may size and show the sheet at once, which needs its new parent.
  // Setting the same parent again adds no second entry.
  if (pages != nullptr) pages->insert_page(this);
}

void TTabSheet::SetPageControl(TPageControl* Value) {
  if (Value == m_page_control && Parent() == Value) return;
  SetParent(Value);
}

int TTabSheet::PageIndex() const {
  if (m_page_control == nullptr) return -1;
  const auto& pages = m_page_control->m_pages;
  // Counts pages with hidden tabs too, unlike TabIndex.
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int Value) {
  if (m_page_control == nullptr) return;
  auto& pages = m_page_control->m_pages;
  // Removed before clamping, so Value is the place in the final order: moving A to 2 in A, B, C
  // leaves B, C and then appends A.
  std::erase(pages, this);
  Value = std::clamp(Value, 0, static_cast<int>(pages.size()));
  pages.insert(pages.begin() + Value, this);
  m_page_control->TabsChanged();
}

void TTabSheet::SetTabVisible(bool Value) {
  // Set before anything else, because SetActivePage refuses a page whose tab is hidden and the tab
  // counts read this flag.
  m_tab_visible = Value;
  if (m_page_control == nullptr) return;
  // Hiding the active page passes the activity to the next visible one, going round to the start,
  // or to none if there is no other.
  if (!Value && m_page_control->ActivePage() == this) {
    m_page_control->SetActivePage(m_page_control->FindNextPage(this, true));
  }
  m_page_control->TabsChanged();
  if (m_page_control->ActivePage() == nullptr && Value) m_page_control->SetActivePage(this);
}

// Counts the visible tabs before this one. With A, a hidden B, and C, sheet C has page index 2 but
// tab index 1.
int TTabSheet::TabIndex() const {
  if (m_page_control == nullptr || !m_tab_visible) return -1;
  int tab = 0;
  for (TTabSheet* p : m_page_control->m_pages) {
    if (p == this) return tab;
    if (p->m_tab_visible) ++tab;
  }
  return -1;
}

void TTabSheet::SetCaption(const String& Value) {
  TWinControl::SetCaption(Value);
  // The caption sets the width of an automatic tab, so the whole row may shift or begin to
  // overflow.
  if (m_page_control != nullptr) m_page_control->TabsChanged();
}

// A page always fills its page control's body, whatever bounds it is given.
void TTabSheet::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // The arguments are ignored here, which is why the page control passes zeros when it wants a
  // page put in place.
  if (m_page_control != nullptr) {
    const TRect r = m_page_control->DisplayRect();
    TWinControl::SetBounds(r.Left, r.Top, r.Width(), r.Height());
    return;
  }
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// ---------------------------------------------------------------------------------------------
// TPageControl

TPageControl::TPageControl(TComponent* AOwner) : TCustomTabControl(AOwner) {}

TPageControl::~TPageControl() {
  // The sheets are not deleted here and may outlive this body; without their back pointer they no
  // longer call remove_page on a control being destroyed.
  for (TTabSheet* p : m_pages) p->m_page_control = nullptr;
  m_pages.clear();
  m_active = nullptr;
}

TTabSheet* TPageControl::Pages(int Index) const {
  if (Index < 0 || Index >= PageCount()) throw EListError(u"Page index out of bounds");
  return m_pages[static_cast<std::size_t>(Index)];
}

void TPageControl::insert_page(TTabSheet* page) {
  if (std::find(m_pages.begin(), m_pages.end(), page) == m_pages.end()) m_pages.push_back(page);
  page->SetBounds(0, 0, 0, 0);
  TabsChanged();
  // The first visible page becomes active until the wanted one arrives: with index 2 wanted, page
  // 0 shows first and page 2 replaces it when inserted.
  if (page->TabVisible() && (m_active == nullptr || page->PageIndex() == m_wanted_index)) SetActivePage(page);
  // The wish is dropped even if that page's tab is hidden, so it cannot catch a later page.
  if (page->PageIndex() == m_wanted_index) m_wanted_index = -1;
}

void TPageControl::remove_page(TTabSheet* page) {
  std::erase(m_pages, page);
  if (m_active == page) {
    // Cleared before choosing a successor, so that SetActivePage does not hide the departing page.
    // The successor is the first visible page, not the nearest.
    m_active = nullptr;
    for (TTabSheet* p : m_pages) {
      if (p->TabVisible()) {
        SetActivePage(p);
        break;
      }
    }
  }
  TabsChanged();
  // Removing an earlier page shifts the tabs: an active page at tab 2 moves to tab 1 although the
  // page itself stays the same.
  SetTabIndex(m_active != nullptr ? m_active->TabIndex() : -1);
}

int TPageControl::TabCount() const {
  return static_cast<int>(
      std::count_if(m_pages.begin(), m_pages.end(), [](TTabSheet* p) { return p->TabVisible(); }));
}

TTabSheet* TPageControl::page_of_tab(int tab) const {
  for (TTabSheet* p : m_pages) {
    // The counter goes down just for visible pages, thanks to the short circuit. For tab 1 in A,
    // hidden B, C it is 1 at A, skips B and reaches 0 at C. A negative tab finds nothing.
    if (p->TabVisible() && tab-- == 0) return p;
  }
  return nullptr;
}

String TPageControl::TabCaption(int Index) const {
  const TTabSheet* p = page_of_tab(Index);
  return p != nullptr ? p->Caption() : String();
}

void TPageControl::SetActivePage(TTabSheet* Value) {
  if (Value != nullptr && (Value->m_page_control != this || !Value->TabVisible()))
    throw EInvalidOperation(u"Tab sheet '" + Value->Name() + u"' is not a visible page of '" + Name() + u"'");
  if (Value == m_active) return;
  // The new page shows before the old one hides, so that the body never stands empty on screen.
  if (Value != nullptr) {
    // Sized before it is shown, so that it never appears with old bounds.
    Value->SetBounds(0, 0, 0, 0);
    Value->SetVisible(true);
  }
  if (m_active != nullptr) m_active->SetVisible(false);
  m_active = Value;
  // Moves the tab without OnChanging or OnChange. When called from TabChanged the index already
  // matches and nothing more happens.
  SetTabIndex(Value != nullptr ? Value->TabIndex() : -1);
}

int TPageControl::ActivePageIndex() const { return m_active != nullptr ? m_active->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int Value) {
  // A description gives the index before the pages it counts: it is kept until that page comes.
  if (Value >= PageCount() && ComponentState().Contains(csLoading)) {
    m_wanted_index = Value;
    return;
  }
  // Outside loading, an index out of range leaves no page active; a valid index of a page with a
  // hidden tab raises SetActivePage's error.
  SetActivePage(Value >= 0 && Value < PageCount() ? m_pages[static_cast<std::size_t>(Value)] : nullptr);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* Current, bool GoForward) const {
  const int count = PageCount();
  if (count == 0) return nullptr;
  auto it = std::find(m_pages.begin(), m_pages.end(), Current);
  // Without a current page the start is chosen so that the first step lands on page 0 going
  // forward, or on the last page going back.
  int start = it == m_pages.end() ? (GoForward ? count - 1 : 0) : static_cast<int>(it - m_pages.begin());
  for (int step = 1; step <= count; ++step) {
    // The remainder of a negative number is negative in C++, hence the added count: with three
    // pages, back from 0 gives -1, then 2.
    const int i = ((start + (GoForward ? step : -step)) % count + count) % count;
    TTabSheet* p = m_pages[static_cast<std::size_t>(i)];
    if (p != Current && p->TabVisible()) return p;
  }
  return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward) {
  TTabSheet* next = FindNextPage(m_active, GoForward);
  // Goes through SelectTab, so OnChanging can refuse the move and OnChange reports it, unlike a
  // direct SetActivePage.
  if (next != nullptr) SelectTab(next->TabIndex());
}

void TPageControl::TabChanged() {
  // SelectTab has already moved the index; the page now follows it.
  TTabSheet* page = page_of_tab(TabIndex());
  if (page != nullptr && page != m_active) SetActivePage(page);
}

void TPageControl::place_pages() {
  // Includes the hidden pages, so that each has its right size before it is next shown.
  for (TTabSheet* p : m_pages) p->SetBounds(0, 0, 0, 0);
}

void TPageControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Must come first: the pages take their size from DisplayRect, which reads the new width and
  // height.
  TCustomTabControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  place_pages();
}
