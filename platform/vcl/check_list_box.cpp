// TCheckListBox.
#include "platform/vcl/check_list_box.h"

#include <algorithm>

#include "platform/user/winuser.h"
#include "platform/vcl/control_paint.h"

// Puts a check box before each row of a list box and stores its state as the number in the item's
// data, so no second list has to be kept in step. A click in the box's column and the Space key
// both end in toggle, which stores the next state and then runs OnClickCheck; SetState alone runs
// no event. BoxRect sets the geometry that drawing, the text's indent and the click test share.
struct CheckListBoxAccess : TCheckListBox {
  using TCheckListBox::WMChar;
};

namespace {

const TPropInfo kCheckListBoxProps[] = {
    BoolProp<&TCheckListBox::AllowGrayed, &TCheckListBox::SetAllowGrayed>("AllowGrayed"),
    ListProp<&TCheckListBox::CheckedList, &TCheckListBox::SetCheckedList>("Checked"),
    MethodProp<&TCheckListBox::OnClickCheck, &TCheckListBox::SetOnClickCheck>("OnClickCheck"),
};

const TMessageEntry kCheckListBoxMessages[] = {
    MessageHandler<&CheckListBoxAccess::WMChar>(WM_CHAR),
};

// Names match with exact case, and an unknown one counts as unchecked.
TCheckBoxState state_named(const String& name) {
  if (name == u"True" || name == u"1" || name == u"cbChecked") return cbChecked;
  if (name == u"Grayed" || name == u"2" || name == u"cbGrayed") return cbGrayed;
  return cbUnchecked;
}

}  // namespace

VCL_DEFINE_CLASS(TCheckListBox, TCustomListBox, .Construct = &ConstructComponent<TCheckListBox>,
                 VCL_TABLE(Props, kCheckListBoxProps), VCL_TABLE(Messages, kCheckListBoxMessages))

TCheckListBox::TCheckListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}

TCheckBoxState TCheckListBox::State(int Index) const {
  // Item data can be any integer, so it is forced into the enum's range: 7 reads as 2 and -1 as 0.
  return static_cast<TCheckBoxState>(std::clamp(Items()->Data(Index), 0, 2));
}

void TCheckListBox::SetState(int Index, TCheckBoxState Value) { Items()->SetData(Index, Value); }

TListValue TCheckListBox::CheckedList() const {
  TListValue v;
  for (int i = 0; i < Items()->Count(); ++i) {
    const TCheckBoxState s = State(i);
    v.Items.push_back(s == cbChecked ? u"True" : s == cbGrayed ? u"Grayed" : u"False");
  }
  return v;
}

void TCheckListBox::SetCheckedList(const TListValue& Value) {
  // The items must exist before their states are set: surplus values are dropped, and items
  // without a value keep their state.
  const int n = std::min(static_cast<int>(Value.Items.size()), Items()->Count());
  for (int i = 0; i < n; ++i) SetState(i, state_named(Value.Items[static_cast<std::size_t>(i)]));
}

// The box follows the row's height, so a form laid out larger shows larger boxes.
TRect TCheckListBox::BoxRect() const {
  const int h = ItemHeight();
  // A row of 16 gives a box of 14 from (2, 1) to (16, 15), with text from 18. Rows under 11 keep a
  // box of 9.
  const int box = std::max(h - 2, 9);
  const int top = (h - box) / 2;
  return TRect(2, top, 2 + box, top + box);
}

int TCheckListBox::TextIndent() const { return BoxRect().Right + 2; }

// The row as a list box draws it, its text moved right of the box; the box's column keeps the window
// colour, only the text takes the selection's.
void TCheckListBox::DrawItem(HDC DC, int Index, const TRect& Rect, bool Selected) {
  // The base class paints the whole row first, selection included; the box's column is then filled
  // over it, and the box drawn on top.
  TCustomListBox::DrawItem(DC, Index, Rect, Selected);
  const TRect box = BoxRect();
  vcl::fill(DC, TRect(Rect.Left, Rect.Top, Rect.Left + box.Right + 1, Rect.Bottom), Color());
  RECT r{Rect.Left + box.Left, Rect.Top + box.Top, Rect.Left + box.Right, Rect.Top + box.Bottom};
  const TCheckBoxState state = State(Index);
  UINT flags = DFCS_FLAT | (state == cbGrayed ? DFCS_BUTTON3STATE | DFCS_CHECKED : DFCS_BUTTONCHECK);
  if (state == cbChecked) flags |= DFCS_CHECKED;
  if (!Enabled()) flags |= DFCS_INACTIVE;
  DrawFrameControl(DC, &r, DFC_BUTTON, flags);
}

void TCheckListBox::toggle(int Index) {
  const TCheckBoxState s = State(Index);
  // Unchecked goes to checked, and checked to grayed or unchecked. A grayed box always goes to
  // unchecked, even when AllowGrayed is off.
  TCheckBoxState next = cbChecked;
  if (s == cbChecked) next = m_allow_grayed ? cbGrayed : cbUnchecked;
  if (s == cbGrayed) next = cbUnchecked;
  SetState(Index, next);
  m_on_click_check(this);
}

void TCheckListBox::ItemClicked(int Index, const TPoint& PointInRow) {
  // The narrow gaps on either side of the box count as part of it.
  if (PointInRow.X < TextIndent()) toggle(Index);
}

void TCheckListBox::WMChar(TMessage& Message) {
  if (Message.WParam == u' ') {
    // Space is consumed even when no item is selected, so the base class does not see it.
    if (ItemIndex() >= 0) toggle(ItemIndex());
    return;
  }
  TCustomListBox::WMChar(Message);
}
