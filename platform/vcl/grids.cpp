// TCustomGrid, TDrawGrid and TStringGrid: layout of the visible cells, painting, focus and selection,
// keyboard, mouse and scrolling.
#include "platform/vcl/grids.h"

#include <algorithm>

#include "platform/kernel/winbase.h"
#include "platform/vcl/control_paint.h"
#include "platform/vcl/sysutils.h"
#include "platform/vcl/view_paint.h"

// Lays out, paints and scrolls a grid kept as one width per column, one height per row and a
// number of fixed leading columns and rows. Changes of shape end in clamp_after_resize, which
// pulls focus, anchor and scroll position back into range and refreshes the scroll bars. Painting
// and hit testing both build on visible_cells, so the mouse finds a cell where it was drawn. Keys,
// clicks and drags normally reach focus_cell, which asks SelectCell, moves the focus and scrolls
// it into view; the wheel and the scroll bars move only the top-left cell through scroll_to.
// Derived grids supply cell content by overriding DrawCell.
struct GridAccess : TCustomGrid {
  using TCustomGrid::WMEraseBkgnd;
  using TCustomGrid::WMKeyDown;
  using TCustomGrid::WMLButtonDown;
  using TCustomGrid::WMLButtonUp;
  using TCustomGrid::WMMouseMove;
  using TCustomGrid::WMMouseWheel;
  using TCustomGrid::WMPaint;
  using TCustomGrid::WMScroll;
};

namespace {

// A name is tied to its option only by its position here, so the order has to follow the values of
// TGridOption.
constexpr std::string_view kGridOptionNames[] = {
    "goFixedVertLine",     "goFixedHorzLine", "goVertLine",  "goHorzLine",         "goRangeSelect",
    "goDrawFocusSelected", "goRowSizing",     "goColSizing", "goRowMoving",        "goColMoving",
    "goEditing",           "goTabs",          "goRowSelect", "goAlwaysShowEditor", "goThumbTracking"};
constexpr std::string_view kScrollStyleNames[] = {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};
constexpr std::string_view kBorderStyleNames[] = {"bsNone", "bsSingle"};

// Values set through this table pass the same setters as values set in code, with their clamping
// and exceptions. The order of assignment therefore matters: FixedCols 6 throws while ColCount is
// still 5, so the larger ColCount has to be set first.
const TPropInfo kGridProps[] = {
    IntProp<&TCustomGrid::ColCount, &TCustomGrid::SetColCount>("ColCount"),
    IntProp<&TCustomGrid::RowCount, &TCustomGrid::SetRowCount>("RowCount"),
    IntProp<&TCustomGrid::FixedCols, &TCustomGrid::SetFixedCols>("FixedCols"),
    IntProp<&TCustomGrid::FixedRows, &TCustomGrid::SetFixedRows>("FixedRows"),
    IntProp<&TCustomGrid::DefaultColWidth, &TCustomGrid::SetDefaultColWidth>("DefaultColWidth"),
    IntProp<&TCustomGrid::DefaultRowHeight, &TCustomGrid::SetDefaultRowHeight>("DefaultRowHeight"),
    IntProp<&TCustomGrid::GridLineWidth, &TCustomGrid::SetGridLineWidth>("GridLineWidth"),
    SetProp<&TCustomGrid::Options, &TCustomGrid::SetOptions>("Options", kGridOptionNames),
    EnumProp<&TCustomGrid::ScrollBars, &TCustomGrid::SetScrollBars>("ScrollBars", kScrollStyleNames),
    EnumProp<&TCustomGrid::BorderStyle, &TCustomGrid::SetBorderStyle>("BorderStyle", kBorderStyleNames),
    IntProp<&TCustomGrid::FixedColor, &TCustomGrid::SetFixedColor>("FixedColor", &IdentToColor),
    BoolProp<&TCustomGrid::DefaultDrawing, &TCustomGrid::SetDefaultDrawing>("DefaultDrawing"),
    MethodProp<&TCustomGrid::OnSelectCell, &TCustomGrid::SetOnSelectCell>("OnSelectCell"),
};
const TPropInfo kDrawGridProps[] = {
    MethodProp<&TDrawGrid::OnDrawCell, &TDrawGrid::SetOnDrawCell>("OnDrawCell"),
};

// The handlers are named through GridAccess because its public using declarations let their
// addresses be taken here. Both scroll messages share WMScroll, which tells the bars apart by
// Message.Msg.
const TMessageEntry kGridMessages[] = {
    MessageHandler<&GridAccess::WMPaint>(WM_PAINT),
    MessageHandler<&GridAccess::WMEraseBkgnd>(WM_ERASEBKGND),
    MessageHandler<&GridAccess::WMKeyDown>(WM_KEYDOWN),
    MessageHandler<&GridAccess::WMLButtonDown>(WM_LBUTTONDOWN),
    MessageHandler<&GridAccess::WMLButtonUp>(WM_LBUTTONUP),
    MessageHandler<&GridAccess::WMMouseMove>(WM_MOUSEMOVE),
    MessageHandler<&GridAccess::WMMouseWheel>(WM_MOUSEWHEEL),
    MessageHandler<&GridAccess::WMScroll>(WM_HSCROLL),
    MessageHandler<&GridAccess::WMScroll>(WM_VSCROLL),
};

// The casts to SHORT keep the sign of each coordinate. During a captured drag the pointer can be
// left of or above the window: a low word of 0xFFF6 must become -10, not 65526.
TPoint mouse_point(LPARAM l) {
  return TPoint(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(l))),
                static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(l))));
}

