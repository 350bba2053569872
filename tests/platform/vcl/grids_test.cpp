// The string and draw grids: faces against golden images, the band invariant, the visible cells after
// scrolling, the form printer's way of painting a grid, and the keyboard and mouse on the cells.
#include "platform/vcl/grids.h"

#include <string>

#include "tests/platform/vcl/vcl_test.h"
#include "tests/support/control_face.h"

namespace {

using face_test::FaceHost;
using face_test::Image;
using vcl_test::VclTest;

const std::string kGolden = "tests/platform/vcl/golden/controls/";

String text(const std::string& s) { return String(s.begin(), s.end()); }

// The text of a scrolling cell: its column letter and row number ("C7").
String cell_text(int col, int row) {
  return text(std::string(1, static_cast<char>('A' + col - 1)) + std::to_string(row));
}

// A grid of 6 columns and 12 rows with a fixed row of headings and a fixed column of row numbers; each
// scrolling cell holds its own name, so where a view starts shows in its pixels.
TStringGrid* sample_grid(FaceHost& host, const String& name = u"StringGrid1") {
  auto* grid = host.add<TStringGrid>(8, 8, 250, 110);
  grid->SetName(name);
  grid->SetColCount(6);
  grid->SetRowCount(12);
  grid->SetDefaultColWidth(48);
  grid->SetDefaultRowHeight(18);
  grid->SetColWidths(0, 30);
  for (int c = 1; c < 6; ++c) grid->SetCells(c, 0, text(std::string(1, static_cast<char>('A' + c - 1))));
  for (int r = 1; r < 12; ++r) {
    grid->SetCells(0, r, text(std::to_string(r)));
    for (int c = 1; c < 6; ++c) grid->SetCells(c, r, cell_text(c, r));
  }
  return grid;
}

TEST_F(VclTest, StringGridFaces) {
  struct Case {
    const char* name;
    void (*setup)(TStringGrid*);
  };
  const Case cases[] = {
      {"string_grid", [](TStringGrid*) {}},
      {"string_grid_range_focused",
       [](TStringGrid* g) {
         g->SetSelection(TGridRect(2, 2, 3, 4));
         g->SetFocus();
       }},
      {"string_grid_scrolled",
       [](TStringGrid* g) {
         g->SetTopRow(6);
         g->SetLeftCol(3);
       }},
      {"string_grid_row_select",
       [](TStringGrid* g) {
         g->SetOptions(g->Options() << goRowSelect);
         g->SetRow(3);
         g->SetBorderStyle(bsNone);
       }},
  };
  for (const Case& c : cases) {
    FaceHost host;
    TStringGrid* grid = sample_grid(host);
    c.setup(grid);
    EXPECT_TRUE(face_test::matches_golden(face_test::paint_face(grid), kGolden + c.name + ".png")) << c.name;
    EXPECT_TRUE(face_test::paints_the_same_in_bands(grid)) << c.name;
  }
}

TEST_F(VclTest, DrawGridCellsComeFromOnDrawCell) {
  struct Painter {
    int calls = 0;
    bool fixed_seen = false;
    void draw(TObject* sender, int col, int row, TRect rect, TGridDrawState state) {
      ++calls;
      fixed_seen = fixed_seen || state.Contains(gdFixed);
      auto* grid = static_cast<TDrawGrid*>(sender);
      if (state.Contains(gdFixed)) return;
      grid->Canvas()->Brush()->SetColor(static_cast<TColor>(RGB(40 * col, 20 * row, 200)));
      grid->Canvas()->FillRect(TRect(rect.Left + 2, rect.Top + 2, rect.Right - 2, rect.Bottom - 2));
    }
  } painter;
  FaceHost host;
  auto* grid = host.add<TDrawGrid>(8, 8, 200, 90);
  grid->SetName(u"DrawGrid1");
  grid->SetDefaultColWidth(30);
  grid->SetDefaultRowHeight(20);
  grid->SetOnDrawCell(MakeEvent<&Painter::draw>(&painter));
  const Image face = face_test::paint_face(grid);
  EXPECT_TRUE(painter.fixed_seen);
  EXPECT_EQ(painter.calls, 25) << "each of the 5 x 5 cells once";
  EXPECT_TRUE(face_test::matches_golden(face, kGolden + "draw_grid.png"));
  EXPECT_TRUE(face_test::paints_the_same_in_bands(grid));
}

// WM_PRINT of a scrolled grid shows the cells that are in view, not those from the first row: a grid
// scrolled by (1 column, 5 rows) paints the client area of an unscrolled grid whose cells hold the texts
// shifted by as much.
TEST_F(VclTest, APrintedGridShowsTheCellsScrolledIntoView) {
  FaceHost host;
  TStringGrid* scrolled = sample_grid(host);
  scrolled->SetLeftCol(2);
  scrolled->SetTopRow(6);
  ASSERT_EQ(scrolled->LeftCol(), 2);
  ASSERT_EQ(scrolled->TopRow(), 6);

  TStringGrid* shifted = sample_grid(host, u"StringGrid2");
  shifted->SetScrollBars(ssNone);
  for (int r = 1; r < 12; ++r) {
    shifted->SetCells(0, r, r + 5 < 12 ? text(std::to_string(r + 5)) : String());
    for (int c = 1; c < 6; ++c)
      shifted->SetCells(c, r, c + 1 < 6 && r + 5 < 12 ? cell_text(c + 1, r + 5) : String());
  }
  for (int c = 1; c < 6; ++c)
    shifted->SetCells(c, 0, c + 1 < 6 ? text(std::string(1, static_cast<char>('A' + c))) : String());

  // The focused cell goes along: the first cell in view in both.
  scrolled->SetSelection(TGridRect(2, 6, 2, 6));
  ASSERT_EQ(scrolled->TopRow(), 6);
  ASSERT_EQ(scrolled->LeftCol(), 2);

  // Up to the end of the last column's grid line: the unscrolled grid has one more column after it.
  const int width = scrolled->CellRect(5, 6).Right + 1;
  const int height = scrolled->ClientHeight();
  const Image a = face_test::paint_face(scrolled, PRF_CLIENT).crop(2, 2, width, height);
  const Image b = face_test::paint_face(shifted, PRF_CLIENT).crop(2, 2, width, height);
  EXPECT_TRUE(a == b);
}

// The form printer paints a grid with WM_ERASEBKGND and WM_PAINT into a DC whose origin is the window's
// corner, then its frame and scroll bars with WM_PRINT (PRF_NONCLIENT), while the control is marked as a
// paint copy: the result is the grid as WM_PRINT paints it whole.
TEST_F(VclTest, AGridPaintedAsTheFormPrinterDoesMatchesItsFace) {
  FaceHost host;
  TStringGrid* grid = sample_grid(host);
  grid->SetTopRow(4);
  const Image face = face_test::paint_face(grid);
  face_test::Bitmap24 copy(grid->Width(), grid->Height(), face_test::kUnpainted);
  grid->SetControlState(grid->ControlState() << csPaintCopy);
  for (const auto& [msg, flags] :
       {std::pair<UINT, LPARAM>{WM_ERASEBKGND, 0}, {WM_PAINT, 0}, {WM_PRINT, PRF_NONCLIENT}}) {
    TMessage m{msg, reinterpret_cast<WPARAM>(copy.dc()), flags, 0};
    grid->Dispatch(m);
  }
  grid->SetControlState(grid->ControlState() >> csPaintCopy);
  EXPECT_TRUE(copy.image() == face);
}

TEST_F(VclTest, KeysMoveTheFocusedCellAndScrollItIntoView) {
  FaceHost host;
  TStringGrid* grid = sample_grid(host);
  grid->SetFocus();
  struct Step {
    UINT key;
    bool shift;
    int col, row;
  };
  const Step steps[] = {
      {VK_DOWN, false, 1, 2}, {VK_RIGHT, false, 2, 2}, {VK_UP, false, 2, 1},  {VK_UP, false, 2, 1},
      {VK_LEFT, false, 1, 1}, {VK_LEFT, false, 1, 1},  {VK_END, false, 5, 1}, {VK_HOME, false, 1, 1},
      {VK_DOWN, true, 1, 2},  {VK_RIGHT, true, 2, 2},
  };
  for (const Step& s : steps) {
    if (s.shift) PostMessageW(grid->Handle(), WM_KEYDOWN, VK_SHIFT, 1);
    face_test::key(grid, s.key);
    if (s.shift) PostMessageW(grid->Handle(), WM_KEYUP, VK_SHIFT, static_cast<LPARAM>(0xC0000001u));
    face_test::pump();
    EXPECT_EQ(grid->Col(), s.col) << "after key " << s.key;
    EXPECT_EQ(grid->Row(), s.row) << "after key " << s.key;
  }
  EXPECT_EQ(grid->Selection(), TGridRect(1, 1, 2, 2)) << "Shift extends the selection from where it began";

  // Page Down moves the focus by the rows in view and scrolls by as many; Page Up goes back.
  const int page = grid->VisibleRowCount();
  face_test::key(grid, VK_NEXT);
  EXPECT_EQ(grid->Row(), 2 + page);
  EXPECT_EQ(grid->TopRow(), 1 + page);
  face_test::key(grid, VK_PRIOR);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(grid->TopRow(), 1);

  // Down to the last row: the grid scrolls so that the focused row is wholly in view.
  for (int i = 0; i < 12; ++i) face_test::key(grid, VK_DOWN);
  EXPECT_EQ(grid->Row(), 11);
  const TRect cell = grid->CellRect(grid->Col(), 11);
  ASSERT_FALSE(cell.IsEmpty());
  EXPECT_LE(cell.Bottom, grid->ClientHeight());
  EXPECT_EQ(grid->Selection(), TGridRect(2, 11, 2, 11)) << "a move without Shift collapses the selection";

  // Tab walks the cells only with goTabs, wrapping from the last column to the next row.
  grid->SetOptions(grid->Options() << goTabs);
  grid->SetCol(5);
  grid->SetRow(3);
  face_test::key(grid, VK_TAB);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 4);
}

