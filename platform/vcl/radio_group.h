// The radio group: a group box holding one radio button per item, laid out in columns.
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/stdctrls.h"
#include "platform/vcl/string_list.h"

class TRadioButton;

/// A group box with a radio button for each of its Items, ItemIndex the checked one (-1: none). The
/// buttons fill the box below the caption in Columns columns of equal width, the items going down the
/// first column, then the next, each column holding as many as it takes to place all of them; the rows
/// share the height evenly. Checking a button (click, Space, the arrow keys) sets ItemIndex and calls
/// OnClick; setting ItemIndex calls nothing.
class TRadioGroup : public TGroupBox {
  VCL_DECLARE_CLASS(TRadioGroup)
 public:
  explicit TRadioGroup(TComponent* AOwner);
  ~TRadioGroup() override;

  TStrings* Items() const { return m_items.get(); }
  int ItemIndex() const { return m_item_index; }
  /// Out of range values are brought to -1 or the last item; while the form loads the value waits for
  /// the items.
  void SetItemIndex(int Value);
  int Columns() const { return m_columns; }
  /// 1 to 16.
  void SetColumns(int Value);
  /// The radio button of item Index (nil out of range), for tests and for code that disables one item.
  TRadioButton* Buttons(int Index) const;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void SetEnabled(bool Value) override;

 protected:
  void Loaded() override;
  void FontChanged() override;
  friend class TGroupButton;

 private:
  void items_changed(TObject*);
  void button_clicked(int index);
  void update_buttons();
  void arrange_buttons();
  std::unique_ptr<TStringList> m_items;
  std::vector<TRadioButton*> m_buttons;
  int m_item_index = -1;
  int m_columns = 1;
  bool m_updating = false;
};
