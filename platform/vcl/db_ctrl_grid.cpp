// TDBCtrlGrid: which panel shows which record, moving the controls to the current record's panel, and
// painting the other panels with the controls reading those panels' records.
#include "platform/vcl/db_ctrl_grid.h"

#include <algorithm>

#include "platform/gdi/gdi_guards.h"
#include "platform/user/draw.h"
#include "platform/vcl/control_input.h"
#include "platform/vcl/control_paint.h"
#include "platform/vcl/db_controls.h"
#include "platform/vcl/forms.h"

// Keeps a window of records, starting at m_top_record, over the dataset, with one live set of
// controls standing on m_active_panel. Dataset changes arrive through Link at follow_cursor, which
// sets both numbers, shifts the controls by whole panels and asks for a repaint. A click or an
// arrow key moves only the dataset's cursor, and the panels follow from the notification that
// comes back. Paint borrows the live controls to draw the other panels, so paint_panel_copy has to
// leave them showing the current record again.
struct CtrlGridAccess : TDBCtrlGrid {
  using TDBCtrlGrid::CtrlGridKeyDown;
  using TDBCtrlGrid::CtrlGridMouseDown;
};

namespace {

constexpr std::string_view kBorderNames[] = {"gbNone", "gbRaised"};

const TPropInfo kCtrlGridProps[] = {
    vcl::data_source_prop<TDBCtrlGrid>(),
    IntProp<&TDBCtrlGrid::RowCount, &TDBCtrlGrid::SetRowCount>("RowCount"),
    EnumProp<&TDBCtrlGrid::PanelBorder, &TDBCtrlGrid::SetPanelBorder>("PanelBorder", kBorderNames),
};

const TMessageEntry kCtrlGridMessages[] = {
    MessageHandler<&CtrlGridAccess::CtrlGridMouseDown>(WM_LBUTTONDOWN),
    MessageHandler<&CtrlGridAccess::CtrlGridKeyDown>(WM_KEYDOWN),
};

}  // namespace

VCL_DEFINE_CLASS(TDBCtrlGrid, TCustomControl, .Construct = &ConstructComponent<TDBCtrlGrid>,
                 VCL_TABLE(Props, kCtrlGridProps), VCL_TABLE(Messages, kCtrlGridMessages))

class TDBCtrlGrid::Link : public TDataLink {
 public:
  explicit Link(TDBCtrlGrid* grid) : m_grid(grid) {}

 protected:
  void ActiveChanged() override { m_grid->follow_cursor(); }
  void DataSetChanged() override { m_grid->follow_cursor(); }
  void DataSetScrolled() override { m_grid->follow_cursor(); }
  // A changed value leaves the cursor where it was, so a repaint is enough and no control has to
  // move.
  void RecordChanged(TField*) override { m_grid->Invalidate(); }

 private:
  TDBCtrlGrid* m_grid;
};

TDBCtrlGrid::TDBCtrlGrid(TComponent* AOwner) : TCustomControl(AOwner), m_link(std::make_unique<Link>(this)) {
  SetBounds(Left(), Top(), 200, 216);
  SetTabStop(true);
}

// Defined here because the unique_ptr needs the complete Link type to delete it, and the header
// only declares that class.
TDBCtrlGrid::~TDBCtrlGrid() = default;

TDataSource* TDBCtrlGrid::DataSource() const { return m_link->DataSource(); }

void TDBCtrlGrid::SetDataSource(TDataSource* Value) {
  m_link->SetDataSource(Value);
  follow_cursor();
}

void TDBCtrlGrid::SetRowCount(int Value) {
  m_row_count = std::max(Value, 1);
  follow_cursor();
}

// The division drops the remainder: a client height of 200 with 3 panels gives 66 and leaves 2
// pixels at the bottom. The lower bound of 1 keeps the division in CtrlGridMouseDown valid when
// the client area is tiny.
int TDBCtrlGrid::PanelHeight() const { return std::max(ClientHeight() / m_row_count, 1); }

void TDBCtrlGrid::SetPanelBorder(TDBCtrlGridBorder Value) {
  m_panel_border = Value;
  Invalidate();
}

void TDBCtrlGrid::Invalidate() {
  // The controls change what they show while the other panels are painted; that needs no new paint.
  if (!m_painting_copies) TCustomControl::Invalidate();
}

