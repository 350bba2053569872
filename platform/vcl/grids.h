// Grids: TCustomGrid (cells in rows and columns, fixed rows and columns, a focused cell, a selection,
// scrolling), the owner-drawn TDrawGrid and TStringGrid with a text per cell.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "platform/vcl/controls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/sysutils.h"

enum TGridOption {
  goFixedVertLine,
  goFixedHorzLine,
  goVertLine,
  goHorzLine,
  goRangeSelect,
  goDrawFocusSelected,
  goRowSizing,
  goColSizing,
  goRowMoving,
  goColMoving,
  goEditing,
  goTabs,
  goRowSelect,
  goAlwaysShowEditor,
  goThumbTracking
};
using TGridOptions = TSet<TGridOption>;

enum TGridDrawStateItem { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateItem>;

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

/// A cell by column (X) and row (Y); -1 for none.
struct TGridCoord {
  int X = 0;
  int Y = 0;
  friend constexpr bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

/// A block of cells: columns Left to Right and rows Top to Bottom, all inclusive.
using TGridRect = TRect;

/// Draws one cell: the grid, its column and row, the cell's rectangle in client coordinates and state.
using TDrawCellEvent = TEvent<TObject*, int, int, TRect, TGridDrawState>;
/// Asked before a cell is focused; clearing CanSelect keeps the focus where it is.
using TSelectCellEvent = TEvent<TObject*, int, int, bool*>;

/// The grid every grid of the library builds on. Cells are laid out from the fixed columns and rows,
/// which stay in place, then from LeftCol and TopRow on; each cell is followed by its grid line to the
/// right and below. Painting draws the visible cells only, into the DC handed in; a subclass draws a
/// cell's content in DrawCell. Keys move the focused cell (arrows, Home, End, Page Up and Down, Tab with
/// goTabs), Shift extends the selection with goRangeSelect, the mouse focuses the cell it clicks and
/// drags a selection; the window's scroll bars and the wheel scroll.
class TCustomGrid : public TCustomControl {
  VCL_DECLARE_CLASS(TCustomGrid)
 public:
  explicit TCustomGrid(TComponent* AOwner);
  ~TCustomGrid() override;

  int ColCount() const { return m_col_count; }
  /// At least 1, and more than FixedCols; the focus and the selection follow into the new range.
  void SetColCount(int Value);
  int RowCount() const { return m_row_count; }
  void SetRowCount(int Value);
  int FixedCols() const { return m_fixed_cols; }
  /// At least 0 and less than ColCount; raises EInvalidGridOperation otherwise.
  void SetFixedCols(int Value);
  int FixedRows() const { return m_fixed_rows; }
  void SetFixedRows(int Value);
  int DefaultColWidth() const { return m_default_col_width; }
  /// Sets every column to the width.
  void SetDefaultColWidth(int Value);
  int DefaultRowHeight() const { return m_default_row_height; }
  void SetDefaultRowHeight(int Value);
  /// The width of a column; DefaultColWidth for a column out of range.
  int ColWidths(int Index) const;
  void SetColWidths(int Index, int Value);
  int RowHeights(int Index) const;
  void SetRowHeights(int Index, int Value);
  int GridLineWidth() const { return m_grid_line_width; }
  void SetGridLineWidth(int Value);
  TGridOptions Options() const { return m_options; }
  void SetOptions(TGridOptions Value);
  TScrollStyle ScrollBars() const { return m_scroll_bars; }
  void SetScrollBars(TScrollStyle Value);
  TBorderStyle BorderStyle() const { return m_border_style; }
  void SetBorderStyle(TBorderStyle Value);
  TColor FixedColor() const { return m_fixed_color; }
  void SetFixedColor(TColor Value);
  bool DefaultDrawing() const { return m_default_drawing; }
  void SetDefaultDrawing(bool Value);

  /// The focused cell. Setting it asks OnSelectCell, collapses the selection onto the cell and scrolls
  /// it into view; a fixed or out-of-range cell is refused with EInvalidGridOperation.
  int Col() const { return m_current.X; }
  void SetCol(int Value) { focus_cell(Value, m_current.Y, false); }
  int Row() const { return m_current.Y; }
  void SetRow(int Value) { focus_cell(m_current.X, Value, false); }
  TGridRect Selection() const;
  void SetSelection(const TGridRect& Value);
  /// The first scrolling column and row shown; clamped so that the grid never scrolls past its end.
  int LeftCol() const { return m_top_left.X; }
  void SetLeftCol(int Value) { scroll_to(Value, m_top_left.Y); }
  int TopRow() const { return m_top_left.Y; }
  void SetTopRow(int Value) { scroll_to(m_top_left.X, Value); }
  /// Scrolling columns and rows wholly visible from LeftCol and TopRow (at least 1 when any is there).
  int VisibleColCount() const;
  int VisibleRowCount() const;

