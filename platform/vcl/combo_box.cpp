// TCustomComboBox, TComboBox and the popup list they drop down.
#include "platform/vcl/combo_box.h"

#include <algorithm>

#include "platform/user/text_control_messages.h"
#include "platform/user/winuser.h"
#include "platform/vcl/control_input.h"
#include "platform/vcl/control_paint.h"
#include "platform/vcl/text_metrics.h"

/// The list a combo box drops down: a top-level popup window under the field that never takes the focus
/// (the combo box keeps it and steers the list with its keys); a click picks the item and closes it.
class TComboBoxList : public TCustomListBox {
  VCL_DECLARE_CLASS(TComboBoxList)
 public:
  // The popup has no owner component, since the combo box holds it in a unique_ptr. Font, items
  // and colour are copied as they are at the moment of dropping down; of these, only the items are
  // copied again while the list is open, by ItemsChanged.
  TComboBoxList(TCustomComboBox* Combo) : TCustomListBox(nullptr), m_combo(Combo) {
    SetTabStop(false);
    SetBorderStyle(bsNone);
    Font()->Assign(Combo->Font());
    Items()->Assign(Combo->Items());
    SetColor(Combo->Color());
  }

 protected:
  void CreateParams(TCreateParams& Params) override {
    TCustomListBox::CreateParams(Params);
    // Without WS_CHILD the list is a window of its own and can reach beyond the edges of the form
    // that holds the combo box.
    Params.Style = (Params.Style & ~(WS_CHILD | WS_TABSTOP)) | WS_POPUP | WS_BORDER;
    // Assigned rather than added, so extended styles set by the base class are dropped.
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    HWND owner = m_combo->HandleAllocated() ? m_combo->Handle() : nullptr;
    // Climbs from the combo box to the first window that is not a child, so for a combo box on a
    // panel on a form the form becomes the owner. The WS_CHILD test is needed because GetParent on
    // a popup window returns its owner, and the climb would go on past it.
    while (owner != nullptr && GetParent(owner) != nullptr &&
           (static_cast<DWORD>(GetWindowLongW(owner, GWL_STYLE)) & WS_CHILD) != 0) {
      owner = GetParent(owner);
    }
    Params.WndParent = owner;
  }
  void DrawItem(HDC DC, int Index, const TRect& Rect, bool Selected) override {
    // Goes through the combo box's virtual DrawItem, so a derived class draws its rows once for
    // both the list and the field.
    m_combo->DrawItem(DC, Index, Rect, Selected);
  }
  void ItemClicked(int Index, const TPoint&) override {
    // The pick is made first, while the list is still open, so OnChange runs before OnCloseUp.
    // CloseUp then gets false because there is nothing left to take.
    m_combo->UserSelect(Index);
    m_combo->CloseUp(false);
  }

 private:
  // Not owned: the combo box owns this list and destroys it in its own destructor.
  TCustomComboBox* m_combo;
};

// The handlers are protected in TCustomComboBox; these using declarations make them public here so
// that the message table can take their addresses.
struct ComboBoxAccess : TCustomComboBox {
  using TCustomComboBox::CBMessage;
  using TCustomComboBox::WMChar;
  using TCustomComboBox::WMGetText;
  using TCustomComboBox::WMGetTextLength;
  using TCustomComboBox::WMKeyDown;
  using TCustomComboBox::WMKillFocus;
  using TCustomComboBox::WMLButtonDown;
  using TCustomComboBox::WMSetText;
};