// Scrolls the panels so that the current record is shown, and moves the controls onto its panel.
void TDBCtrlGrid::follow_cursor() {
  TDataSet* data = m_link->Active() ? m_link->DataSet() : nullptr;
  // Without an active dataset, or without a current record (index -1), record 0 is assumed, which
  // brings the controls back to the first panel.
  const int current = data != nullptr ? std::max(data->CurrentIndex(), 0) : 0;
  if (current < m_top_record) m_top_record = current;
  // Scrolls just far enough to put the record on the last panel: with 3 panels and record 5 the
  // top becomes 3 and the panel 2.
  if (current >= m_top_record + m_row_count) m_top_record = current - m_row_count + 1;
  // After deletions the top may lie too far down; with 4 rows left and 3 panels it is held to 1 at
  // most, so no panel stays empty while records above could fill it.
  if (data != nullptr)
    m_top_record = std::clamp(m_top_record, 0, std::max(data->ViewCount() - m_row_count, 0));
  const int panel = current - m_top_record;
  // Controls keep their place within the panel because they move by whole panels: from panel 0 to
  // 2 at a height of 72 they go down 144.
  const int dy = (panel - m_active_panel) * PanelHeight();
  m_active_panel = panel;
  if (dy != 0) {
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      c->SetBounds(c->Left(), c->Top() + dy, c->Width(), c->Height());
    }
  }
  Invalidate();
}

void TDBCtrlGrid::Paint() {
  HDC dc = Canvas()->Handle();
  TDataSet* data = m_link->Active() ? m_link->DataSet() : nullptr;
  const int height = PanelHeight();
  const int width = ClientWidth();
  vcl::fill(dc, ClientRect(), Color());
  for (int panel = 0; panel < m_row_count; ++panel) {
    const int record = m_top_record + panel;
    if (data == nullptr || record >= data->ViewCount()) break;
    RECT r{0, panel * height, width, (panel + 1) * height};
    if (m_panel_border == gbRaised) DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    // The current record's panel needs no copy, since the controls themselves stand on it.
    if (panel != m_active_panel) paint_panel_copy(dc, panel, record);
  }
}

// Paints the controls as they would show the record on that panel: each reads the record, is painted
// moved down to the panel, and reads the current record again.
void TDBCtrlGrid::paint_panel_copy(HDC dc, int panel, int record) {
  TDataSet* data = m_link->DataSet();
  const int dy = (panel - m_active_panel) * PanelHeight();
  // Has to be set before the first Reset below, because the controls' changes would otherwise
  // invalidate the grid during its own painting.
  m_painting_copies = true;
  {
    TDataSet::TRecordView view(data, record);
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      auto* field_control = dynamic_cast<TFieldControl*>(c);
      // Reset would replace a change not yet written with the field's value, so a modified control
      // is neither reset nor copied.
      if (!c->Visible() || (field_control != nullptr && field_control->FieldLink().IsModified())) continue;
      if (field_control != nullptr) field_control->FieldLink().Reset();
      // Undoes the moved origin and the clipping after each control, so that the next one starts
      // from the grid's own coordinates.
      const gdi::SavedDC saved(dc);
      // The origin moves first, as the clip rectangle on the next line is given in the control's
      // coordinates.
      MoveWindowOrg(dc, c->Left(), c->Top() + dy);
      IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
      if (dynamic_cast<TWinControl*>(c) != nullptr) {
        c->Perform(WM_PRINT, reinterpret_cast<WPARAM>(dc),
                   PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN | PRF_OWNED);
      } else {
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
      }
    }
  }
  // Runs after the block above has ended the record view, so Reset now reads the current record.
  for (int i = 0; i < ControlCount(); ++i) {
    auto* field_control = dynamic_cast<TFieldControl*>(Controls(i));
    if (field_control != nullptr && !field_control->FieldLink().IsModified())
      field_control->FieldLink().Reset();
  }
  m_painting_copies = false;
}

void TDBCtrlGrid::CtrlGridMouseDown(TMessage& Message) {
  if (HandleAllocated()) SetFocus();
  TDataSet* data = m_link->Active() ? m_link->DataSet() : nullptr;
  if (data == nullptr) return;
  const int panel = vcl::point_of(Message.LParam).Y / PanelHeight();
  const int record = m_top_record + panel;
  // Clicks in the remainder strip or on a panel without a record do nothing: at a panel height of
  // 66 with 3 panels, y = 199 gives panel 3.
  if (panel >= m_row_count || record >= data->ViewCount() || record == data->CurrentIndex()) return;
  try {
    // Moving posts an edit in progress, which can raise; the error is reported here and the cursor
    // stays on its record.
    data->MoveBy(record - data->CurrentIndex());
  } catch (...) {
    Application->HandleException(this);
  }
}

void TDBCtrlGrid::CtrlGridKeyDown(TMessage& Message) {
  TDataSet* data = m_link->Active() ? m_link->DataSet() : nullptr;
  try {
    // A key used for moving does not reach WMKeyDown; without an active dataset the arrows are
    // handled like other keys.
    if (data != nullptr && Message.WParam == VK_DOWN) return data->Next();
    if (data != nullptr && Message.WParam == VK_UP) return data->Prior();
  } catch (...) {
    Application->HandleException(this);
    return;
  }
  WMKeyDown(Message);
}