// The high bit of GetKeyState says that the key is down; the low bit is only its toggle state and
// is masked out.
bool shift_down() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }
bool control_down() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// Both ends of a TGridRect are inclusive, so a single selected cell has Left equal to Right and
// Top equal to Bottom.
bool contains(const TGridRect& r, int col, int row) {
  return col >= r.Left && col <= r.Right && row >= r.Top && row <= r.Bottom;
}

}  // namespace

VCL_DEFINE_CLASS(TCustomGrid, TCustomControl, VCL_TABLE(Props, kGridProps),
                 VCL_TABLE(Messages, kGridMessages))
VCL_DEFINE_CLASS(TDrawGrid, TCustomGrid, .Construct = &ConstructComponent<TDrawGrid>,
                 VCL_TABLE(Props, kDrawGridProps))
VCL_DEFINE_CLASS(TStringGrid, TDrawGrid, .Construct = &ConstructComponent<TStringGrid>)

// ---------------------------------------------------------------------------------------------
// Shape

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
  SetParentColor(false);
  SetColor(clWindow);
  SetTabStop(true);
  // The size arrays must have one entry per column and row before SetBounds runs below, because
  // SetBounds updates the scroll bars and that reads the widths and heights.
  m_col_widths.assign(static_cast<std::size_t>(m_col_count), m_default_col_width);
  m_row_heights.assign(static_cast<std::size_t>(m_row_count), m_default_row_height);
  SetBounds(0, 0, 320, 120);
}

TCustomGrid::~TCustomGrid() = default;

void TCustomGrid::SetColCount(int Value) {
  // At least one column always remains, and the fixed count gives way to keep one scrolling
  // column: with 3 fixed columns, a new count of 2 leaves 1 fixed. Every clamp to the range from
  // m_fixed_cols to m_col_count - 1 relies on this.
  Value = std::max(Value, 1);
  if (Value <= m_fixed_cols) m_fixed_cols = Value - 1;
  m_col_count = Value;
  // Columns that survive keep their own widths; added ones start at the default width.
  m_col_widths.resize(static_cast<std::size_t>(Value), m_default_col_width);
  clamp_after_resize();
}

void TCustomGrid::SetRowCount(int Value) {
  Value = std::max(Value, 1);
  // Same rule as for columns: the fixed rows shrink so that one scrolling row is left.
  if (Value <= m_fixed_rows) m_fixed_rows = Value - 1;
  m_row_count = Value;
  m_row_heights.resize(static_cast<std::size_t>(Value), m_default_row_height);
  clamp_after_resize();
}

// Zero is allowed. A count that would leave no scrolling column is refused before anything
// changes, unlike SetColCount, which adjusts the fixed count by itself.
void TCustomGrid::SetFixedCols(int Value) {
  if (Value < 0 || Value >= m_col_count)
    throw EInvalidGridOperation(u"Fixed column count must be less than column count");
  m_fixed_cols = Value;
  clamp_after_resize();
}

void TCustomGrid::SetFixedRows(int Value) {
  if (Value < 0 || Value >= m_row_count)
    throw EInvalidGridOperation(u"Fixed row count must be less than row count");
  m_fixed_rows = Value;
  clamp_after_resize();
}

// The focus, the anchor and the scroll position stay in the scrolling cells of the new shape.
void TCustomGrid::clamp_after_resize() {
  // std::clamp needs its lower bound not to exceed the upper one, which holds because the setters
  // keep the fixed counts below the totals. The focus is moved here directly, without asking
  // SelectCell.
  auto clamp = [this](TGridCoord c) {
    return TGridCoord{std::clamp(c.X, m_fixed_cols, m_col_count - 1),
                      std::clamp(c.Y, m_fixed_rows, m_row_count - 1)};
  };
  m_current = clamp(m_current);
  m_anchor = clamp(m_anchor);
  m_top_left = clamp(m_top_left);
  // A scroll position can be a valid cell and still leave blank space after the last one, for
  // example after columns got narrower, so it is also held to the last useful first cell.
  m_top_left.X = std::min(m_top_left.X, last_first_scrolling(true));
  m_top_left.Y = std::min(m_top_left.Y, last_first_scrolling(false));
  update_scroll_bars();
  Invalidate();
}

void TCustomGrid::SetDefaultColWidth(int Value) {
  // A new default replaces every width, including those set one by one with SetColWidths. Negative
  // values become 0, which hides the columns.
  m_default_col_width = std::max(Value, 0);
  std::fill(m_col_widths.begin(), m_col_widths.end(), m_default_col_width);
  clamp_after_resize();
}