  /// The cell's rectangle in client coordinates (without its grid lines), empty when it is not shown.
  TRect CellRect(int ACol, int ARow) const;
  /// The cell at a client point; (-1, -1) when the point is on no cell.
  TGridCoord MouseCoord(int X, int Y) const;

  const TSelectCellEvent& OnSelectCell() const { return m_on_select_cell; }
  void SetOnSelectCell(const TSelectCellEvent& Value) { m_on_select_cell = Value; }

  bool ScrollBarState(bool Vertical, int& Range, int& Page, int& Position) const override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  /// Draws a cell's content into Canvas; the grid has filled the cell and draws the focus afterwards.
  virtual void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState);
  /// Whether a cell may take the focus; asks OnSelectCell.
  virtual bool SelectCell(int ACol, int ARow);
  /// Called when a cell's content should be drawn again.
  void InvalidateCell(int ACol, int ARow);
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void ChangeScale(int M, int D) override;

  void WMPaint(TMessage& Message);
  void WMEraseBkgnd(TMessage& Message);
  void WMKeyDown(TMessage& Message);
  void WMLButtonDown(TMessage& Message);
  void WMLButtonUp(TMessage& Message);
  void WMMouseMove(TMessage& Message);
  void WMMouseWheel(TMessage& Message);
  void WMScroll(TMessage& Message);
  friend struct GridAccess;

 private:
  /// The columns (or rows) shown, fixed ones first, with where each starts.
  struct AxisCell {
    int index;
    int start;
    int size;
  };
  std::vector<AxisCell> visible_cells(bool columns) const;
  int extent(bool columns, int size_index) const;
  int fixed_extent(bool columns) const;
  int last_first_scrolling(bool columns) const;
  bool needs_bar(bool columns) const;
  void update_scroll_bars();
  void focus_cell(int ACol, int ARow, bool extend);
  void scroll_to(int ALeftCol, int ATopRow);
  void scroll_into_view(int ACol, int ARow);
  void move_by_key(UINT key);
  void paint_cell(HDC dc, const AxisCell& col, const AxisCell& row, const TGridRect& selection);
  void paint_lines(HDC dc, const std::vector<AxisCell>& cols, const std::vector<AxisCell>& rows);
  void clamp_after_resize();

  int m_col_count = 5;
  int m_row_count = 5;
  int m_fixed_cols = 1;
  int m_fixed_rows = 1;
  int m_default_col_width = 64;
  int m_default_row_height = 24;
  std::vector<int> m_col_widths;
  std::vector<int> m_row_heights;
  int m_grid_line_width = 1;
  TGridOptions m_options{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
  TScrollStyle m_scroll_bars = ssBoth;
  TBorderStyle m_border_style = bsSingle;
  TColor m_fixed_color = clBtnFace;
  bool m_default_drawing = true;
  TGridCoord m_current{1, 1};
  TGridCoord m_anchor{1, 1};
  TGridCoord m_top_left{1, 1};
  DWORD m_scroll_style = 0;
  bool m_selecting = false;
  TSelectCellEvent m_on_select_cell;
};

/// A grid whose cells the program draws in OnDrawCell.
class TDrawGrid : public TCustomGrid {
  VCL_DECLARE_CLASS(TDrawGrid)
 public:
  explicit TDrawGrid(TComponent* AOwner);
  const TDrawCellEvent& OnDrawCell() const { return m_on_draw_cell; }
  void SetOnDrawCell(const TDrawCellEvent& Value) { m_on_draw_cell = Value; }

 protected:
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;

 private:
  TDrawCellEvent m_on_draw_cell;
};

/// A grid with a text in each cell, drawn 2 pixels in from the cell's top-left corner (with
/// DefaultDrawing), then handed to OnDrawCell.
class TStringGrid : public TDrawGrid {
  VCL_DECLARE_CLASS(TStringGrid)
 public:
  explicit TStringGrid(TComponent* AOwner);
  /// The text of a cell; empty for a cell never set or out of range.
  String Cells(int ACol, int ARow) const;
  void SetCells(int ACol, int ARow, const String& Value);

 protected:
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;

 private:
  std::map<std::pair<int, int>, String> m_cells;
};

/// Raised for a grid operation that does not fit the grid's shape.
class EInvalidGridOperation : public Exception {
 public:
  using Exception::Exception;
};
