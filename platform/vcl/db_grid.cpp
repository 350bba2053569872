// TDBGrid: columns from the fields, rows from the records, the cursor followed both ways, and the
// title row and the record indicator drawn in the fixed cells.
#include "platform/vcl/db_grid.h"

#include <algorithm>

#include "platform/vcl/component_prop.h"
#include "platform/vcl/control_input.h"
#include "platform/vcl/control_paint.h"
#include "platform/vcl/view_paint.h"

struct DBGridAccess : TDBGrid {
  using TDBGrid::DBGridKeyDown;
};

namespace {

constexpr std::string_view kDBGridOptionNames[] = {
    "dgEditing",       "dgAlwaysShowEditor", "dgTitles",     "dgIndicator", "dgColumnResize",
    "dgColLines",      "dgRowLines",         "dgTabs",       "dgRowSelect", "dgAlwaysShowSelection",
    "dgConfirmDelete", "dgCancelOnExit",     "dgMultiSelect"};

const TPropInfo kDBGridProps[] = {
    ComponentProp<&TDBGrid::DataSource, &TDBGrid::SetDataSource>("DataSource"),
    SetProp<&TDBGrid::Options, &TDBGrid::SetOptions>("Options", kDBGridOptionNames),
};

const TMessageEntry kDBGridMessages[] = {
    MessageHandler<&DBGridAccess::DBGridKeyDown>(WM_KEYDOWN),
};

// The platform's record indicator column is this narrow.
constexpr int kIndicatorWidth = 11;

}  // namespace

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

TDBGrid::TDBGrid(TComponent* AOwner) : TCustomGrid(AOwner), m_link(std::make_unique<Link>(this)) {
  SetOptions(m_options);
  layout();
}

TDBGrid::~TDBGrid() = default;

TDataSource* TDBGrid::DataSource() const { return m_link->DataSource(); }

void TDBGrid::SetDataSource(TDataSource* Value) {
  m_link->SetDataSource(Value);
  layout();
}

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
  TDataSet* data = m_link->Active() ? m_link->DataSet() : nullptr;
  if (data != nullptr) {
    for (int i = 0; i < data->FieldCount(); ++i) {
      if (data->Fields(i)->Visible()) m_columns.push_back(data->Fields(i));
    }
  }
  const int fixed_cols = IndicatorOffset();
  const int fixed_rows = TitleOffset();
  const int records = data != nullptr ? data->ViewCount() : 0;
  SetFixedCols(0);
  SetFixedRows(0);
  SetColCount(fixed_cols + std::max(FieldCount(), 1));
  SetRowCount(fixed_rows + std::max(records, 1));
  SetFixedCols(fixed_cols);
  SetFixedRows(fixed_rows);
  const int row_height = vcl::line_height(*Font()) + 4;
  SetDefaultRowHeight(row_height);
  if (fixed_cols > 0) SetColWidths(0, kIndicatorWidth);
  const int digit = vcl::text_width(*Font(), u"0");
  for (int c = 0; c < FieldCount(); ++c) {
    const TField* field = m_columns[static_cast<std::size_t>(c)];
    const int title = m_options.Contains(dgTitles) ? vcl::text_width(*Font(), field->DisplayName()) : 0;
    SetColWidths(fixed_cols + c, std::max(field->DisplayWidth() * digit, title) + 4);
  }
  m_syncing = false;
  sync_to_cursor();
  Invalidate();
}

// Puts the focused row on the current record and scrolls it into view.
void TDBGrid::sync_to_cursor() {
  TDataSet* data = m_link->Active() ? m_link->DataSet() : nullptr;
  const int current = data != nullptr ? std::max(data->CurrentIndex(), 0) : 0;
  m_syncing = true;
  SetRow(std::min(TitleOffset() + current, RowCount() - 1));
  m_syncing = false;
  Invalidate();
}

bool TDBGrid::SelectCell(int ACol, int ARow) {
  if (!TCustomGrid::SelectCell(ACol, ARow)) return false;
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
  TAlignment alignment = field->Alignment();
  if (record < 0) {
    text = field->DisplayName();
    alignment = taLeftJustify;
  } else {
    TDataSet* data = m_link->DataSet();
    if (record >= data->ViewCount()) return;
    TDataSet::TRecordView view(data, record);
    text = field->DataType() == ftMemo ? (field->IsNull() ? u"(memo)" : u"(Memo)") : field->DisplayText();
  }
  int x = ARect.Left + 2;
  if (alignment != taLeftJustify) {
    const int width = canvas->TextWidth(text);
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
      for (int i = 0; i < 4; ++i) line(cx - 2 + i, cy - 3 + i, cx - 1 + i, cy + 4 - i);
      break;
  }
}