TEST_F(VclTest, TheMouseFocusesDragsAndScrollsTheGrid) {
  FaceHost host;
  TStringGrid* grid = sample_grid(host);
  struct Refuser {
    void ask(TObject*, int col, int, bool* can) { *can = col != 4; }
  } refuser;
  grid->SetOnSelectCell(MakeEvent<&Refuser::ask>(&refuser));

  const TRect c2r3 = grid->CellRect(2, 3);
  face_test::click(grid, c2r3.Left + 5, c2r3.Top + 5);
  EXPECT_TRUE(grid->Focused());
  EXPECT_EQ(TGridCoord({grid->Col(), grid->Row()}), TGridCoord({2, 3}));

  const TRect c4r3 = grid->CellRect(4, 3);
  face_test::click(grid, c4r3.Left + 5, c4r3.Top + 5);
  EXPECT_EQ(grid->Col(), 2) << "OnSelectCell refused column 4";

  const TRect fixed = grid->CellRect(0, 0);
  face_test::click(grid, fixed.Left + 3, fixed.Top + 3);
  EXPECT_EQ(TGridCoord({grid->Col(), grid->Row()}), TGridCoord({2, 3})) << "fixed cells take no focus";

  const TRect c1r1 = grid->CellRect(1, 1);
  const TRect c3r2 = grid->CellRect(3, 2);
  face_test::drag(grid, TPoint(c1r1.Left + 4, c1r1.Top + 4), TPoint(c3r2.Left + 4, c3r2.Top + 4));
  EXPECT_EQ(grid->Selection(), TGridRect(1, 1, 3, 2));

  face_test::wheel(grid, -2 * WHEEL_DELTA);
  EXPECT_EQ(grid->TopRow(), 3) << "two notches towards the user scroll two rows down";

  // The window's vertical scroll bar lies right of the client area: its lower arrow scrolls a row.
  const TRect client = grid->ClientRect();
  face_test::click(grid, client.Width() + 4, client.Height() - 4);
  EXPECT_EQ(grid->TopRow(), 4);
  PostMessageW(grid->Handle(), WM_VSCROLL, SB_TOP, 0);
  face_test::pump();
  EXPECT_EQ(grid->TopRow(), 1);
  PostMessageW(grid->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
  face_test::pump();
  EXPECT_EQ(grid->TopRow() + grid->VisibleRowCount(), 12) << "scrolled to the end, not past it";
}

TEST_F(VclTest, GridShapeKeepsFocusAndScrollInRange) {
  FaceHost host;
  TStringGrid* grid = sample_grid(host);
  grid->SetCol(5);
  grid->SetRow(11);
  grid->SetTopRow(8);
  grid->SetColCount(3);
  grid->SetRowCount(4);
  EXPECT_EQ(TGridCoord({grid->Col(), grid->Row()}), TGridCoord({2, 3}));
  EXPECT_EQ(grid->TopRow(), 1) << "four rows fit: nothing to scroll";
  EXPECT_EQ(grid->WindowStyle() & (WS_VSCROLL | WS_HSCROLL), 0u) << "and no scroll bars";
  EXPECT_THROW(grid->SetFixedRows(4), EInvalidGridOperation);
  EXPECT_THROW(grid->SetCol(0), EInvalidGridOperation) << "a fixed column cannot take the focus";
  grid->SetRowCount(1);
  EXPECT_EQ(grid->FixedRows(), 0) << "fewer rows than fixed rows leaves at least one scrolling row";
}

}  // namespace
