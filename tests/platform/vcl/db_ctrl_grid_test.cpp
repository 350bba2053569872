// The control grid: its face with the controls repeated per record (and the band invariant), printing
// through the form printer's grid strategy, the controls moving to the current record's panel, clicks
// and keys moving the cursor, and a control grid read from a description.
#include "platform/vcl/db_ctrl_grid.h"

#include <string>

#include "platform/vcl/db_controls.h"
#include "platform/vcl/form_reader.h"
#include "printing/PrnForm.h"
#include "tests/platform/vcl/db_fixture.h"
#include "tests/platform/vcl/vcl_test.h"
#include "tests/support/control_face.h"

namespace {

using db_test::Parts;
using face_test::FaceHost;
using vcl_test::VclTest;

const std::string kGolden = "tests/platform/vcl/golden/controls/";

// A control grid of three panels, each with a part's description in an edit and its price in a text.
struct PartsPanels {
  TDBCtrlGrid* grid;
  TDBEdit* edit;
  TDBText* price;
  PartsPanels(FaceHost& host, Parts& parts) {
    grid = host.add<TDBCtrlGrid>(8, 8, 180, 120);
    grid->SetDataSource(parts.source);
    edit = New<TDBEdit>(host.form());
    edit->SetParent(grid);
    edit->SetBounds(6, 6, 110, 21);
    edit->SetDataSource(parts.source);
    edit->SetDataField(u"Description");
    price = New<TDBText>(host.form());
    price->SetParent(grid);
    price->SetBounds(122, 8, 50, 17);
    price->SetDataSource(parts.source);
    price->SetDataField(u"ListPrice");
  }
};

TEST_F(VclTest, DBCtrlGridRepeatsItsControlsPerRecord) {
  struct Case {
    const char* name;
    int rec_no;
  };
  for (const Case& c : {Case{"db_ctrl_grid", 2}, Case{"db_ctrl_grid_scrolled", 7}}) {
    FaceHost host;
    Parts parts(host.form());
    PartsPanels panels(host, parts);
    parts.data->SetRecNo(c.rec_no);
    EXPECT_TRUE(face_test::matches_golden(face_test::paint_face(panels.grid), kGolden + c.name + ".png"))
        << c.name;
    EXPECT_TRUE(face_test::paints_the_same_in_bands(panels.grid)) << c.name;
    EXPECT_EQ(panels.edit->Text(), parts.data->FieldByName(u"Description")->AsString())
        << "after painting, the controls show the current record again";
  }
}

TEST_F(VclTest, DBCtrlGridMovesItsControlsToTheCurrentRecord) {
  FaceHost host;
  Parts parts(host.form());
  PartsPanels panels(host, parts);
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
  FaceHost host;
  Parts parts(host.form());
  PartsPanels panels(host, parts);
  parts.data->SetRecNo(5);
  const LPARAM without_children = PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND;
  const face_test::Image face = face_test::paint_face(panels.grid, without_children);
  face_test::Bitmap24 printed(panels.grid->Width(), panels.grid->Height(), face_test::kUnpainted);
  panels.grid->SetControlState(panels.grid->ControlState() << csPaintCopy);
  PrnFormPaintControl(panels.grid, printed.dc());
  panels.grid->SetControlState(panels.grid->ControlState() >> csPaintCopy);
  EXPECT_TRUE(printed.image() == face);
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
  auto* form = New<TForm>(nullptr);
  ReadFormDescription(form, text);
  auto* grid = dynamic_cast<TDBCtrlGrid*>(form->FindComponent(u"Panels"));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->RowCount(), 5);
  EXPECT_EQ(grid->PanelHeight(), 30);
  EXPECT_EQ(grid->ControlCount(), 1);
  form->Free();
}

}  // namespace
