// Check list boxes: TCheckListBox, a list box with a check box before each item.
#pragma once

#include "platform/vcl/list_box.h"
#include "platform/vcl/stdctrls.h"

/// A list box whose items each have a check box, drawn flat in the classic look before the text and as
/// high as the row allows. A click on the box, or Space, toggles the selected item's box (through the
/// grayed state when AllowGrayed) and runs OnClickCheck. Form descriptions give the boxes as
/// `Checked = (True False ...)` after the items (Grayed for a grayed box).
class TCheckListBox : public TCustomListBox {
  VCL_DECLARE_CLASS(TCheckListBox)
 public:
  explicit TCheckListBox(TComponent* AOwner);

  bool Checked(int Index) const { return State(Index) == cbChecked; }
  void SetChecked(int Index, bool Value) { SetState(Index, Value ? cbChecked : cbUnchecked); }
  TCheckBoxState State(int Index) const;
  void SetState(int Index, TCheckBoxState Value);
  bool AllowGrayed() const { return m_allow_grayed; }
  void SetAllowGrayed(bool Value) { m_allow_grayed = Value; }
  /// Every item's box as a form description lists them.
  TListValue CheckedList() const;
  void SetCheckedList(const TListValue& Value);
  const TNotifyEvent& OnClickCheck() const { return m_on_click_check; }
  void SetOnClickCheck(const TNotifyEvent& Value) { m_on_click_check = Value; }
  /// The box of an item's row, in row coordinates.
  TRect BoxRect() const;
  /// Where an item's text starts in its row: right of the box.
  int TextIndent() const override;

 protected:
  void DrawItem(HDC DC, int Index, const TRect& Rect, bool Selected) override;
  void ItemClicked(int Index, const TPoint& PointInRow) override;
  void WMChar(TMessage& Message);
  bool PrintsClientInWindow() const override { return false; }
  friend struct CheckListBoxAccess;

 private:
  void toggle(int Index);
  bool m_allow_grayed = false;
  TNotifyEvent m_on_click_check;
};