void TCustomGrid::SetDefaultRowHeight(int Value) {
  m_default_row_height = std::max(Value, 0);
  std::fill(m_row_heights.begin(), m_row_heights.end(), m_default_row_height);
  clamp_after_resize();
}

// Reading outside the grid yields the default width, while SetColWidths throws for the same index.
int TCustomGrid::ColWidths(int Index) const {
  if (Index < 0 || Index >= m_col_count) return m_default_col_width;
  return m_col_widths[static_cast<std::size_t>(Index)];
}

void TCustomGrid::SetColWidths(int Index, int Value) {
  if (Index < 0 || Index >= m_col_count) throw EInvalidGridOperation(u"Grid index out of range");
  m_col_widths[static_cast<std::size_t>(Index)] = std::max(Value, 0);
  clamp_after_resize();
}

int TCustomGrid::RowHeights(int Index) const {
  if (Index < 0 || Index >= m_row_count) return m_default_row_height;
  return m_row_heights[static_cast<std::size_t>(Index)];
}

void TCustomGrid::SetRowHeights(int Index, int Value) {
  if (Index < 0 || Index >= m_row_count) throw EInvalidGridOperation(u"Grid index out of range");
  m_row_heights[static_cast<std::size_t>(Index)] = std::max(Value, 0);
  clamp_after_resize();
}

void TCustomGrid::SetGridLineWidth(int Value) {
  m_grid_line_width = std::max(Value, 0);
  clamp_after_resize();
}

void TCustomGrid::SetOptions(TGridOptions Value) {
  m_options = Value;
  // With whole rows selected the anchor's column has no meaning. Setting it to the focused column
  // keeps the earlier column span from coming back when goRowSelect is turned off.
  if (m_options.Contains(goRowSelect)) m_anchor.X = m_current.X;
  // The line options decide how much space lies between cells, so a new set of options needs the
  // full layout update and not just a repaint.
  clamp_after_resize();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value) {
  m_scroll_bars = Value;
  update_scroll_bars();
}

void TCustomGrid::SetBorderStyle(TBorderStyle Value) {
  m_border_style = Value == bsNone ? bsNone : bsSingle;
  // The edge takes room from the client area, so the window style is changed before the scroll
  // bars are worked out again.
  UpdateWindowStyle();
  update_scroll_bars();
}

void TCustomGrid::SetFixedColor(TColor Value) {
  m_fixed_color = Value;
  Invalidate();
}

void TCustomGrid::SetDefaultDrawing(bool Value) {
  m_default_drawing = Value;
  Invalidate();
}

void TCustomGrid::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // The new size changes how many cells fit, which can add or remove a bar and move the scroll
  // position.
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  update_scroll_bars();
}

// Defaults and individual sizes are scaled alike, so columns with their own width keep their
// proportion: 64 scaled by 144/96 gives 96. MulDiv rounds each size separately. The closing clamp
// works out the layout again from the scaled sizes, whatever the base call did with the old ones.
void TCustomGrid::ChangeScale(int M, int D) {
  TCustomControl::ChangeScale(M, D);
  m_default_col_width = MulDiv(m_default_col_width, M, D);
  m_default_row_height = MulDiv(m_default_row_height, M, D);
  for (int& w : m_col_widths) w = MulDiv(w, M, D);
  for (int& h : m_row_heights) h = MulDiv(h, M, D);
  clamp_after_resize();
}

void TCustomGrid::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  if (m_border_style == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
  // A window created later starts with the bars already decided by update_scroll_bars.
  Params.Style |= m_scroll_style;
}

// ---------------------------------------------------------------------------------------------
// Layout

std::vector<TCustomGrid::AxisCell> TCustomGrid::visible_cells(bool columns) const {
  const TRect client = ClientRect();
  const int limit = columns ? client.Width() : client.Height();
  const int count = columns ? m_col_count : m_row_count;
  const int fixed = columns ? m_fixed_cols : m_fixed_rows;
  const int first = columns ? m_top_left.X : m_top_left.Y;
  std::vector<AxisCell> cells;
  int at = 0;
  auto take = [&](int i) {
    const int size = columns ? ColWidths(i) : RowHeights(i);
    cells.push_back(AxisCell{i, at, size});
    at += size + extent(columns, i);
  };
  for (int i = 0; i < fixed && at < limit; ++i) take(i);
  for (int i = first; i < count && at < limit; ++i) take(i);
  return cells;
}

// The width of the grid line after a column (or below a row): only where its option draws it.
int TCustomGrid::extent(bool columns, int index) const {
  const bool fixed = index < (columns ? m_fixed_cols : m_fixed_rows);
  const TGridOption option =
      columns ? (fixed ? goFixedVertLine : goVertLine) : (fixed ? goFixedHorzLine : goHorzLine);
  return m_options.Contains(option) ? m_grid_line_width : 0;
}

// Sums all fixed cells with their lines, even where they are wider than the client area, so
// callers that subtract it can get a negative room.
int TCustomGrid::fixed_extent(bool columns) const {
  int total = 0;
  const int fixed = columns ? m_fixed_cols : m_fixed_rows;
  for (int i = 0; i < fixed; ++i) total += (columns ? ColWidths(i) : RowHeights(i)) + extent(columns, i);
  return total;
}

