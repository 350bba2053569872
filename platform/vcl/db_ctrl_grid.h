// TDBCtrlGrid: a control grid, the controls of one panel repeated in a panel per record.
#pragma once

#include <memory>

#include "platform/vcl/controls.h"
#include "platform/vcl/db_source.h"

enum TDBCtrlGridBorder { gbNone, gbRaised };

/// RowCount panels stacked, each PanelHeight high, showing a record each from the first shown one on.
/// The controls placed on the grid are laid out on one panel; they stand on the current record's panel
/// and show it, and the grid paints the other panels with the same controls showing those panels'
/// records. A click on another panel, or the Up and Down keys, move the cursor, and the panels scroll
/// to keep the current record shown. A control holding a change not yet written shows on its own panel
/// only.
class TDBCtrlGrid : public TCustomControl {
  VCL_DECLARE_CLASS(TDBCtrlGrid)
 public:
  explicit TDBCtrlGrid(TComponent* AOwner);
  ~TDBCtrlGrid() override;

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  /// The panels shown, at least 1.
  int RowCount() const { return m_row_count; }
  void SetRowCount(int Value);
  int PanelHeight() const;
  TDBCtrlGridBorder PanelBorder() const { return m_panel_border; }
  void SetPanelBorder(TDBCtrlGridBorder Value);
  /// The panel the current record is on, and the record (0-based) on the first panel.
  int PanelIndex() const { return m_active_panel; }
  int TopRecord() const { return m_top_record; }
  void Invalidate() override;

 protected:
  void Paint() override;
  void CtrlGridMouseDown(TMessage& Message);
  void CtrlGridKeyDown(TMessage& Message);
  friend struct CtrlGridAccess;

 private:
  class Link;
  void follow_cursor();
  void paint_panel_copy(HDC dc, int panel, int record);
  std::unique_ptr<Link> m_link;
  int m_row_count = 3;
  TDBCtrlGridBorder m_panel_border = gbRaised;
  int m_active_panel = 0;
  int m_top_record = 0;
  bool m_painting_copies = false;
};
