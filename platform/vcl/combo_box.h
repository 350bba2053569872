// Combo boxes: TCustomComboBox and TComboBox, a text field with a list that drops down.
#pragma once

#include <memory>

#include "platform/vcl/list_box.h"

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboBoxList;

/// A sunken field with a drop-down button at its right and a list of Items. csDropDownList shows the
/// selected item (highlighted while focused); csDropDown shows Text, which typing changes; csSimple shows
/// the list always, below the text. A click on the button, F4 or Alt+Down drops the list down: a popup
/// list window under the field, DropDownCount rows high. While it is down the arrow keys move through it,
/// Return or a click takes an item and Escape closes it; with the list up the arrow keys select the
/// previous or next item at once. Selecting runs OnChange (and OnClick). Answers CB_ADDSTRING,
/// CB_GETCOUNT, CB_SETCURSEL, CB_GETCURSEL, CB_GETLBTEXT, CB_SHOWDROPDOWN, CB_GETDROPPEDSTATE, ...
class TCustomComboBox : public TWinControl {
  VCL_DECLARE_CLASS(TCustomComboBox)
 public:
  explicit TCustomComboBox(TComponent* AOwner);
  ~TCustomComboBox() override;

  TListItems* Items() const { return m_items.get(); }
  int ItemIndex() const { return m_item_index; }
  /// Selects an item (-1: none) and shows its text; out-of-range values select none.
  void SetItemIndex(int Value);
  const String& Text() const { return m_text; }
  /// Sets the shown text; an item with exactly that text becomes the selected one.
  void SetText(const String& Value);
  TComboBoxStyle Style() const { return m_style; }
  void SetStyle(TComboBoxStyle Value);
  int DropDownCount() const { return m_drop_down_count; }
  void SetDropDownCount(int Value) { m_drop_down_count = std::max(Value, 1); }
  bool Sorted() const { return m_items->Sorted(); }
  void SetSorted(bool Value) { m_items->SetSorted(Value); }
  int MaxLength() const { return m_max_length; }
  void SetMaxLength(int Value) { m_max_length = std::max(Value, 0); }
  /// The height of one list row: the font's cell height.
  int ItemHeight() const;
  bool DroppedDown() const { return m_list != nullptr; }
  void SetDroppedDown(bool Value);
  /// The popup list while the combo box is dropped down, else nil.
  TCustomListBox* DropDownList() const;
  /// The field's text area in client coordinates, left of the button.
  TRect TextRect() const;
  /// The drop-down button in client coordinates (empty for csSimple).
  TRect ButtonRect() const;

  const TNotifyEvent& OnChange() const { return m_on_change; }
  void SetOnChange(const TNotifyEvent& Value) { m_on_change = Value; }
  const TNotifyEvent& OnDropDown() const { return m_on_drop_down; }
  void SetOnDropDown(const TNotifyEvent& Value) { m_on_drop_down = Value; }
  const TNotifyEvent& OnCloseUp() const { return m_on_close_up; }
  void SetOnCloseUp(const TNotifyEvent& Value) { m_on_close_up = Value; }

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void PaintWindow(HDC DC) override;
  void FontChanged() override;
  /// Draws an item's text (and whatever a derived combo box shows with it) into a row or the field.
  virtual void DrawItem(HDC DC, int Index, const TRect& Rect, bool Selected);
  /// The item was picked by the user: selects it, runs OnChange and OnClick.
  void UserSelect(int Index);
  /// Closes the list, taking its selected item when Take is set.
  void CloseUp(bool Take);
  void ItemsChanged(TObject* Sender);

  void WMKeyDown(TMessage& Message);
  void WMChar(TMessage& Message);
  void WMLButtonDown(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMSetText(TMessage& Message);
  void WMGetText(TMessage& Message);
  void WMGetTextLength(TMessage& Message);
  void CBMessage(TMessage& Message);
  friend struct ComboBoxAccess;
  friend class TComboBoxList;

 private:
  int simple_field_height() const;
  std::unique_ptr<TListItems> m_items;
  std::unique_ptr<TComboBoxList> m_list;
  std::unique_ptr<TComboBoxList> m_closed_list;  // kept until the next drop-down: it may be closing itself
  int m_item_index = -1;
  String m_text;
  TComboBoxStyle m_style = csDropDown;
  int m_drop_down_count = 8;
  int m_max_length = 0;
  int m_requested_height = 21;  // a simple combo box's height; the others follow their font
  TNotifyEvent m_on_change;
  TNotifyEvent m_on_drop_down;
  TNotifyEvent m_on_close_up;
};

class TComboBox : public TCustomComboBox {
  VCL_DECLARE_CLASS(TComboBox)
 public:
  using TCustomComboBox::TCustomComboBox;
};