// The largest first scrolling column (row) that still fills the client area up to the last one.
int TCustomGrid::last_first_scrolling(bool columns) const {
  const TRect client = ClientRect();
  const int room = (columns ? client.Width() : client.Height()) - fixed_extent(columns);
  const int count = columns ? m_col_count : m_row_count;
  const int fixed = columns ? m_fixed_cols : m_fixed_rows;
  int used = 0;
  int first = count - 1;
  for (int i = count - 1; i >= fixed; --i) {
    used += (columns ? ColWidths(i) : RowHeights(i)) + extent(columns, i);
    if (used > room) break;
    first = i;
  }
  return std::max(first, fixed);
}

// Counts only scrolling columns that fit completely, line included; visible_cells also returns a
// partly visible one. With 65 pixels per column, one of them fixed, and a width of 320, three fit,
// as a fourth would end at 325.
int TCustomGrid::VisibleColCount() const {
  const int limit = ClientRect().Width();
  int at = fixed_extent(true);
  int n = 0;
  for (int i = m_top_left.X; i < m_col_count; ++i) {
    at += ColWidths(i) + extent(true, i);
    if (at > limit) break;
    ++n;
  }
  // At least 1 is reported even if the first column is wider than the room, so that a page step
  // still moves.
  return std::max(n, m_top_left.X < m_col_count ? 1 : 0);
}

int TCustomGrid::VisibleRowCount() const {
  const int limit = ClientRect().Height();
  int at = fixed_extent(false);
  int n = 0;
  for (int i = m_top_left.Y; i < m_row_count; ++i) {
    at += RowHeights(i) + extent(false, i);
    if (at > limit) break;
    ++n;
  }
  return std::max(n, m_top_left.Y < m_row_count ? 1 : 0);
}

// Gives the cell without its grid lines and not clipped to the client area, so a partly visible
// cell has its full size. A cell scrolled out of sight yields an empty rectangle; -1 marks it
// because real starts are never negative.
TRect TCustomGrid::CellRect(int ACol, int ARow) const {
  int x = -1;
  int y = -1;
  for (const AxisCell& c : visible_cells(true)) {
    if (c.index == ACol) x = c.start;
  }
  for (const AxisCell& r : visible_cells(false)) {
    if (r.index == ARow) y = r.start;
  }
  if (x < 0 || y < 0) return TRect();
  return TRect(x, y, x + ColWidths(ACol), y + RowHeights(ARow));
}

// A column starting at 65 with width 64 and a 1 pixel line answers for 65 to 129. Points beyond
// the cells on either axis give {-1, -1}, which callers reject with the same test as fixed cells,
// since -1 is below any fixed count.
TGridCoord TCustomGrid::MouseCoord(int X, int Y) const {
  // A point on a cell's grid line belongs to that cell.
  auto find = [this](bool columns, int p) {
    for (const AxisCell& c : visible_cells(columns)) {
      if (p >= c.start && p < c.start + c.size + extent(columns, c.index)) return c.index;
    }
    return -1;
  };
  const int col = find(true, X);
  const int row = find(false, Y);
  if (col < 0 || row < 0) return TGridCoord{-1, -1};
  return TGridCoord{col, row};
}

// ---------------------------------------------------------------------------------------------
// Scroll bars: a bar shows when the ScrollBars style allows it and the scrolling cells do not fit.

bool TCustomGrid::needs_bar(bool columns) const {
  const bool allowed = columns ? (m_scroll_bars == ssHorizontal || m_scroll_bars == ssBoth)
                               : (m_scroll_bars == ssVertical || m_scroll_bars == ssBoth);
  if (!allowed) return false;
  // A bar is needed exactly when the grid can scroll, that is when the last useful first cell lies
  // beyond the first scrolling one.
  return last_first_scrolling(columns) > (columns ? m_fixed_cols : m_fixed_rows);
}

void TCustomGrid::update_scroll_bars() {
  // Each bar takes room from the other's direction, so the answer is found with no bars first, then
  // again with the bars the first answer gave, until it settles (at most twice more).
  for (int round = 0; round < 3; ++round) {
    DWORD style = 0;
    if (needs_bar(true)) style |= WS_HSCROLL;
    if (needs_bar(false)) style |= WS_VSCROLL;
    if (style == m_scroll_style) break;
    m_scroll_style = style;
  }
  // The bars just settled and a changed client size move the last useful first cell, so the scroll
  // position is pulled back once more before the window style is brought up to date.
  m_top_left.X = std::clamp(m_top_left.X, m_fixed_cols, std::max(last_first_scrolling(true), m_fixed_cols));
  m_top_left.Y = std::clamp(m_top_left.Y, m_fixed_rows, std::max(last_first_scrolling(false), m_fixed_rows));
  UpdateWindowStyle();
}

