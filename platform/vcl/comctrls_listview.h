// The list view: items with sub-items and images (TListItem, TListViewItems) under columns (TListColumn),
// shown as large icons, small icons, a list or a report with a header.
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/collection.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/view_strings.h"

class TCustomListView;
class TImageList;

/// A column of the report view: its heading, width and how its texts align.
class TListColumn : public TCollectionItem {
  VCL_DECLARE_CLASS(TListColumn)
 public:
  explicit TListColumn(TCollection* Collection) : TCollectionItem(Collection) {}
  const String& Caption() const { return m_caption; }
  void SetCaption(const String& Value);
  int Width() const { return m_width; }
  void SetWidth(int Value);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment Value);

 private:
  String m_caption;
  int m_width = 50;
  TAlignment m_alignment = taLeftJustify;
};

using TListColumns = TTypedCollection<TListColumn>;

class TListViewItems;

/// An item: its caption, the texts of the report's further columns (SubItems) and an image.
class TListItem : public TPersistent {
  VCL_DECLARE_CLASS(TListItem)
 public:
  explicit TListItem(TListViewItems* Owner);
  ~TListItem() override;
  const String& Caption() const { return m_caption; }
  void SetCaption(const String& Value);
  TViewStrings* SubItems() const { return m_sub_items.get(); }
  int ImageIndex() const { return m_image_index; }
  void SetImageIndex(int Value);
  bool Selected() const { return m_selected; }
  void SetSelected(bool Value);
  bool Focused() const;
  void SetFocused(bool Value);
  void* Data() const { return m_data; }
  void SetData(void* Value) { m_data = Value; }
  int Index() const;
  TListViewItems* Owner() const { return m_owner; }
  void Delete();

 private:
  friend class TCustomListView;
  friend class TListViewItems;
  void sub_items_changed(TObject*);
  TListViewItems* m_owner;
  String m_caption;
  std::unique_ptr<TViewStrings> m_sub_items;
  int m_image_index = -1;
  bool m_selected = false;
  void* m_data = nullptr;
};

/// The items of a list view. A form description gives them as a text (Items.Text): one item per line,
/// its caption and then its sub-items separated by tabs.
class TListViewItems : public TPersistent {
  VCL_DECLARE_CLASS(TListViewItems)
 public:
  explicit TListViewItems(TCustomListView* Owner);
  ~TListViewItems() override;
  TCustomListView* Owner() const { return m_owner; }
  int Count() const { return static_cast<int>(m_items.size()); }
  /// The item at Index; raises EListError out of range.
  TListItem* Item(int Index) const;
  TListItem* Add();
  /// A new item before Index (Count appends).
  TListItem* Insert(int Index);
  void Delete(int Index);
  void Clear();
  int IndexOf(const TListItem* Item) const;
  String Text() const;
  void SetText(const String& Value);

 private:
  friend class TListItem;
  TCustomListView* m_owner;
  std::vector<std::unique_ptr<TListItem>> m_items;
};

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

using TLVSelectItemEvent = TEvent<TObject*, TListItem*, bool>;
using TLVColumnClickEvent = TEvent<TObject*, TListColumn*>;

/// The list view. Large icons stand in cells from left to right and down, their captions centred below;
/// small icons likewise with the caption beside; the list in columns from top to bottom; the report in
/// rows under a header of the columns, a sub-item per further column. Selected items are highlighted
/// (also without the focus unless HideSelection); the focused item has a focus rectangle while the view
/// has the focus. Arrow keys, Home and End move the focus and the selection (Shift extends it with
/// MultiSelect); a click selects (Ctrl adds with MultiSelect, Shift a range); a click on a heading runs
/// OnColumnClick. The view scrolls by pixels; the report by rows.
class TCustomListView : public TWinControl {
  VCL_DECLARE_CLASS(TCustomListView)
 public:
  explicit TCustomListView(TComponent* AOwner);
  ~TCustomListView() override;

