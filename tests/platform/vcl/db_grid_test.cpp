// The DB grid: faces against golden images (titles, indicator, scrolled, editing and inserting), the band
// invariant, printing through the form printer, the grid and the cursor following each other, and the
// grid read from a description over the gallery's database.
#include "platform/vcl/db_grid.h"

#include <string>

#include "tests/platform/vcl/db_fixture.h"
#include "tests/platform/vcl/vcl_test.h"

namespace {

using db_test::find;
using db_test::Parts;
using db_test::PartsForm;
using vcl_test::VclTest;

// Puts a grid of fixed size over the twelve fixture parts, acts on either the grid or the dataset,
// and checks the other side or the painted pixels. With titles and indicator shown, grid row 0 and
// column 0 are taken, so row n is record n and column n shows `Fields(n - 1)`. The later tests
// build grid, source and dataset from description text instead, where objects may refer to ones
// declared further down.
TDBGrid* parts_grid(PartsForm& form) { return form.add<TDBGrid>(8, 8, 260, 110); }

TEST_F(VclTest, DBGridFaces) {
  struct Case {
    const char* name;
    void (*setup)(TDBGrid*, TMemoryDataSet*);
  };
  // Each setup runs on a new grid over an open dataset standing at record 1.
  const Case cases[] = {
      {"db_grid", [](TDBGrid*, TMemoryDataSet*) {}},
      {"db_grid_scrolled_focused",
       [](TDBGrid* g, TMemoryDataSet* d) {
         d->SetRecNo(9);
         g->SetFocus();
       }},
      {"db_grid_editing",
       [](TDBGrid*, TMemoryDataSet* d) {
         // The change is left unposted, so the face has to show the text in the edit buffer and
         // not the stored one.
         d->SetRecNo(2);
         d->Edit();
         d->FieldByName(u"Description")->SetAsString(u"Changed");
       }},
      {"db_grid_inserting",
       [](TDBGrid*, TMemoryDataSet* d) {
         // Opens an empty row ahead of record 2 and leaves it unposted.
         d->SetRecNo(2);
         d->Insert();
       }},
      {"db_grid_row_select_no_indicator",
       [](TDBGrid* g, TMemoryDataSet* d) {
         // Replaces the whole option set, so the indicator and the row lines go because they are
         // not listed.
         g->SetOptions(TDBGridOptions{dgTitles, dgColLines, dgRowSelect});
         d->SetRecNo(3);
       }},
  };
  for (const Case& c : cases) {
    // A new form for each case keeps focus, cursor and edit state from reaching the next image.
    PartsForm form;
    TDBGrid* grid = parts_grid(form);
    c.setup(grid, form.parts.data);
    db_test::expect_face(grid, c.name);
  }
}

TEST_F(VclTest, DBGridColumnsFollowTheFields) {
  PartsForm form;
  Parts& parts = form.parts;
  TDBGrid* grid = parts_grid(form);
  // The parts have six fields, but InStock and Notes are hidden. That gives 1 + 4 columns and,
  // with twelve records, 1 + 12 rows.
  ASSERT_EQ(grid->FieldCount(), 4);
  EXPECT_EQ(grid->ColCount(), 5) << "the indicator and a column per field";
  EXPECT_EQ(grid->RowCount(), 13) << "the titles and a row per record";
  EXPECT_GT(grid->ColWidths(2), grid->ColWidths(1)) << "a 20-character text is wider than a number";
  // Hiding a field takes effect while the dataset is open. PartNo, Description and ListPrice
  // remain, so ListPrice moves up to index 2.
  parts.data->FieldByName(u"OnHand")->SetVisible(false);
  EXPECT_EQ(grid->FieldCount(), 3);
  EXPECT_EQ(grid->Fields(2)->FieldName(), u"ListPrice");
  parts.data->Close();
  EXPECT_EQ(grid->FieldCount(), 0);
  EXPECT_EQ(grid->RowCount(), 2) << "a closed dataset leaves one empty row";
  parts.data->Open();
  // An open dataset without records gives the same two rows as a closed one: the titles and one
  // empty row.
  parts.data->EmptyDataSet();
  EXPECT_EQ(grid->RowCount(), 2);
  // The dataset is still open here, so the fields go because the source is gone.
  grid->SetDataSource(nullptr);
  EXPECT_EQ(grid->FieldCount(), 0);
}

TEST_F(VclTest, DBGridAndCursorFollowEachOther) {
  PartsForm form;
  Parts& parts = form.parts;
  TDBGrid* grid = parts_grid(form);
  grid->SetFocus();
  parts.data->SetRecNo(5);
  EXPECT_EQ(grid->Row(), 5) << "the grid scrolls to the cursor";
  face_test::key(grid, VK_DOWN);
  face_test::pump();
  EXPECT_EQ(parts.data->RecNo(), 6) << "a key moves the cursor";
  // From record 6, five presses reach record 1 and the other three must change nothing.
  for (int i = 0; i < 8; ++i) face_test::key(grid, VK_UP);
  face_test::pump();
  EXPECT_EQ(parts.data->RecNo(), 1) << "and stops at the first record";
  // Column 2, row 3 is the Description of record 3. The rectangle is taken after the key moves
  // because it depends on how far the grid has scrolled.
  const TRect third = grid->CellRect(2, 3);
  face_test::click(grid, third.Left + 3, third.Top + 3);
  EXPECT_EQ(parts.data->RecNo(), 3) << "a click moves the cursor";
  EXPECT_EQ(grid->SelectedField()->FieldName(), u"Description");

  face_test::key(grid, VK_INSERT);
  face_test::pump();
  EXPECT_EQ(parts.data->State(), dsInsert);
  // Twelve records, the titles and the unposted row.
  EXPECT_EQ(grid->RowCount(), 14) << "the new record has its row";
  face_test::key(grid, VK_ESCAPE);
  face_test::pump();
  EXPECT_EQ(parts.data->State(), dsBrowse);
  // Escape cancelled the insert, so no record was added.
  EXPECT_EQ(parts.data->RecordCount(), 12);
}

// The form printer's grid strategy paints the grid as its face.
TEST_F(VclTest, DBGridPrintsThroughTheFormPrinterAsItsFace) {
  PartsForm form;
  Parts& parts = form.parts;
  TDBGrid* grid = parts_grid(form);
  // Moves away from the first record, so the print has to reproduce the cursor's row and any
  // scrolling too.
  parts.data->SetRecNo(8);
  const face_test::Image face = face_test::paint_face(grid);
  EXPECT_TRUE(db_test::printed_by_form_printer(grid) == face);
}

TEST_F(VclTest, DBGridShowsTheGalleryDatabaseFromADescription) {
  const std::string text = R"(
object GridForm: TForm
  ClientWidth = 420
  ClientHeight = 160
  object Grid: TDBGrid
    Left = 4
    Top = 4
    Width = 412
    Height = 150
    DataSource = CustomersSource
    Options = [dgTitles, dgIndicator, dgColLines, dgRowLines, dgTabs]
  end
  object CustomersSource: TDataSource
    DataSet = Customers
  end
  object Customers: TSQLQuery
    Connection = GalleryDb
    SQL.Strings = ('SELECT CustNo, Company, Country FROM customers ORDER BY Company')
    Active = True
  end
  object GalleryDb: TSQLConnection
    DatabaseName = ')" + std::string(PRN_GALLERY_DB) +
                           R"('
  end
end
)";
  const db_test::FormPtr form = db_test::read_form(text);
  auto* grid = find<TDBGrid>(form, u"Grid");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->FieldCount(), 3);
  // The titles and twelve customers.
  EXPECT_EQ(grid->RowCount(), 13);
  EXPECT_TRUE(
      face_test::matches_golden(face_test::paint_face(grid), db_test::kGolden + "db_grid_gallery.png"));
}