namespace {

using vcl::contains;
using vcl::key_down;
using vcl::point_of;
using vcl::upper;

// In the order of TComboBoxStyle, which the entries must keep to.
constexpr std::string_view kComboStyleNames[] = {"csDropDown", "csSimple", "csDropDownList",
                                                 "csOwnerDrawFixed", "csOwnerDrawVariable"};

const TPropInfo kComboProps[] = {
    ClassProp<&TCustomComboBox::Items>("Items"),
    IntProp<&TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex>("ItemIndex"),
    StrProp<&TCustomComboBox::Text, &TCustomComboBox::SetText>("Text"),
    EnumProp<&TCustomComboBox::Style, &TCustomComboBox::SetStyle>("Style", kComboStyleNames),
    IntProp<&TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount>("DropDownCount"),
    BoolProp<&TCustomComboBox::Sorted, &TCustomComboBox::SetSorted>("Sorted"),
    IntProp<&TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength>("MaxLength"),
    MethodProp<&TCustomComboBox::OnChange, &TCustomComboBox::SetOnChange>("OnChange"),
    MethodProp<&TCustomComboBox::OnDropDown, &TCustomComboBox::SetOnDropDown>("OnDropDown"),
    MethodProp<&TCustomComboBox::OnCloseUp, &TCustomComboBox::SetOnCloseUp>("OnCloseUp"),
};

// The CB_ messages share one handler that switches on the message number, so a new one needs both
// a row here and a case in CBMessage.
const TMessageEntry kComboMessages[] = {
    MessageHandler<&ComboBoxAccess::WMKeyDown>(WM_KEYDOWN),
    MessageHandler<&ComboBoxAccess::WMChar>(WM_CHAR),
    MessageHandler<&ComboBoxAccess::WMLButtonDown>(WM_LBUTTONDOWN),
    MessageHandler<&ComboBoxAccess::WMKillFocus>(WM_KILLFOCUS),
    MessageHandler<&ComboBoxAccess::WMSetText>(WM_SETTEXT),
    MessageHandler<&ComboBoxAccess::WMGetText>(WM_GETTEXT),
    MessageHandler<&ComboBoxAccess::WMGetTextLength>(WM_GETTEXTLENGTH),
    MessageHandler<&ComboBoxAccess::CBMessage>(CB_ADDSTRING),
    MessageHandler<&ComboBoxAccess::CBMessage>(CB_DELETESTRING),
    MessageHandler<&ComboBoxAccess::CBMessage>(CB_GETCOUNT),
    MessageHandler<&ComboBoxAccess::CBMessage>(CB_GETCURSEL),
    MessageHandler<&ComboBoxAccess::CBMessage>(CB_GETLBTEXT),
    MessageHandler<&ComboBoxAccess::CBMessage>(CB_GETLBTEXTLEN),
    MessageHandler<&ComboBoxAccess::CBMessage>(CB_INSERTSTRING),
    MessageHandler<&ComboBoxAccess::CBMessage>(CB_RESETCONTENT),
    MessageHandler<&ComboBoxAccess::CBMessage>(CB_FINDSTRING),
    MessageHandler<&ComboBoxAccess::CBMessage>(CB_SETCURSEL),
    MessageHandler<&ComboBoxAccess::CBMessage>(CB_SHOWDROPDOWN),
    MessageHandler<&ComboBoxAccess::CBMessage>(CB_GETITEMHEIGHT),
    MessageHandler<&ComboBoxAccess::CBMessage>(CB_GETDROPPEDSTATE),
};

}  // namespace

VCL_DEFINE_CLASS(TComboBoxList, TCustomListBox)
VCL_DEFINE_CLASS(TCustomComboBox, TWinControl, VCL_TABLE(Props, kComboProps),
                 VCL_TABLE(Messages, kComboMessages))
VCL_DEFINE_CLASS(TComboBox, TCustomComboBox, .Construct = &ConstructComponent<TComboBox>)

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner), m_items(std::make_unique<TListItems>()) {
  // The height of 21 is only remembered as the requested one; SetBounds replaces it with the
  // height that the font gives.
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  SetColor(clWindow);
  m_items->SetOnChange(MakeEvent<&TCustomComboBox::ItemsChanged>(this));
}

TCustomComboBox::~TCustomComboBox() {
  // Both lists point back to this combo box, so they go first, while its items and other members
  // still exist.
  m_list.reset();
  m_closed_list.reset();
}

void TCustomComboBox::ItemsChanged(TObject*) {
  // A selection that now lies past the end is dropped: with item 4 of 5 selected, a list that
  // shrinks to 4 items leaves none selected.
  if (m_item_index >= m_items->Count()) SetItemIndex(-1);
  // An open popup works on its own copy of the items, which would otherwise go stale.
  if (m_list != nullptr) m_list->Items()->Assign(m_items.get());
  Invalidate();
}

int TCustomComboBox::ItemHeight() const {
  const vcl::TextMeasure measure(Font()->Handle());
  // At least 1, because WMLButtonDown divides by this height.
  return std::max(measure.height(), 1);
}

int TCustomComboBox::simple_field_height() const {
  // One row, the sunken edge above and below, and 4 pixels of space: a font 13 high with edges of
  // 2 gives 13 + 4 + 4 = 21.
  return ItemHeight() + 2 * GetSystemMetrics(SM_CYEDGE) + 4;
}