// Describes a bar in scrolling cells, not pixels, with position 0 at the first scrolling cell.
// With 20 rows, 1 fixed, 5 visible and row 3 at the top, the range is 19, the page 5 and the
// position 2. The three outputs stay untouched when the bar is not shown.
bool TCustomGrid::ScrollBarState(bool Vertical, int& Range, int& Page, int& Position) const {
  if ((m_scroll_style & (Vertical ? WS_VSCROLL : WS_HSCROLL)) == 0) return false;
  const int fixed = Vertical ? m_fixed_rows : m_fixed_cols;
  Range = (Vertical ? m_row_count : m_col_count) - fixed;
  Page = Vertical ? VisibleRowCount() : VisibleColCount();
  Position = std::min((Vertical ? m_top_left.Y : m_top_left.X) - fixed, std::max(Range - Page, 0));
  return true;
}

// Accepts any target and clamps it, so callers can pass the top row minus a page without checking.
// An unchanged position causes no repaint.
void TCustomGrid::scroll_to(int ALeftCol, int ATopRow) {
  const TGridCoord next{std::clamp(ALeftCol, m_fixed_cols, last_first_scrolling(true)),
                        std::clamp(ATopRow, m_fixed_rows, last_first_scrolling(false))};
  if (next == m_top_left) return;
  m_top_left = next;
  Invalidate();
}

void TCustomGrid::scroll_into_view(int ACol, int ARow) {
  // A cell before the scroll position becomes the first one shown. For a cell after it, the loops
  // below advance one at a time: with 65 pixel columns, one fixed, and a width of 320, bringing
  // column 5 into view from 1 stops at 3, where it ends at 260. They also stop at the wanted cell
  // itself, which may be larger than the room.
  TGridCoord top = m_top_left;
  if (ACol < top.X) top.X = ACol;
  if (ARow < top.Y) top.Y = ARow;
  // Move the first scrolling cell on until the wanted one ends inside the client area.
  const TRect client = ClientRect();
  auto fits = [&](bool columns, int first, int wanted) {
    int at = fixed_extent(columns);
    for (int i = first; i <= wanted; ++i) at += (columns ? ColWidths(i) : RowHeights(i)) + extent(columns, i);
    return at <= (columns ? client.Width() : client.Height());
  };
  while (top.X < ACol && !fits(true, top.X, ACol)) ++top.X;
  while (top.Y < ARow && !fits(false, top.Y, ARow)) ++top.Y;
  scroll_to(top.X, top.Y);
}

// ---------------------------------------------------------------------------------------------
// Focus and selection

TGridRect TCustomGrid::Selection() const {
  // Row selection spans all scrolling columns, whatever columns the anchor and the focus are in.
  // Otherwise the minimum and maximum put the corners in order, as the focus may lie on either
  // side of the anchor.
  if (m_options.Contains(goRowSelect)) {
    return TGridRect(m_fixed_cols, std::min(m_anchor.Y, m_current.Y), m_col_count - 1,
                     std::max(m_anchor.Y, m_current.Y));
  }
  return TGridRect(std::min(m_anchor.X, m_current.X), std::min(m_anchor.Y, m_current.Y),
                   std::max(m_anchor.X, m_current.X), std::max(m_anchor.Y, m_current.Y));
}

// The top-left corner becomes the anchor and the bottom-right one the focus, so extending later
// moves the latter. Both corners must be scrolling cells. SelectCell is not asked here.
void TCustomGrid::SetSelection(const TGridRect& Value) {
  auto valid = [this](int c, int r) {
    return c >= m_fixed_cols && c < m_col_count && r >= m_fixed_rows && r < m_row_count;
  };
  if (!valid(Value.Left, Value.Top) || !valid(Value.Right, Value.Bottom))
    throw EInvalidGridOperation(u"Grid index out of range");
  m_anchor = TGridCoord{Value.Left, Value.Top};
  m_current = TGridCoord{Value.Right, Value.Bottom};
  scroll_into_view(m_current.X, m_current.Y);
  Invalidate();
}

bool TCustomGrid::SelectCell(int ACol, int ARow) {
  // Starts true, so a cell can be selected unless the handler clears the flag.
  bool can = true;
  m_on_select_cell(this, ACol, ARow, &can);
  return can;
}

// Callers must pass a scrolling cell; anything else throws. A refusal by SelectCell leaves focus,
// anchor and scroll position as they were.
void TCustomGrid::focus_cell(int ACol, int ARow, bool extend) {
  if (ACol < m_fixed_cols || ACol >= m_col_count || ARow < m_fixed_rows || ARow >= m_row_count)
    throw EInvalidGridOperation(u"Grid index out of range");
  // The current cell is not asked about again, but the code goes on, so a plain click on it still
  // collapses a range to that one cell.
  if (TGridCoord{ACol, ARow} != m_current && !SelectCell(ACol, ARow)) return;
  m_current = TGridCoord{ACol, ARow};
  // Keeping the anchor is what extends a selection; without goRangeSelect, anchor and focus always
  // move together.
  if (!extend || !m_options.Contains(goRangeSelect)) m_anchor = m_current;
  scroll_into_view(ACol, ARow);
  Invalidate();
}

// The coordinates are ignored and the whole grid is repainted.
void TCustomGrid::InvalidateCell(int, int) { Invalidate(); }

