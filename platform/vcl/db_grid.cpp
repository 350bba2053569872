// TDBGrid: columns from the fields, rows from the records, the cursor followed both ways, and the
// title row and the record indicator drawn in the fixed cells.
#include "platform/vcl/db_grid.h"

#include <algorithm>

#include "platform/vcl/control_input.h"
#include "platform/vcl/control_paint.h"
#include "platform/vcl/view_paint.h"

// Shows a data source's records as rows and its fields as columns, and keeps the focused row and
// the dataset's cursor in step. The data link calls layout when the dataset changes and
// sync_to_cursor when its cursor moves; SelectCell works the other way and moves the dataset.
// While m_syncing is set, row changes made by the grid itself do not move the dataset. DrawCell
// reads the lists that layout built, so a change that affects columns must run layout again. The
// struct here makes the protected DBGridKeyDown nameable in the message table.
struct DBGridAccess : TDBGrid {
  using TDBGrid::DBGridKeyDown;
};

namespace {

constexpr std::string_view kDBGridOptionNames[] = {
    "dgEditing",       "dgAlwaysShowEditor", "dgTitles",     "dgIndicator", "dgColumnResize",
    "dgColLines",      "dgRowLines",         "dgTabs",       "dgRowSelect", "dgAlwaysShowSelection",
    "dgConfirmDelete", "dgCancelOnExit",     "dgMultiSelect"};

const TPropInfo kColumnTitleProps[] = {
    StrProp<&TColumnTitle::Caption, &TColumnTitle::SetCaption>("Caption"),
};

const TPropInfo kColumnProps[] = {
    StrProp<&TColumn::FieldName, &TColumn::SetFieldName>("FieldName"),
    IntProp<&TColumn::Width, &TColumn::SetWidth>("Width"),
    BoolProp<&TColumn::Visible, &TColumn::SetVisible>("Visible"),
    BoolProp<&TColumn::Expanded, &TColumn::SetExpanded>("Expanded"),
    ClassProp<&TColumn::Title>("Title"),
};

const TPropInfo kDBGridProps[] = {
    ComponentProp<&TDBGrid::DataSource, &TDBGrid::SetDataSource>("DataSource"),
    ClassProp<&TDBGrid::Columns>("Columns"),
    SetProp<&TDBGrid::Options, &TDBGrid::SetOptions>("Options", kDBGridOptionNames),
};

const TMessageEntry kDBGridMessages[] = {
    MessageHandler<&DBGridAccess::DBGridKeyDown>(WM_KEYDOWN),
};

// The platform's record indicator column is this narrow.
constexpr int kIndicatorWidth = 11;

}  // namespace

VCL_DEFINE_CLASS(TColumnTitle, TPersistent, VCL_TABLE(Props, kColumnTitleProps))
VCL_DEFINE_CLASS(TColumn, TCollectionItem, VCL_TABLE(Props, kColumnProps))
VCL_DEFINE_CLASS(TDBGrid, TCustomGrid, .Construct = &ConstructComponent<TDBGrid>,
                 VCL_TABLE(Props, kDBGridProps), VCL_TABLE(Messages, kDBGridMessages))

class TDBGrid::Link : public TDataLink {
 public:
  explicit Link(TDBGrid* grid) : m_grid(grid) {}

 protected:
  void ActiveChanged() override { m_grid->layout(); }
  void DataSetChanged() override { m_grid->layout(); }
  void DataSetScrolled() override { m_grid->sync_to_cursor(); }
  void RecordChanged(TField*) override { m_grid->Invalidate(); }
  void EditingChanged() override { m_grid->Invalidate(); }

 private:
  TDBGrid* m_grid;
};

void TColumnTitle::SetCaption(const String& Value) {
  m_caption = Value;
  // A title is not a collection item itself, so it reports through its column's collection; the
  // change event then reaches columns_changed, which lays the grid out again.
  m_column->Collection()->Changed();
}

TColumn::TColumn(TCollection* Collection)
    : TCollectionItem(Collection), m_title(std::make_unique<TColumnTitle>(this)) {}

void TColumn::SetFieldName(const String& Value) {
  m_field_name = Value;
  Changed();
}

void TColumn::SetWidth(int Value) {
  m_width = Value;
  Changed();
}

void TColumn::SetVisible(bool Value) {
  m_visible = Value;
  Changed();
}

TDBGrid::TDBGrid(TComponent* AOwner)
    : TCustomGrid(AOwner),
      m_link(std::make_unique<Link>(this)),
      m_grid_columns(std::make_unique<TDBGridColumns>()) {
  // The link and the columns must exist by now, because SetOptions runs layout, which uses both.
  // SetOptions also passes the default options on to the base grid, which initialising m_options
  // alone does not do.
  m_grid_columns->SetOnChange(MakeEvent<&TDBGrid::columns_changed>(this));
  SetOptions(m_options);
  layout();
}

// Defined here because destroying m_link needs the complete Link class, which the header only
// declares.
TDBGrid::~TDBGrid() = default;