// The field's height follows its font, whatever height is asked for, except for a simple combo box,
// whose list takes the rest.
void TCustomComboBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Kept before the height is overridden, so that a later switch to csSimple gets it back: asking
  // for 100 in csDropDown gives the font's height now and 100 after the switch.
  m_requested_height = AHeight;
  if (m_style != csSimple) AHeight = simple_field_height();
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TCustomComboBox::FontChanged() {
  TWinControl::FontChanged();
  // Passes the remembered height, not Height(), which may already be the one worked out from the
  // old font.
  SetBounds(Left(), Top(), Width(), m_requested_height);
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
  m_style = Value;
  // A list-style field can show only an item, so typed text that matches none is dropped.
  if (m_style == csDropDownList && m_item_index < 0) m_text.clear();
  // CreateParams chooses the window's edge from m_style, so the window style has to follow each
  // change.
  UpdateWindowStyle();
  SetBounds(Left(), Top(), Width(), m_requested_height);
  Invalidate();
}

void TCustomComboBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // A simple combo box paints two sunken boxes of its own in PaintWindow, and an edge around the
  // whole window would enclose both.
  if (m_style != csSimple) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomComboBox::SetItemIndex(int Value) {
  // Values out of range become -1 instead of raising an error. No event runs from this method;
  // UserSelect adds those for picks by the user.
  if (Value < -1 || Value >= m_items->Count()) Value = -1;
  m_item_index = Value;
  if (Value >= 0) {
    m_text = m_items->Strings(Value);
  } else if (m_style == csDropDownList) {
    // With no item selected the editable styles keep their text, since it need not match an item.
    m_text.clear();
  }
  if (m_list != nullptr) m_list->SetItemIndex(Value);
  Invalidate();
}

void TCustomComboBox::SetText(const String& Value) {
  m_text = Value;
  // Text that matches no item is kept and the index becomes -1. The index is set directly, without
  // going through SetItemIndex.
  m_item_index = m_items->IndexOf(Value);
  Invalidate();
}

TCustomListBox* TCustomComboBox::DropDownList() const { return m_list.get(); }

TRect TCustomComboBox::ButtonRect() const {
  if (m_style == csSimple) return TRect();
  const TRect c = ClientRect();
  // In a field narrower than a scroll bar the button shrinks to the client width instead of
  // starting left of it.
  return TRect(std::max(c.Right - GetSystemMetrics(SM_CXVSCROLL), c.Left), c.Top, c.Right, c.Bottom);
}

TRect TCustomComboBox::TextRect() const {
  if (m_style == csSimple) {
    const int edge = GetSystemMetrics(SM_CXEDGE);
    // Measured from the window's corner, as the simple style draws its own edge: with edges of 2
    // and a field 21 high, the text area runs from 3 to 18.
    return TRect(edge + 1, edge + 1, Width() - edge - 1, simple_field_height() - edge - 1);
  }
  const TRect c = ClientRect();
  return TRect(c.Left + 1, c.Top + 1, ButtonRect().Left - 1, c.Bottom - 1);
}

// ---------------------------------------------------------------------------------------------
// Dropping down

void TCustomComboBox::SetDroppedDown(bool Value) {
  // Asking for the present state does nothing, so OnDropDown and OnCloseUp do not run twice; a
  // simple combo box has no popup to open.
  if (Value == DroppedDown() || m_style == csSimple) return;
  if (!Value) return CloseUp(false);
  // Runs before the rows are counted and the items copied, so a handler can fill the list just in
  // time.
  m_on_drop_down(this);
  // With the default limit of 8, an empty list still gets 1 row, 3 items get 3 and 20 items get 8.
  // SetDropDownCount keeps the limit at 1 or more, which clamp needs.
  const int rows = std::clamp(m_items->Count(), 1, m_drop_down_count);
  // Screen coordinates of the field's bottom-left corner: the list hangs from there.
  const TPoint origin = Parent() != nullptr ? Parent()->ClientToScreen(TPoint(Left(), Top() + Height()))
                                            : TPoint(Left(), Top() + Height());
  m_closed_list.reset();
  m_list = std::make_unique<TComboBoxList>(this);
  // The 2 extra pixels are for the thin border above and below: 8 rows of 13 make 106.
  m_list->SetBounds(origin.X, origin.Y, Width(), rows * ItemHeight() + 2);
  m_list->SetItemIndex(m_item_index);
  // A combo box without a window counts as dropped down too, but its list gets no window here.
  if (HandleAllocated()) m_list->HandleNeeded();
  Invalidate();
}