// ---------------------------------------------------------------------------------------------
// Painting

// The form printer hands WM_ERASEBKGND and WM_PAINT a DC whose origin is the window's top-left corner
// while it paints a copy (csPaintCopy), and draws the frame and the scroll bars with WM_PRINT after them;
// the client area goes inside the frame there, so that the copy is the grid as the screen shows it.
namespace {
// Restoring to the saved level undoes whatever entering the client area and painting changed in
// the caller's DC, which the caller goes on using.
template <typename F>
void in_client_of_copy(TCustomGrid& grid, HDC dc, F&& paint) {
  const int saved = SaveDC(dc);
  if (grid.ControlState().Contains(csPaintCopy)) grid.EnterClientArea(dc);
  paint();
  RestoreDC(dc, saved);
}
}  // namespace

void TCustomGrid::WMPaint(TMessage& Message) {
  // Without a DC in WParam this is an ordinary repaint and needs no shift of origin.
  if (Message.WParam == 0) {
    TCustomControl::WMPaint(Message);
    return;
  }
  in_client_of_copy(*this, reinterpret_cast<HDC>(Message.WParam), [&] { TCustomControl::WMPaint(Message); });
}

void TCustomGrid::WMEraseBkgnd(TMessage& Message) {
  in_client_of_copy(*this, reinterpret_cast<HDC>(Message.WParam),
                    [&] { TCustomControl::WMEraseBkgnd(Message); });
}

void TCustomGrid::Paint() {
  HDC dc = Canvas()->Handle();
  // Cell texts start at a cell's top-left corner, whatever alignment the DC was handed with.
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  const std::vector<AxisCell> cols = visible_cells(true);
  const std::vector<AxisCell> rows = visible_cells(false);
  const TGridRect selection = Selection();
  for (const AxisCell& row : rows) {
    for (const AxisCell& col : cols) paint_cell(dc, col, row, selection);
  }
  paint_lines(dc, cols, rows);
  // What lies right of the last column and below the last row is the grid's own colour.
  const TRect client = ClientRect();
  // The line after the last cell belongs to the painted area. With cells ending at 325 by 125 in a
  // client area of 400 by 200, the right strip covers x 325 to 400 at full height and the lower
  // one x 0 to 325 from y 125, so the two do not overlap.
  const int right = cols.empty() ? 0 : cols.back().start + cols.back().size + extent(true, cols.back().index);
  const int bottom =
      rows.empty() ? 0 : rows.back().start + rows.back().size + extent(false, rows.back().index);
  if (right < client.Width()) vcl::fill(dc, RECT{right, 0, client.Width(), client.Height()}, Color());
  if (bottom < client.Height())
    vcl::fill(dc, RECT{0, bottom, std::min(right, client.Width()), client.Height()}, Color());
}

void TCustomGrid::paint_cell(HDC dc, const AxisCell& col, const AxisCell& row, const TGridRect& selection) {
  const TRect r(col.start, row.start, col.start + col.size, row.start + row.size);
  // Cells of zero width or height are skipped; their grid lines are still drawn by paint_lines.
  if (r.IsEmpty()) return;
  TGridDrawState state;
  const bool fixed = col.index < m_fixed_cols || row.index < m_fixed_rows;
  const bool focused_cell = TGridCoord{col.index, row.index} == m_current;
  if (fixed) state.Include(gdFixed);
  if (!fixed && focused_cell && Focused()) state.Include(gdFocused);
  // The focused cell of a focused grid shows its focus rectangle instead of the highlight, unless the
  // options ask for both, so that its text stays readable on the window colour.
  const bool highlight_focus = m_options.Contains(goDrawFocusSelected) || m_options.Contains(goRowSelect);
  if (!fixed && contains(selection, col.index, row.index) && !(focused_cell && Focused() && !highlight_focus))
    state.Include(gdSelected);

  TCanvas* canvas = Canvas();
  // The canvas is shared by all cells, so the font is set afresh to drop the highlight colour a
  // previous cell may have left.
  canvas->Font()->Assign(Font());
  if (fixed) {
    canvas->Brush()->SetColor(m_fixed_color);
  } else if (state.Contains(gdSelected)) {
    canvas->Brush()->SetColor(clHighlight);
    canvas->Font()->SetColor(clHighlightText);
  } else {
    canvas->Brush()->SetColor(Color());
  }
  // Fixed cells get their background even when DefaultDrawing is off; for other cells the handler
  // then has to paint it.
  if (m_default_drawing || fixed) canvas->FillRect(r);
  // DrawCell can run an event handler, so its drawing is clipped to the cell. The clip is lifted
  // before the edge and the focus rectangle, which go on top of the content.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  DrawCell(col.index, row.index, r, state);
  RestoreDC(dc, saved);
  if (fixed && m_default_drawing) {
    RECT edge = r;
    DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
  }
  if (state.Contains(gdFocused) && !m_options.Contains(goRowSelect)) {
    const RECT focus = r;
    DrawFocusRect(dc, &focus);
  }
}