TDataSource* TDBGrid::DataSource() const { return m_link->DataSource(); }

void TDBGrid::SetDataSource(TDataSource* Value) {
  m_link->SetDataSource(Value);
  layout();
}

// Translates the line, tab and row-select options for the base grid. dgTitles and dgIndicator act
// through TitleOffset and IndicatorOffset instead, so layout has to follow.
void TDBGrid::SetOptions(TDBGridOptions Value) {
  m_options = Value;
  TGridOptions grid{goDrawFocusSelected};
  if (Value.Contains(dgColLines)) grid.Include(goFixedVertLine).Include(goVertLine);
  if (Value.Contains(dgRowLines)) grid.Include(goFixedHorzLine).Include(goHorzLine);
  if (Value.Contains(dgTabs)) grid.Include(goTabs);
  if (Value.Contains(dgRowSelect)) grid.Include(goRowSelect);
  TCustomGrid::SetOptions(grid);
  layout();
}

int TDBGrid::FieldCount() const { return static_cast<int>(m_columns.size()); }

TField* TDBGrid::Fields(int Index) const {
  if (Index < 0 || Index >= FieldCount()) throw EListError(u"List index out of bounds");
  return m_columns[static_cast<std::size_t>(Index)];
}

// With the indicator shown, grid column 1 is field 0. The indicator itself, the blank column of an
// empty grid and a column whose field was not found all give null.
TField* TDBGrid::SelectedField() const {
  const int index = Col() - IndicatorOffset();
  return index >= 0 && index < FieldCount() ? m_columns[static_cast<std::size_t>(index)] : nullptr;
}

void TDBGrid::FontChanged() {
  TCustomGrid::FontChanged();
  layout();
}

// Rebuilds the columns and rows from the dataset: a column per visible field (one empty column when
// there is none), a row per record (one empty row when there is none).
void TDBGrid::layout() {
  m_syncing = true;
  m_columns.clear();
  m_titles.clear();
  std::vector<int> widths;
  TDataSet* data = m_link->Active() ? m_link->DataSet() : nullptr;
  const int digit = vcl::text_width(*Font(), u"0");
  const bool titles = m_options.Contains(dgTitles);
  auto add_column = [&](TField* field, const String& title, int width) {
    // The automatic width is the larger of the field's characters and its title, plus 4 pixels.
    // DisplayWidth 10 with 7-pixel digits and a 50-pixel title gives max(70, 50) + 4 = 74.
    if (width <= 0) {
      const int text = titles ? vcl::text_width(*Font(), title) : 0;
      width = std::max(field != nullptr ? field->DisplayWidth() * digit : 0, text) + 4;
    }
    m_columns.push_back(field);
    m_titles.push_back(title);
    widths.push_back(width);
  };
  // Columns that were set up replace the dataset's own, even when all of them are hidden. One
  // whose field is not found, or that has no open dataset, keeps its place with a null field.
  if (m_grid_columns->Count() > 0) {
    for (int i = 0; i < m_grid_columns->Count(); ++i) {
      const TColumn* column = m_grid_columns->Items(i);
      if (!column->Visible()) continue;
      TField* field = data != nullptr ? data->FindField(column->FieldName()) : nullptr;
      const String& caption = column->Title()->Caption();
      add_column(field,
                 !caption.empty()   ? caption
                 : field != nullptr ? field->DisplayName()
                                    : column->FieldName(),
                 column->Width());
    }
  } else if (data != nullptr) {
    for (int i = 0; i < data->FieldCount(); ++i) {
      TField* field = data->Fields(i);
      if (field->Visible()) add_column(field, field->DisplayName(), 0);
    }
  }
  const int fixed_cols = IndicatorOffset();
  const int fixed_rows = TitleOffset();
  const int records = data != nullptr ? data->ViewCount() : 0;
  // The fixed counts drop to 0 first, so the new totals are not set against the old ones. With
  // titles, the indicator, 3 fields and 10 records, the grid becomes 4 columns by 11 rows.
  SetFixedCols(0);
  SetFixedRows(0);
  SetColCount(fixed_cols + std::max(FieldCount(), 1));
  SetRowCount(fixed_rows + std::max(records, 1));
  SetFixedCols(fixed_cols);
  SetFixedRows(fixed_rows);
  SetDefaultRowHeight(vcl::line_height(*Font()) + 4);
  if (fixed_cols > 0) SetColWidths(0, kIndicatorWidth);
  for (std::size_t c = 0; c < widths.size(); ++c) SetColWidths(fixed_cols + static_cast<int>(c), widths[c]);
  m_syncing = false;
  sync_to_cursor();
  Invalidate();
}

// Puts the focused row on the current record and scrolls it into view.
void TDBGrid::sync_to_cursor() {
  TDataSet* data = m_link->Active() ? m_link->DataSet() : nullptr;
  // A negative index counts as the first record. With titles, index 3 lands on row 4, and the row
  // is held to the last one in the grid.
  const int current = data != nullptr ? std::max(data->CurrentIndex(), 0) : 0;
  m_syncing = true;
  SetRow(std::min(TitleOffset() + current, RowCount() - 1));
  m_syncing = false;
  Invalidate();
}