void TCustomComboBox::CloseUp(bool Take) {
  if (m_list == nullptr) return;
  // Read before the list is moved away, as m_list is null after that.
  const int picked = m_list->ItemIndex();
  // The list may be closing from inside its own click handler: it goes once that has returned.
  m_closed_list = std::move(m_list);
  // m_list is already null, so DroppedDown is false and a second CloseUp set off by hiding the
  // window, such as from a focus change, returns at once.
  m_closed_list->Hide();
  if (Take && picked != m_item_index && picked >= 0) UserSelect(picked);
  m_on_close_up(this);
  Invalidate();
}

void TCustomComboBox::UserSelect(int Index) {
  // Callers count on this check: an empty list or a failed search gives -1, and an arrow key at
  // either end gives the present index; in both cases no event runs.
  if (Index < 0 || Index >= m_items->Count() || Index == m_item_index) return;
  SetItemIndex(Index);
  // The index and the text are already new here, so the handlers read the new selection.
  m_on_change(this);
  Click();
}

// ---------------------------------------------------------------------------------------------
// Painting

void TCustomComboBox::DrawItem(HDC DC, int Index, const TRect& Rect, bool Selected) {
  vcl::fill(DC, Rect, Selected ? clHighlight : Color());
  TFont font;
  font.Assign(Font());
  if (Selected) font.SetColor(clHighlightText);
  // Comes after the highlight colour, so a disabled control has grey text even in a selected row.
  if (!Enabled()) font.SetColor(clGrayText);
  RECT text{Rect.Left + 2, Rect.Top, Rect.Right, Rect.Bottom};
  // An index of -1 stands for the field's own text, which is how PaintWindow draws the editable
  // styles.
  const String caption = Index >= 0 ? m_items->Strings(Index) : m_text;
  vcl::draw_text(DC, font, caption, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, true);
}

