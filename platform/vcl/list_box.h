// List boxes: TCustomListBox and TListBox, a scrolling list of strings to pick from.
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/forms.h"
#include "platform/vcl/string_list.h"

/// The items of a list control: strings, each with a small value of the control's own (a check box's
/// state) that stays with its string when the list is sorted or changed. The control hears every change.
class TListItems : public TStrings {
  VCL_DECLARE_CLASS(TListItems)
 public:
  int Count() const override { return static_cast<int>(m_items.size()); }
  String Strings(int Index) const override;
  void SetStrings(int Index, const String& Value) override;
  void Insert(int Index, const String& Value) override;
  int Add(const String& Value) override;
  void Delete(int Index) override;
  void Clear() override;
  bool Sorted() const { return m_sorted; }
  void SetSorted(bool Value);
  /// The item's own value; 0 for a new item.
  int Data(int Index) const;
  void SetData(int Index, int Value);

 private:
  struct Item {
    String text;
    int data = 0;
  };
  std::vector<Item> m_items;
  bool m_sorted = false;
};

/// A list of strings in a sunken white box. One item is selected (ItemIndex, -1 for none) and shown in
/// the highlight colours, the focused control frames it with a focus rectangle; a click or the arrow,
/// Page and Home/End keys select (and run OnClick), typing a letter selects the next item starting with
/// it. With MultiSelect a click with Ctrl toggles an item and Shift selects a run. A vertical scroll bar
/// appears when the items do not fit. Answers the platform's list box messages (LB_ADDSTRING,
/// LB_GETCOUNT, LB_SETCURSEL, LB_GETCURSEL, LB_GETTEXT, LB_GETTOPINDEX, LB_SETTOPINDEX, LB_GETITEMRECT,
/// LB_ITEMFROMPOINT, ...).
class TCustomListBox : public TWinControl {
  VCL_DECLARE_CLASS(TCustomListBox)
 public:
  explicit TCustomListBox(TComponent* AOwner);
  ~TCustomListBox() override;

  TListItems* Items() const { return m_items.get(); }
  int ItemIndex() const { return m_item_index; }
  /// Selects one item (-1: none) and scrolls it into view; out-of-range values select none.
  void SetItemIndex(int Value);
  /// The height of one row: the font's cell height.
  int ItemHeight() const;
  int TopIndex() const { return m_top_index; }
  void SetTopIndex(int Value);
  bool Sorted() const { return m_items->Sorted(); }
  void SetSorted(bool Value) { m_items->SetSorted(Value); }
  bool MultiSelect() const { return m_multi_select; }
  void SetMultiSelect(bool Value);
  bool Selected(int Index) const;
  void SetSelected(int Index, bool Value);
  int SelCount() const;
  TBorderStyle BorderStyle() const { return m_border_style; }
  void SetBorderStyle(TBorderStyle Value);
  /// The item at a client point, or -1.
  int ItemAtPos(const TPoint& Pos) const;
  /// An item's row in client coordinates (also for rows scrolled out of view).
  TRect ItemRect(int Index) const;
  void Clear() { m_items->Clear(); }

  bool ScrollBarState(bool Vertical, int& Range, int& Page, int& Position) const override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void PaintWindow(HDC DC) override;
  void FontChanged() override;
  /// Draws one item's row: the selection colours and its text.
  virtual void DrawItem(HDC DC, int Index, const TRect& Rect, bool Selected);
  /// Where an item's text starts in its row.
  virtual int TextIndent() const { return 2; }
  /// A click on an item (after the selection has moved there), at a point in the item's row.
  virtual void ItemClicked(int Index, const TPoint& PointInRow) { (void)Index, (void)PointInRow; }
  /// The rows that fit in the client area, at least 1.
  int VisibleRows() const;
  /// Selects an item as the user does: scrolls to it and runs OnClick when it changed.
  void UserSelect(int Index, bool Extend, bool Toggle);
  void ItemsChanged(TObject* Sender);

  void WMKeyDown(TMessage& Message);
  void WMChar(TMessage& Message);
  void WMLButtonDown(TMessage& Message);
  void WMLButtonUp(TMessage& Message);
  void WMMouseMove(TMessage& Message);
  void WMMouseWheel(TMessage& Message);
  void WMVScroll(TMessage& Message);
  void LBMessage(TMessage& Message);
  friend struct ListBoxAccess;

 private:
  int rows_height() const;
  bool needs_scroll_bar() const;
  void update_scroll_bar();

  std::unique_ptr<TListItems> m_items;
  int m_item_index = -1;
  int m_anchor = -1;
  int m_top_index = 0;
  bool m_multi_select = false;
  std::vector<bool> m_selected;  // with MultiSelect, one flag per item
  TBorderStyle m_border_style = bsSingle;
  bool m_tracking = false;
  bool m_has_scroll_bar = false;
};

class TListBox : public TCustomListBox {
  VCL_DECLARE_CLASS(TListBox)
 public:
  using TCustomListBox::TCustomListBox;
};