TEST_F(VclTest, DBGridColumnsOfADescriptionChooseAndOrderTheFields) {
  // Four columns: Title, one naming a field the table lacks, Code, and a hidden second Title.
  // Their order differs from the table's, where Code comes first, so the checks can tell which
  // order the grid follows.
  const std::string text = R"(
object GridForm: TForm
  object Grid: TDBGrid
    Width = 300
    Height = 100
    DataSource = Source
    Columns = <
      item
        Expanded = False
        FieldName = 'Title'
        Title.Caption = 'Part'
        Width = 90
      end
      item
        FieldName = 'Gone'
      end
      item
        FieldName = 'Code'
      end
      item
        FieldName = 'Title'
        Visible = False
      end>
  end
  object Source: TDataSource
    DataSet = Table
  end
  object Table: TMemoryDataSet
    Active = True
    object TableCode: TIntegerField
      FieldName = 'Code'
    end
    object TableTitle: TStringField
      FieldName = 'Title'
    end
  end
end
)";
  const db_test::FormPtr form = db_test::read_form(text);
  auto* grid = find<TDBGrid>(form, u"Grid");
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->FieldCount(), 3) << "the hidden column is left out";
  EXPECT_EQ(grid->Fields(0)->FieldName(), u"Title");
  EXPECT_EQ(grid->Fields(1), nullptr) << "a column whose field the dataset lacks stays empty";
  EXPECT_EQ(grid->Fields(2)->FieldName(), u"Code");
  // Column 0 is the indicator, so this is the described Title column with its width of 90.
  EXPECT_EQ(grid->ColWidths(1), 90);
  // Removing the columns returns the grid to the dataset's own fields: Code and Title, in the
  // table's order and without the empty one.
  grid->Columns()->Clear();
  EXPECT_EQ(grid->FieldCount(), 2) << "without columns, every visible field";
  EXPECT_EQ(grid->Fields(0)->FieldName(), u"Code");
}

}  // namespace