void TCustomComboBox::PaintWindow(HDC DC) {
  const TRect client = ClientRect();
  vcl::fill(DC, client, m_style == csSimple ? clBtnFace : Color());
  const TRect text = TextRect();
  const bool focused = Focused();
  if (m_style == csSimple) {
    RECT field{0, 0, Width(), simple_field_height()};
    // BF_ADJUST shrinks the rectangle to the inside of the edge, so the fill that follows does not
    // paint over it.
    DrawEdge(DC, &field, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    vcl::fill(DC, field, Color());
    RECT list{0, simple_field_height(), Width(), Height()};
    DrawEdge(DC, &list, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    vcl::fill(DC, list, Color());
    const int saved = SaveDC(DC);
    IntersectClipRect(DC, list.left, list.top, list.right, list.bottom);
    const int h = ItemHeight();
    // Stops at the first row that would start below the box. With 50 pixels and rows of 13, rows 0
    // to 3 are drawn; the last spans 39 to 52 and the clip region cuts it at 50.
    for (int i = 0; i < m_items->Count() && list.top + i * h < list.bottom; ++i) {
      DrawItem(DC, i, TRect(list.left, list.top + i * h, list.right, list.top + (i + 1) * h),
               i == m_item_index);
    }
    // Lifts the clip to the list area, without which the field's text, drawn next, would be cut
    // away.
    RestoreDC(DC, saved);
  } else {
    RECT button = ButtonRect();
    DrawFrameControl(DC, &button, DFC_SCROLL,
                     DFCS_SCROLLCOMBOBOX | (DroppedDown() ? DFCS_PUSHED | DFCS_FLAT : 0) |
                         (Enabled() ? 0 : DFCS_INACTIVE));
  }
  const int saved = SaveDC(DC);
  IntersectClipRect(DC, text.Left, text.Top, text.Right, text.Bottom);
  // A list-style field shows its selection in the highlight colours while focused and closed.
  const bool highlight = m_style == csDropDownList && focused && !DroppedDown();
  DrawItem(DC, m_style == csDropDownList ? m_item_index : -1, text, highlight);
  // With no item selected, this covers what DrawItem drew for index -1, so the field stays blank.
  if (m_style == csDropDownList && m_item_index < 0) vcl::fill(DC, text, highlight ? clHighlight : Color());
  if (highlight) {
    const RECT focus = text;
    DrawFocusRect(DC, &focus);
  }
  // The caret is a painted line just after the text, where typing adds and Backspace removes. The
  // 2 matches DrawItem's left margin: text 30 wide in an area starting at 1 puts it at 33.
  if (focused && m_style != csDropDownList) {
    const vcl::TextMeasure measure(Font()->Handle());
    const int x = text.Left + 2 + measure.width(m_text);
    const int y = text.Top + (text.Height() - measure.height()) / 2;
    vcl::fill(DC, RECT{x, y, x + 1, y + measure.height()}, clWindowText);
  }
  RestoreDC(DC, saved);
}

// ---------------------------------------------------------------------------------------------
// Keys and mouse

void TCustomComboBox::WMKeyDown(TMessage& Message) {
  const auto key = static_cast<UINT>(Message.WParam);
  const bool alt = key_down(VK_MENU);
  // VK_F1 + 3 is F4. Alt with either arrow opens a closed list and closes an open one, so this
  // test comes before the plain arrow keys.
  if (key == VK_F1 + 3 || ((key == VK_DOWN || key == VK_UP) && alt)) return SetDroppedDown(!DroppedDown());
  if (DroppedDown()) {
    // While the list is open the keys move only its own index; the combo box changes, and OnChange
    // runs, when Return takes the row.
    const int at = m_list->ItemIndex();
    const int last = m_items->Count() - 1;
    switch (key) {
      case VK_UP:
        return m_list->SetItemIndex(std::max(at - 1, 0));
      case VK_DOWN:
        // With nothing selected, at is -1 and Down goes to row 0; on the last row it stays there.
        return m_list->SetItemIndex(std::min(at + 1, last));
      case VK_HOME:
        return m_list->SetItemIndex(0);
      case VK_END:
        return m_list->SetItemIndex(last);
      case VK_RETURN:
        return CloseUp(true);
      case VK_ESCAPE:
        return CloseUp(false);
      default:
        break;
    }
  } else {
    switch (key) {
      case VK_UP:
        return UserSelect(m_item_index < 0 ? 0 : std::max(m_item_index - 1, 0));
      case VK_DOWN:
        // In an empty list this gives min(0, -1) = -1, which UserSelect ignores.
        return UserSelect(std::min(m_item_index + 1, m_items->Count() - 1));
      case VK_HOME:
        // In the editable styles Home and End are not used here and go on to TWinControl with the
        // other unhandled keys.
        if (m_style == csDropDownList) return UserSelect(0);
        break;
      case VK_END:
        if (m_style == csDropDownList) return UserSelect(m_items->Count() - 1);
        break;
      default:
        break;
    }
  }
  TWinControl::WMKeyDown(Message);
}

// A list-style combo box selects the next item starting with a typed letter; the others take the
// letter into their text, Backspace taking the last one off.
void TCustomComboBox::WMChar(TMessage& Message) {
  const auto ch = static_cast<char16_t>(Message.WParam);
  if (m_style == csDropDownList) {
    // Spaces and control characters select nothing. The search gets the present index, so typing
    // the same letter again can move on to another match.
    if (ch > u' ') UserSelect(vcl::find_prefix(*m_items, m_item_index, String(1, ch)));
    return;
  }
  if (ch == 8) {
    // Nothing is removed from an empty text, so OnChange does not run.
    if (m_text.empty()) return;
    m_text.pop_back();
  } else if (ch >= u' ') {
    // A limit of 0 means none. The limit holds for typing only; SetText and a selected item may be
    // longer.
    if (m_max_length > 0 && static_cast<int>(m_text.size()) >= m_max_length) return;
    m_text += ch;
  } else {
    return;
  }
  // OnChange runs for each edit, whether or not the new text matches an item. UserSelect would not
  // do here, as it ignores -1 and also calls Click.
  m_item_index = m_items->IndexOf(m_text);
  Invalidate();
  m_on_change(this);
}

void TCustomComboBox::WMLButtonDown(TMessage& Message) {
  if (!Enabled()) return;
  // Focus is taken before the list opens, as WMKillFocus closes it again when the combo box loses
  // the focus.
  if (HandleAllocated() && GetFocus() != Handle()) ::SetFocus(Handle());
  const TPoint p = point_of(Message.LParam);
  if (m_style == csSimple) {
    const int top = simple_field_height() + GetSystemMetrics(SM_CYEDGE);
    // Rows start below the field and the list's top edge: with a field of 21, an edge of 2 and
    // rows of 13, a click at 50 gives (50 - 23) / 13 = 2, the third row. UserSelect ignores a
    // click below the last item.
    if (p.Y >= top) UserSelect((p.Y - top) / ItemHeight());
    return;
  }
  // A list-style field toggles the list from anywhere in it, the other styles only from the
  // button.
  if (m_style == csDropDownList || contains(ButtonRect(), p)) SetDroppedDown(!DroppedDown());
}

void TCustomComboBox::WMKillFocus(TMessage& Message) {
  // Leaving the combo box drops the row reached with the arrow keys; only Return or a click takes
  // it.
  CloseUp(false);
  TWinControl::WMFocus(Message);
}

void TCustomComboBox::WMSetText(TMessage& Message) {
  const auto* text = reinterpret_cast<LPCWSTR>(Message.LParam);
  // Null text empties the field. As with SetText, a matching item becomes the selected one and
  // OnChange does not run.
  SetText(text == nullptr ? String() : String(text));
  Message.Result = TRUE;
}

void TCustomComboBox::WMGetText(TMessage& Message) { vcl::copy_window_text(Message, m_text); }

void TCustomComboBox::WMGetTextLength(TMessage& Message) {
  Message.Result = static_cast<LRESULT>(m_text.size());
}

void TCustomComboBox::CBMessage(TMessage& Message) {
  // The cast through LONG keeps the low 32 bits with their sign, so -1 arrives as -1 even if a
  // caller passed it as 0xFFFFFFFF.
  const auto index = static_cast<int>(static_cast<LONG>(Message.WParam));
  const int count = m_items->Count();
  const bool valid = index >= 0 && index < count;
  const auto* text = reinterpret_cast<LPCWSTR>(Message.LParam);
  // The answer unless a case sets another, so cases that find a bad index just return.
  Message.Result = CB_ERR;
  switch (Message.Msg) {
    case CB_ADDSTRING:
      Message.Result = m_items->Add(text == nullptr ? String() : String(text));
      return;
    case CB_INSERTSTRING: {
      // An index outside the list appends: with 5 items, both -1 and 9 insert at 5.
      const int at = index < 0 || index > count ? count : index;
      m_items->Insert(at, text == nullptr ? String() : String(text));
      Message.Result = at;
      return;
    }
    case CB_DELETESTRING:
      if (!valid) return;
      m_items->Delete(index);
      Message.Result = m_items->Count();
      return;
    case CB_RESETCONTENT:
      m_items->Clear();
      SetItemIndex(-1);
      Message.Result = 0;
      return;
    case CB_GETCOUNT:
      Message.Result = count;
      return;
    case CB_GETCURSEL:
      // With no selection this is -1, the value of CB_ERR.
      Message.Result = m_item_index;
      return;
    case CB_SETCURSEL:
      // A bad index clears the selection and still answers CB_ERR, so sending -1 is the way to
      // select nothing.
      SetItemIndex(valid ? index : -1);
      Message.Result = valid ? index : CB_ERR;
      return;
    case CB_GETLBTEXT: {
      if (!valid || Message.LParam == 0) return;
      const String item = m_items->Strings(index);
      auto* out = reinterpret_cast<LPWSTR>(Message.LParam);
      std::copy(item.begin(), item.end(), out);
      out[item.size()] = 0;
      // Counts the characters without the closing zero, as CB_GETLBTEXTLEN does, so the caller's
      // buffer needs room for one more.
      Message.Result = static_cast<LRESULT>(item.size());
      return;
    }
    case CB_GETLBTEXTLEN:
      if (valid) Message.Result = static_cast<LRESULT>(m_items->Strings(index).size());
      return;
    case CB_FINDSTRING:
      Message.Result = vcl::find_prefix(*m_items, index, text == nullptr ? String() : String(text));
      return;
    case CB_SHOWDROPDOWN:
      SetDroppedDown(Message.WParam != 0);
      // TRUE even for csSimple, where SetDroppedDown does nothing.
      Message.Result = TRUE;
      return;
    case CB_GETITEMHEIGHT:
      Message.Result = ItemHeight();
      return;
    case CB_GETDROPPEDSTATE:
      Message.Result = DroppedDown() ? TRUE : FALSE;
      return;
    default:
      return;
  }
}
