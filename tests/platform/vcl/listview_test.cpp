// The list view: its four views against golden images with the band invariant, columns and items from
// a description, and selecting by keys and mouse.
#include <memory>
#include <string>

#include "platform/kernel/unicode.h"
#include "platform/vcl/comctrls_listview.h"
#include "platform/vcl/form_reader.h"
#include "tests/platform/vcl/vcl_test.h"
#include "tests/support/control_face.h"

namespace {

using face_test::FaceHost;
using vcl_test::VclTest;

// Builds a small three-column, six-item list in a host form and checks it by painting, by reading
// properties and by sending input. The painting test takes a fresh host for each case, while the
// selection test keeps one list and each step starts from the selection the step before left. A
// separate test gets its list from a form description instead.
const std::string kGolden = "tests/platform/vcl/golden/controls/";

// Items are numbered 0 to 5. In each line of the text the first tab-separated cell is the caption
// and the others fill the later columns, so item 1 is logo.bmp with 18 KB and Bitmap.
TListView* sample_list(FaceHost& host, TViewStyle style) {
  auto* list = host.add<TListView>(8, 8, 220, 110);
  list->SetName(u"ListView1");
  for (auto [caption, width, align] :
       {std::tuple{u"Name", 80, taLeftJustify}, std::tuple{u"Size", 50, taRightJustify},
        std::tuple{u"Kind", 70, taLeftJustify}}) {
    TListColumn* column = list->Columns()->Add();
    column->SetCaption(caption);
    column->SetWidth(width);
    column->SetAlignment(align);
  }
  list->Items()->SetText(
      u"readme.txt\t2 KB\tText\r\nlogo.bmp\t18 KB\tBitmap\r\nnotes.doc\t40 KB\tDocument\r\n"
      u"data.csv\t7 KB\tTable\r\nsetup.exe\t310 KB\tProgram\r\nbackup.zip\t1 MB\tArchive\r\n");
  list->SetViewStyle(style);
  return list;
}

TEST_F(VclTest, ListViewFaces) {
  struct Case {
    const char* name;
    TViewStyle style;
    // A plain function pointer, so the lambdas in the table cannot capture; all they need arrives
    // through the list argument.
    void (*setup)(TListView*);
  };
  const Case cases[] = {
      {"list_view_report", vsReport,
       [](TListView* l) {
         l->SetItemIndex(1);
         l->SetFocus();
       }},
      {"list_view_report_rows", vsReport,
       [](TListView* l) {
         l->SetRowSelect(true);
         l->SetGridLines(true);
         // This case never takes the focus, so the selected row is drawn only because hiding the
         // selection is off.
         l->SetHideSelection(false);
         l->SetItemIndex(2);
       }},
      {"list_view_icons", vsIcon, [](TListView* l) { l->SetItemIndex(0), l->SetFocus(); }},
      {"list_view_small_icons", vsSmallIcon, [](TListView*) {}},
      {"list_view_list", vsList, [](TListView* l) { l->SetItemIndex(4), l->SetFocus(); }},
  };
  for (const Case& c : cases) {
    FaceHost host;
    TListView* list = sample_list(host, c.style);
    c.setup(list);
    EXPECT_TRUE(face_test::matches_golden(face_test::paint_face(list), kGolden + c.name + ".png")) << c.name;
    EXPECT_TRUE(face_test::paints_the_same_in_bands(list)) << c.name;
  }
}

TEST_F(VclTest, ListViewReadFromADescription) {
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  TFormReadContext context;
  // In the item text #9 is a tab and #13#10 a line break, so the string gives two items of two
  // cells each.
  ReadFormDescription(form.get(), R"(object Form1: TForm1
  ClientWidth = 300
  ClientHeight = 200
  object Files: TListView
    Left = 8
    Top = 8
    Width = 250
    Height = 150
    ViewStyle = vsReport
    RowSelect = True
    Columns = <
      item
        Caption = 'Name'
        Width = 100
      end
      item
        Alignment = taRightJustify
        Caption = 'Size'
      end>
    Items.Text = 'a.txt'#9'1 KB'#13#10'b.txt'#9'2 KB'
  end
end
)",
                      context);
  auto* list = dynamic_cast<TListView*>(form->FindComponent(u"Files"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->ViewStyle(), vsReport);
  ASSERT_EQ(list->Columns()->Count(), 2);
  EXPECT_EQ(list->Columns()->Items(0)->Width(), 100);
  EXPECT_EQ(list->Columns()->Items(1)->Alignment(), taRightJustify);
  ASSERT_EQ(list->Items()->Count(), 2);
  // Sub-items leave out the caption: b.txt is the caption of item 1 and 2 KB is its sub-item 0.
  EXPECT_EQ(kernel::to_utf8(list->Items()->Item(1)->SubItems()->Strings(0)), "2 KB");
}

TEST_F(VclTest, ListViewSelectionByKeysAndMouse) {
  FaceHost host;
  TListView* list = sample_list(host, vsReport);
  list->SetMultiSelect(true);
  struct Watch {
    std::string log;
    void selected(TObject*, TListItem* item, bool on) {
      // Selecting item 1 appends +1 and deselecting it -1, so the log also shows the order of
      // events.
      log += (on ? "+" : "-") + std::to_string(item->Index());
    }
    int clicked = -1;
    void column(TObject*, TListColumn* c) { clicked = c->Index(); }
  } watch;
  list->SetOnSelectItem(MakeEvent<&Watch::selected>(&watch));
  list->SetOnColumnClick(MakeEvent<&Watch::column>(&watch));

  const TRect second = list->ItemRect(1);
  face_test::click(list, second.Left + 5, second.Top + 3);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(watch.log, "+1");
  face_test::key(list, VK_DOWN);
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(list->Selected(), list->Items()->Item(2));
  // Shift goes down before the arrow and up after it. The anchor is item 2, so Down selects items
  // 2 and 3.
  PostMessageW(list->Handle(), WM_KEYDOWN, VK_SHIFT, 1);
  face_test::key(list, VK_DOWN);
  PostMessageW(list->Handle(), WM_KEYUP, VK_SHIFT, static_cast<LPARAM>(0xC0000001u));
  face_test::pump();
  EXPECT_EQ(list->SelCount(), 2) << "Shift extends from the anchor";
  const TRect first = list->ItemRect(0);
  face_test::click(list, first.Left + 5, first.Top + 3, MK_CONTROL);
  EXPECT_EQ(list->SelCount(), 3) << "Ctrl adds";

  // The first column is 80 wide, so x = 85 falls just inside the second, whose index is 1.
  face_test::click(list, 85, 5);  // the heading of the second column
  EXPECT_EQ(watch.clicked, 1);

  // Down to the last item: the view scrolls it into view.
  list->SetMultiSelect(false);
  face_test::key(list, VK_END);
  EXPECT_EQ(list->ItemIndex(), 5);
  EXPECT_EQ(list->SelCount(), 1);
  EXPECT_LE(list->ItemRect(5).Bottom, list->ClientHeight());

  // In the icon view, Right and Down follow the cells.
  list->SetViewStyle(vsIcon);
  list->SetItemIndex(0);
  face_test::key(list, VK_RIGHT);
  EXPECT_EQ(list->ItemIndex(), 1);
  face_test::key(list, VK_DOWN);
  // An equal left edge alone would also hold if Down did nothing; the index check after it rules
  // that out.
  EXPECT_EQ(list->ItemRect(list->ItemIndex()).Left, list->ItemRect(1).Left);
  EXPECT_GT(list->ItemIndex(), 1);
}

}  // namespace
