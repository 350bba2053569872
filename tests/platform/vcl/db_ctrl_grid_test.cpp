// The control grid: its face with the controls repeated per record (and the band invariant), printing
// through the form printer's grid strategy, the controls moving to the current record's panel, clicks
// and keys moving the cursor, and a control grid read from a description.
#include "platform/vcl/db_ctrl_grid.h"

#include <string>

#include "platform/vcl/db_controls.h"
#include "tests/platform/vcl/db_fixture.h"
#include "tests/platform/vcl/vcl_test.h"

namespace {

using db_test::find;
using db_test::Parts;
using db_test::PartsForm;
using vcl_test::VclTest;

// A control grid of three panels, each with a part's description in an edit and its price in a text.
struct PartsPanels {
  TDBCtrlGrid* grid;
  TDBEdit* edit;
  TDBText* price;
  explicit PartsPanels(PartsForm& form)
      : grid(form.add<TDBCtrlGrid>(8, 8, 180, 120)),
        edit(form.bound<TDBEdit>(u"Description", 6, 6, 110, 21, grid)),
        price(form.bound<TDBText>(u"ListPrice", 122, 8, 50, 17, grid)) {}
};

TEST_F(VclTest, DBCtrlGridRepeatsItsControlsPerRecord) {
  struct Case {
    const char* name;
    int rec_no;
  };
  for (const Case& c : {Case{"db_ctrl_grid", 2}, Case{"db_ctrl_grid_scrolled", 7}}) {
    PartsForm form;
    Parts& parts = form.parts;
    PartsPanels panels(form);
    parts.data->SetRecNo(c.rec_no);
    db_test::expect_face(panels.grid, c.name);
    EXPECT_EQ(panels.edit->Text(), parts.data->FieldByName(u"Description")->AsString())
        << "after painting, the controls show the current record again";
  }
}

TEST_F(VclTest, DBCtrlGridMovesItsControlsToTheCurrentRecord) {
  PartsForm form;
  Parts& parts = form.parts;
  PartsPanels panels(form);
  EXPECT_EQ(panels.grid->PanelHeight(), 40);
  face_test::click(panels.grid, 150, 100);
  EXPECT_EQ(parts.data->RecNo(), 3) << "a click on the third panel";
  EXPECT_EQ(panels.grid->PanelIndex(), 2);
  EXPECT_EQ(panels.edit->Top(), 86);
  panels.grid->SetFocus();
  face_test::key(panels.grid, VK_DOWN);
  face_test::pump();
  EXPECT_EQ(parts.data->RecNo(), 4);
  EXPECT_EQ(panels.grid->TopRecord(), 1) << "the panels scroll to keep the record shown";
  EXPECT_EQ(panels.edit->Top(), 86);
  parts.data->First();
  EXPECT_EQ(panels.grid->PanelIndex(), 0);
  EXPECT_EQ(panels.edit->Top(), 6);
  EXPECT_EQ(panels.edit->Text(), u"Dive kayak");
}

// The form printer paints a control grid by its grid strategy and its controls as children of their own.
TEST_F(VclTest, DBCtrlGridPrintsThroughTheFormPrinterAsItsFace) {
  PartsForm form;
  Parts& parts = form.parts;
  PartsPanels panels(form);
  parts.data->SetRecNo(5);
  const LPARAM without_children = PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND;
  const face_test::Image face = face_test::paint_face(panels.grid, without_children);
  EXPECT_TRUE(db_test::printed_by_form_printer(panels.grid) == face);
}

TEST_F(VclTest, DBCtrlGridComesFromADescription) {
  const std::string text = R"(
object PanelsForm: TForm
  ClientWidth = 300
  ClientHeight = 200
  object Panels: TDBCtrlGrid
    Width = 200
    Height = 150
    DataSource = Source
    RowCount = 5
    PanelBorder = gbNone
    object Code: TDBEdit
      Left = 4
      Top = 4
      DataSource = Source
      DataField = 'Code'
    end
  end
  object Source: TDataSource
    DataSet = Table
  end
  object Table: TMemoryDataSet
    Active = True
    object TableCode: TStringField
      FieldName = 'Code'
    end
  end
end
)";
  const db_test::FormPtr form = db_test::read_form(text);
  auto* grid = find<TDBCtrlGrid>(form, u"Panels");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->RowCount(), 5);
  EXPECT_EQ(grid->PanelHeight(), 30);
  EXPECT_EQ(grid->ControlCount(), 1);
}

}  // namespace
