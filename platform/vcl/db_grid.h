// TDBGrid: a grid showing a data source's records, a row per record and a column per visible field.
#pragma once

#include <memory>

#include "platform/vcl/collection.h"
#include "platform/vcl/db_source.h"
#include "platform/vcl/grids.h"

enum TDBGridOption {
  dgEditing,
  dgAlwaysShowEditor,
  dgTitles,
  dgIndicator,
  dgColumnResize,
  dgColLines,
  dgRowLines,
  dgTabs,
  dgRowSelect,
  dgAlwaysShowSelection,
  dgConfirmDelete,
  dgCancelOnExit,
  dgMultiSelect
};
using TDBGridOptions = TSet<TDBGridOption>;

/// The title of a grid column: its caption (the field's display name when empty).
class TColumnTitle : public TPersistent {
  VCL_DECLARE_CLASS(TColumnTitle)
 public:
  explicit TColumnTitle(TCollectionItem* Column) : m_column(Column) {}
  const String& Caption() const { return m_caption; }
  void SetCaption(const String& Value);

 private:
  TCollectionItem* m_column;
  String m_caption;
};

/// A column a grid's description sets up: the field it shows, its width (from the field when 0 or
/// less) and its title.
class TColumn : public TCollectionItem {
  VCL_DECLARE_CLASS(TColumn)
 public:
  explicit TColumn(TCollection* Collection);
  const String& FieldName() const { return m_field_name; }
  void SetFieldName(const String& Value);
  int Width() const { return m_width; }
  void SetWidth(int Value);
  bool Visible() const { return m_visible; }
  void SetVisible(bool Value);
  TColumnTitle* Title() const { return m_title.get(); }
  /// Only kept: a column is always shown whole.
  bool Expanded() const { return m_expanded; }
  void SetExpanded(bool Value) { m_expanded = Value; }

 private:
  String m_field_name;
  int m_width = 0;
  bool m_visible = true;
  bool m_expanded = true;
  std::unique_ptr<TColumnTitle> m_title;
};

using TDBGridColumns = TTypedCollection<TColumn>;

/// A grid of records: with dgTitles a title row of the fields' display names, with dgIndicator a
/// narrow column whose cell on the current record shows its state (an arrow while browsing, an I-beam
/// while editing, a star for a new record). Each visible field is a column as wide as its DisplayWidth
/// characters (or its title); numbers are right-aligned, memos show "(Memo)". With Columns set up, the
/// grid shows those instead, in their order, with their widths and titles. Moving the focused cell
/// to another row moves the dataset's cursor there, and the cursor moving scrolls the grid to it; Insert
/// starts a new record, Escape cancels an edit, Ctrl+Delete deletes the current record.
class TDBGrid : public TCustomGrid {
  VCL_DECLARE_CLASS(TDBGrid)
 public:
  explicit TDBGrid(TComponent* AOwner);
  ~TDBGrid() override;

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  TDBGridOptions Options() const { return m_options; }
  void SetOptions(TDBGridOptions Value);
  TDBGridColumns* Columns() const { return m_grid_columns.get(); }
  /// The fields shown, in column order (nil for a column whose field the dataset lacks).
  int FieldCount() const;
  TField* Fields(int Index) const;
  /// The field of the focused column, or nil.
  TField* SelectedField() const;
  /// The grid row of the first record (1 with titles, else 0) and the grid column of the first field.
  int TitleOffset() const { return m_options.Contains(dgTitles) ? 1 : 0; }
  int IndicatorOffset() const { return m_options.Contains(dgIndicator) ? 1 : 0; }

 protected:
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
  bool SelectCell(int ACol, int ARow) override;
  void FontChanged() override;
  void DBGridKeyDown(TMessage& Message);
  friend struct DBGridAccess;

 private:
  class Link;
  void layout();
  void sync_to_cursor();
  void draw_indicator(const TRect& r, int record);
  void columns_changed(TObject*) { layout(); }
  std::unique_ptr<Link> m_link;
  std::unique_ptr<TDBGridColumns> m_grid_columns;
  std::vector<String> m_titles;
  TDBGridOptions m_options{dgEditing,  dgTitles, dgIndicator,     dgColumnResize, dgColLines,
                           dgRowLines, dgTabs,   dgConfirmDelete, dgCancelOnExit};
  std::vector<TField*> m_columns;
  bool m_syncing = false;
};