// Each cell owns the line to its right (down to the end of the line below it) and the line below it;
// lines next to fixed cells are dark, the others the face colour.
void TCustomGrid::paint_lines(HDC dc, const std::vector<AxisCell>& cols, const std::vector<AxisCell>& rows) {
  for (const AxisCell& row : rows) {
    const int row_line = extent(false, row.index);
    for (const AxisCell& col : cols) {
      const int col_line = extent(true, col.index);
      const bool fixed = col.index < m_fixed_cols || row.index < m_fixed_rows;
      const TColor colour = fixed ? clWindowFrame : clBtnFace;
      const int right = col.start + col.size;
      const int bottom = row.start + row.size;
      // The vertical piece takes the corner where both lines meet. A 64 by 24 cell at 65, 25 with
      // 1 pixel lines gets x 129 to 130, y 25 to 50 here, and x 65 to 129, y 49 to 50 below.
      if (col_line > 0) vcl::fill(dc, RECT{right, row.start, right + col_line, bottom + row_line}, colour);
      if (row_line > 0) vcl::fill(dc, RECT{col.start, bottom, right, bottom + row_line}, colour);
    }
  }
}

void TCustomGrid::DrawCell(int, int, const TRect&, TGridDrawState) {}

// ---------------------------------------------------------------------------------------------
// Keyboard, mouse and scroll bars

void TCustomGrid::move_by_key(UINT key) {
  TGridCoord to = m_current;
  const int page = VisibleRowCount();
  switch (key) {
    case VK_UP:
      --to.Y;
      break;
    case VK_DOWN:
      ++to.Y;
      break;
    case VK_LEFT:
      --to.X;
      break;
    case VK_RIGHT:
      ++to.X;
      break;
    case VK_PRIOR:
      // The view and the focus move by the same page, so away from the ends the focused row keeps
      // its place on the screen: with a page of 5, top row 6 and focus 8 become 1 and 3. The page
      // is read before scrolling, as rows of other heights could change it.
      to.Y -= page;
      scroll_to(m_top_left.X, m_top_left.Y - page);
      break;
    case VK_NEXT:
      to.Y += page;
      scroll_to(m_top_left.X, m_top_left.Y + page);
      break;
    case VK_HOME:
      (control_down() ? to.Y : to.X) = control_down() ? m_fixed_rows : m_fixed_cols;
      break;
    case VK_END:
      (control_down() ? to.Y : to.X) = control_down() ? m_row_count - 1 : m_col_count - 1;
      break;
    default:
      return;
  }
  if (m_options.Contains(goRowSelect) && (key == VK_LEFT || key == VK_RIGHT)) {
    // A whole row is selected: left and right scroll instead of moving the focus.
    scroll_to(m_top_left.X + (key == VK_LEFT ? -1 : 1), m_top_left.Y);
    return;
  }
  // A step past the edge comes back to the nearest scrolling cell, which satisfies the range check
  // of focus_cell.
  to.X = std::clamp(to.X, m_fixed_cols, m_col_count - 1);
  to.Y = std::clamp(to.Y, m_fixed_rows, m_row_count - 1);
  focus_cell(to.X, to.Y, shift_down());
}

void TCustomGrid::WMKeyDown(TMessage& Message) {
  const auto key = static_cast<UINT>(Message.WParam);
  if (key == VK_TAB && m_options.Contains(goTabs)) {
    // Tab walks the cells row by row and wraps at the ends.
    const bool back = shift_down();
    TGridCoord to = m_current;
    to.X += back ? -1 : 1;
    // In a 5 by 5 grid with one fixed column and row, Tab from column 4 of row 1 goes to column 1
    // of row 2, and Shift+Tab from column 1 of row 1 goes to column 4 of row 4.
    if (to.X >= m_col_count) to = TGridCoord{m_fixed_cols, to.Y + 1 >= m_row_count ? m_fixed_rows : to.Y + 1};
    if (to.X < m_fixed_cols)
      to = TGridCoord{m_col_count - 1, to.Y - 1 < m_fixed_rows ? m_row_count - 1 : to.Y - 1};
    // Shift already means backwards here, so it must not extend the selection as well.
    focus_cell(to.X, to.Y, false);
    return;
  }
  // These keys are listed again in move_by_key, which ignores others; a new navigation key has to
  // be added in both places.
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
      move_by_key(key);
      return;
    default:
      TCustomControl::WMKeyDown(Message);
  }
}