bool TDBGrid::SelectCell(int ACol, int ARow) {
  if (!TCustomGrid::SelectCell(ACol, ARow)) return false;
  // Row changes made by layout or sync_to_cursor stop here; passing them on would move the dataset
  // in answer to its own scrolling.
  if (m_syncing || !m_link->Active()) return true;
  TDataSet* data = m_link->DataSet();
  const int target = ARow - TitleOffset();
  if (target == data->CurrentIndex()) return true;
  try {
    data->MoveBy(target - data->CurrentIndex());
  } catch (...) {
    Application->HandleException(this);
    return false;
  }
  // Moving posted an edit or the records changed meanwhile: the row follows the cursor instead.
  return data->CurrentIndex() == target;
}

// Keys handled here return before WMKeyDown, so the base grid does not act on them, even when the
// dataset throws. A key whose conditions fail, such as Insert on a dataset that cannot be
// modified, goes on to WMKeyDown.
void TDBGrid::DBGridKeyDown(TMessage& Message) {
  TDataSet* data = m_link->Active() ? m_link->DataSet() : nullptr;
  const bool ctrl = vcl::key_down(VK_CONTROL);
  try {
    if (data != nullptr && Message.WParam == VK_INSERT && data->CanModify()) return data->Insert();
    if (data != nullptr && Message.WParam == VK_ESCAPE) return data->Cancel();
    if (data != nullptr && Message.WParam == VK_DELETE && ctrl && data->CanModify() && !data->IsEmpty()) {
      return data->Delete();
    }
  } catch (...) {
    Application->HandleException(this);
    return;
  }
  WMKeyDown(Message);
}

void TDBGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  (void)AState;
  TCanvas* canvas = Canvas();
  const int record = ARow - TitleOffset();
  const int column = ACol - IndicatorOffset();
  if (ACol < IndicatorOffset()) {
    if (record >= 0) draw_indicator(ARect, record);
    return;
  }
  if (column < 0 || column >= FieldCount()) return;
  TField* field = m_columns[static_cast<std::size_t>(column)];
  String text;
  TAlignment alignment = taLeftJustify;
  if (record < 0) {
    text = m_titles[static_cast<std::size_t>(column)];
  } else {
    TDataSet* data = m_link->DataSet();
    // The field is tested first: without an open dataset layout stores only null fields, so data
    // is not used. The record test leaves the single row of an empty dataset blank.
    if (field == nullptr || record >= data->ViewCount()) return;
    // While view lives, the field reads the painted record and not the current one, so the text
    // must be fetched before it goes out of scope.
    TDataSet::TRecordView view(data, record);
    text = field->DataType() == ftMemo ? (field->IsNull() ? u"(memo)" : u"(Memo)") : field->DisplayText();
    alignment = field->Alignment();
  }
  int x = ARect.Left + 2;
  if (alignment != taLeftJustify) {
    const int width = canvas->TextWidth(text);
    // In a cell from 100 to 180, a 30-pixel text starts at 148 when right-aligned and at 125 when
    // centred.
    x = alignment == taRightJustify ? ARect.Right - 2 - width : ARect.Left + (ARect.Width() - width) / 2;
  }
  canvas->TextRect(ARect, x, ARect.Top + 2, text);
}

// The current record's mark: an arrow while browsing, an I-beam while editing, a star for a new one.
void TDBGrid::draw_indicator(const TRect& r, int record) {
  TDataSet* data = m_link->Active() ? m_link->DataSet() : nullptr;
  if (data == nullptr || record != data->CurrentIndex()) return;
  HDC dc = Canvas()->Handle();
  const int cx = r.Left + r.Width() / 2;
  const int cy = r.Top + r.Height() / 2;
  auto line = [&](int x0, int y0, int x1, int y1) { vcl::fill(dc, RECT{x0, y0, x1, y1}, clBlack); };
  switch (data->State()) {
    case dsEdit:  // an I-beam
      line(cx - 2, cy - 4, cx + 3, cy - 3);
      line(cx, cy - 3, cx + 1, cy + 4);
      line(cx - 2, cy + 4, cx + 3, cy + 5);
      break;
    case dsInsert:  // a star of three strokes
      line(cx, cy - 3, cx + 1, cy + 4);
      line(cx - 3, cy, cx + 4, cy + 1);
      for (int d = -2; d <= 2; ++d) {
        line(cx + d, cy + d, cx + d + 1, cy + d + 1);
        line(cx + d, cy - d, cx + d + 1, cy - d + 1);
      }
      break;
    default:  // an arrow pointing at the record
      // The strokes shrink from 7 pixels high to 5, 3 and 1, which makes a triangle pointing
      // right.
      for (int i = 0; i < 4; ++i) line(cx - 2 + i, cy - 3 + i, cx - 1 + i, cy + 4 - i);
      break;
  }
}