  TListColumns* Columns() const { return m_columns.get(); }
  TListViewItems* Items() const { return m_items.get(); }
  TViewStyle ViewStyle() const { return m_view_style; }
  void SetViewStyle(TViewStyle Value);
  bool MultiSelect() const { return m_multi_select; }
  void SetMultiSelect(bool Value);
  bool RowSelect() const { return m_row_select; }
  void SetRowSelect(bool Value);
  bool GridLines() const { return m_grid_lines; }
  void SetGridLines(bool Value);
  bool ShowColumnHeaders() const { return m_show_headers; }
  void SetShowColumnHeaders(bool Value);
  bool HideSelection() const { return m_hide_selection; }
  void SetHideSelection(bool Value);
  bool ReadOnly() const { return m_read_only; }
  void SetReadOnly(bool Value) { m_read_only = Value; }
  TBorderStyle BorderStyle() const { return m_border_style; }
  void SetBorderStyle(TBorderStyle Value);
  TImageList* LargeImages() const { return m_large_images; }
  void SetLargeImages(TImageList* Value);
  TImageList* SmallImages() const { return m_small_images; }
  void SetSmallImages(TImageList* Value);

  /// The first selected item, nil for none; setting it selects only that one.
  TListItem* Selected() const;
  void SetSelected(TListItem* Value);
  int SelCount() const;
  /// The index of the focused item, -1 for none; setting it focuses and selects only that one.
  int ItemIndex() const { return m_focused; }
  void SetItemIndex(int Value);
  TListItem* ItemFocused() const;
  /// The item at a client point, nil for none.
  TListItem* GetItemAt(int X, int Y) const;
  /// An item's rectangle in client coordinates (the whole cell or row).
  TRect ItemRect(int Index) const;
  void Scroll(int DX, int DY);
  /// Scrolls an item wholly into view.
  void MakeVisible(int Index);
  TPoint ViewOrigin() const { return TPoint(m_scroll_x, m_scroll_y); }

  const TLVSelectItemEvent& OnSelectItem() const { return m_on_select_item; }
  void SetOnSelectItem(const TLVSelectItemEvent& Value) { m_on_select_item = Value; }
  const TLVColumnClickEvent& OnColumnClick() const { return m_on_column_click; }
  void SetOnColumnClick(const TLVColumnClickEvent& Value) { m_on_column_click = Value; }

  bool ScrollBarState(bool Vertical, int& Range, int& Page, int& Position) const override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void PaintWindow(HDC DC) override;
  void FontChanged() override;
  void WMKeyDown(TMessage& Message);
  void WMLButtonDown(TMessage& Message);
  void WMMouseWheel(TMessage& Message);
  void WMScroll(TMessage& Message);
  friend struct ListViewAccess;

 private:
  friend class TListItem;
  friend class TListViewItems;
  struct Layout {
    std::vector<RECT> cells;  // each item's cell in content coordinates
    int width = 0;            // the content's extent
    int height = 0;
  };
  Layout layout() const;
  int header_height() const;
  int row_height() const;
  TRect view_rect() const;
  void items_changed();
  void columns_changed(TObject*);
  void update_scroll_bars();
  void select_only(int index, bool notify);
  void select_range(int from, int to);
  void set_item_selected(TListItem* item, bool selected);
  void focus(int index, bool extend);
  int neighbour(int index, UINT key) const;
  void paint_header(HDC dc) const;
  void paint_item(HDC dc, int index, const RECT& cell) const;

  std::unique_ptr<TListColumns> m_columns;
  std::unique_ptr<TListViewItems> m_items;
  TViewStyle m_view_style = vsIcon;
  bool m_multi_select = false;
  bool m_row_select = false;
  bool m_grid_lines = false;
  bool m_show_headers = true;
  bool m_hide_selection = true;
  bool m_read_only = false;
  TBorderStyle m_border_style = bsSingle;
  TImageList* m_large_images = nullptr;
  TImageList* m_small_images = nullptr;
  int m_focused = -1;
  int m_anchor = -1;
  int m_scroll_x = 0;
  int m_scroll_y = 0;
  DWORD m_scroll_style = 0;
  TLVSelectItemEvent m_on_select_item;
  TLVColumnClickEvent m_on_column_click;
};

/// The list view of form descriptions.
class TListView : public TCustomListView {
  VCL_DECLARE_CLASS(TListView)
 public:
  using TCustomListView::TCustomListView;
};