void TCustomGrid::WMLButtonDown(TMessage& Message) {
  if (!Enabled()) return;
  if (HandleAllocated() && !Focused()) SetFocus();
  const TPoint p = mouse_point(Message.LParam);
  const TRect client = ClientRect();
  // A press beyond the client area lands on a scroll bar (the window's non-client part).
  if (p.X >= client.Width() || p.Y >= client.Height()) {
    const bool vertical = p.X >= client.Width() && p.Y < client.Height();
    if ((m_scroll_style & (vertical ? WS_VSCROLL : WS_HSCROLL)) == 0) return;
    int range = 0;
    int page = 0;
    int position = 0;
    ScrollBarState(vertical, range, page, position);
    const int length = vertical ? client.Height() : client.Width();
    // The press is turned into a scroll code from its place along the bar relative to the middle
    // of the thumb, then handled as if the bar itself had sent the message.
    const WORD code = vcl::scroll_request_at(vertical ? p.Y : p.X, length,
                                             vcl::scroll_thumb_middle(length, range, page, position));
    TMessage scroll{vertical ? WM_VSCROLL : WM_HSCROLL, code, 0, 0};
    WMScroll(scroll);
    return;
  }
  const TGridCoord cell = MouseCoord(p.X, p.Y);
  // This drops fixed cells and also the -1 that MouseCoord gives for a point outside the cells.
  if (cell.X < m_fixed_cols || cell.Y < m_fixed_rows) return;
  focus_cell(cell.X, cell.Y, (Message.WParam & MK_SHIFT) != 0);
  m_selecting = m_options.Contains(goRangeSelect);
  // Capture keeps the moves and the release coming when the pointer leaves the window, so that
  // m_selecting is cleared again.
  if (m_selecting && HandleAllocated()) SetCapture(Handle());
}

void TCustomGrid::WMMouseMove(TMessage& Message) {
  if (!m_selecting) {
    TCustomControl::WMMouseMove(Message);
    return;
  }
  const TPoint p = mouse_point(Message.LParam);
  const TGridCoord cell = MouseCoord(p.X, p.Y);
  // Only entering another scrolling cell extends the range. Staying in the same cell causes no
  // repaint, and outside the cells the last range stays.
  if (cell.X >= m_fixed_cols && cell.Y >= m_fixed_rows && cell != m_current) focus_cell(cell.X, cell.Y, true);
}

void TCustomGrid::WMLButtonUp(TMessage& Message) {
  // Capture is released only if this grid still holds it, as another window may have taken it
  // meanwhile.
  if (m_selecting && HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
  m_selecting = false;
  TControl::WMLButtonUp(Message);
}

void TCustomGrid::WMMouseWheel(TMessage& Message) {
  const auto delta = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(Message.WParam)));
  // A positive delta means the wheel was turned away from the user and scrolls up: 240 with row 10
  // at the top is two steps and gives row 8.
  scroll_to(m_top_left.X, m_top_left.Y - delta / WHEEL_DELTA);
}

void TCustomGrid::WMScroll(TMessage& Message) {
  const bool vertical = Message.Msg == WM_VSCROLL;
  const int fixed = vertical ? m_fixed_rows : m_fixed_cols;
  const int first = vertical ? m_top_left.Y : m_top_left.X;
  const int page = vertical ? VisibleRowCount() : VisibleColCount();
  int to = first;
  switch (LOWORD(static_cast<DWORD_PTR>(Message.WParam))) {
    case SB_LINEUP:
      to = first - 1;
      break;
    case SB_LINEDOWN:
      to = first + 1;
      break;
    case SB_PAGEUP:
      to = first - page;
      break;
    case SB_PAGEDOWN:
      to = first + page;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // The thumb position counts from the first scrolling cell, as reported by ScrollBarState, so
      // the fixed cells are added back: position 2 with 1 fixed row means row 3.
      to = fixed + HIWORD(static_cast<DWORD_PTR>(Message.WParam));
      break;
    case SB_TOP:
      to = fixed;
      break;
    case SB_BOTTOM:
      // This is one past the last cell on purpose harmless, because scroll_to limits it to the
      // last useful first cell.
      to = vertical ? m_row_count : m_col_count;
      break;
    default:
      return;
  }
  if (vertical) {
    scroll_to(m_top_left.X, to);
  } else {
    scroll_to(to, m_top_left.Y);
  }
  Message.Result = 0;
}

// ---------------------------------------------------------------------------------------------
// TDrawGrid and TStringGrid

TDrawGrid::TDrawGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}

// The event is raised whether DefaultDrawing is on or off, and for fixed cells too; AState tells
// the handler which kind of cell it has.
void TDrawGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  m_on_draw_cell(this, ACol, ARow, ARect, AState);
}

TStringGrid::TStringGrid(TComponent* AOwner) : TDrawGrid(AOwner) {}

// Only cells with text are stored, so a missing entry reads as an empty string.
String TStringGrid::Cells(int ACol, int ARow) const {
  auto it = m_cells.find({ACol, ARow});
  return it == m_cells.end() ? String() : it->second;
}

void TStringGrid::SetCells(int ACol, int ARow, const String& Value) {
  // Only negative indices are refused. Text set beyond the current counts is kept and appears once
  // the grid grows; likewise, shrinking the grid does not discard text.
  if (ACol < 0 || ARow < 0) throw EInvalidGridOperation(u"Grid index out of range");
  if (Value.empty()) {
    m_cells.erase({ACol, ARow});
  } else {
    m_cells[{ACol, ARow}] = Value;
  }
  InvalidateCell(ACol, ARow);
}

void TStringGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  // The text is drawn 2 pixels in from the corner, before the inherited call raises the event, so
  // a handler paints over it. With DefaultDrawing off the handler alone draws the content.
  if (DefaultDrawing()) Canvas()->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Cells(ACol, ARow));
  TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}
