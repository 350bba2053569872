// The data-aware controls: faces against golden images with the band invariant, printing through the
// form printer's strategies, typing, clicking and choosing written into the fields (or refused when the
// field cannot change), the navigator's buttons, and every class read from a description.
#include "platform/vcl/db_controls.h"

#include <string>

#include "platform/kernel/unicode.h"
#include "platform/user/message_box.h"
#include "platform/vcl/db_lookup.h"
#include "platform/vcl/db_navigator.h"
#include "platform/vcl/db_sqlite.h"
#include "platform/vcl/form_reader.h"
#include "printing/PrnForm.h"
#include "tests/platform/vcl/db_fixture.h"
#include "tests/platform/vcl/vcl_test.h"
#include "tests/support/control_face.h"

namespace {

using db_test::Parts;
using face_test::FaceHost;
using face_test::Image;
using vcl_test::VclTest;

const std::string kGolden = "tests/platform/vcl/golden/controls/";

// Suppliers of the parts: a second dataset for the lookup controls, keyed by a number.
struct Suppliers {
  TMemoryDataSet* data;
  TDataSource* source;
  explicit Suppliers(TComponent* owner) : data(New<TMemoryDataSet>(owner)), source(New<TDataSource>(owner)) {
    data->AddFieldDef(u"OnHand", ftInteger);
    data->AddFieldDef(u"Label", ftString, 20);
    data->Open();
    for (int i = 0; i < 50; i += 7) {
      data->AppendRecord({std::int64_t{i}, kernel::to_utf16(std::to_string(i) + " on hand")});
    }
    source->SetDataSet(data);
  }
};

template <typename T>
T* bound(FaceHost& host, Parts& parts, const char16_t* field, int width, int height) {
  T* control = host.add<T>(8, 8, width, height);
  control->SetDataSource(parts.source);
  control->SetDataField(field);
  return control;
}

TEST_F(VclTest, DBControlFaces) {
  struct Case {
    const char* name;
    TControl* (*make)(FaceHost&, Parts&, Suppliers&);
  };
  const Case cases[] = {
      {"db_edit",
       [](FaceHost& h, Parts& p, Suppliers&) -> TControl* {
         return bound<TDBEdit>(h, p, u"Description", 121, 21);
       }},
      {"db_edit_number",
       [](FaceHost& h, Parts& p, Suppliers&) -> TControl* {
         p.data->SetRecNo(4);
         return bound<TDBEdit>(h, p, u"ListPrice", 80, 21);
       }},
      {"db_text",
       [](FaceHost& h, Parts& p, Suppliers&) -> TControl* {
         return bound<TDBText>(h, p, u"Description", 100, 17);
       }},
      {"db_memo",
       [](FaceHost& h, Parts& p, Suppliers&) -> TControl* {
         return bound<TDBMemo>(h, p, u"Notes", 120, 50);
       }},
      {"db_check_box",
       [](FaceHost& h, Parts& p, Suppliers&) -> TControl* {
         auto* box = bound<TDBCheckBox>(h, p, u"InStock", 97, 17);
         box->SetCaption(u"In stock");
         return box;
       }},
      {"db_check_box_null",
       [](FaceHost& h, Parts& p, Suppliers&) -> TControl* {
         p.data->Edit();
         p.data->FieldByName(u"InStock")->Clear();
         auto* box = bound<TDBCheckBox>(h, p, u"InStock", 97, 17);
         box->SetCaption(u"In stock");
         return box;
       }},
      {"db_combo_box",
       [](FaceHost& h, Parts& p, Suppliers&) -> TControl* {
         auto* combo = bound<TDBComboBox>(h, p, u"Description", 121, 21);
         combo->Items()->Add(u"Dive kayak");
         combo->Items()->Add(u"Regulator");
         return combo;
       }},
      {"db_lookup_list_box",
       [](FaceHost& h, Parts& p, Suppliers& s) -> TControl* {
         p.data->SetRecNo(6);  // 35 on hand: the sixth supplier row
         auto* list = bound<TDBLookupListBox>(h, p, u"OnHand", 121, 80);
         list->SetListSource(s.source);
         list->SetKeyField(u"OnHand");
         list->SetListField(u"Label");
         return list;
       }},
      {"db_lookup_combo_box",
       [](FaceHost& h, Parts& p, Suppliers& s) -> TControl* {
         p.data->SetRecNo(12);  // 7 on hand
         auto* combo = bound<TDBLookupComboBox>(h, p, u"OnHand", 121, 21);
         combo->SetListSource(s.source);
         combo->SetKeyField(u"OnHand");
         combo->SetListField(u"Label");
         return combo;
       }},
      {"db_navigator",
       [](FaceHost& h, Parts& p, Suppliers&) -> TControl* {
         auto* nav = h.add<TDBNavigator>(8, 8, 241, 25);
         nav->SetDataSource(p.source);
         return nav;
       }},
      {"db_navigator_editing",
       [](FaceHost& h, Parts& p, Suppliers&) -> TControl* {
         p.data->Last();
         p.data->Edit();
         auto* nav = h.add<TDBNavigator>(8, 8, 241, 25);
         nav->SetDataSource(p.source);
         return nav;
       }},
  };
  for (const Case& c : cases) {
    FaceHost host;
    Parts parts(host.form());
    Suppliers suppliers(host.form());
    TControl* control = c.make(host, parts, suppliers);
    EXPECT_TRUE(face_test::matches_golden(face_test::paint_face(control), kGolden + c.name + ".png"))
        << c.name;
    EXPECT_TRUE(face_test::paints_the_same_in_bands(control)) << c.name;
  }
}

// The form printer picks a strategy by class name: the lookup list box has its own, the others go
// through the edit-box or the windowed ones. Each prints as its face.
TEST_F(VclTest, DBControlsPrintThroughTheFormPrinterAsTheirFaces) {
  FaceHost host;
  Parts parts(host.form());
  Suppliers suppliers(host.form());
  parts.data->SetRecNo(2);
  auto* lookup = bound<TDBLookupListBox>(host, parts, u"OnHand", 121, 80);
  lookup->SetListSource(suppliers.source);
  lookup->SetKeyField(u"OnHand");
  lookup->SetListField(u"Label");
  auto* combo = bound<TDBLookupComboBox>(host, parts, u"OnHand", 121, 21);
  combo->SetListSource(suppliers.source);
  combo->SetKeyField(u"OnHand");
  combo->SetListField(u"Label");
  auto* nav = host.add<TDBNavigator>(8, 8, 241, 25);
  nav->SetDataSource(parts.source);
  for (TControl* control : std::initializer_list<TControl*>{lookup, combo, nav}) {
    const Image face = face_test::paint_face(control);
    face_test::Bitmap24 printed(control->Width(), control->Height(), face_test::kUnpainted);
    control->SetControlState(control->ControlState() << csPaintCopy);
    PrnFormPaintControl(control, printed.dc());
    control->SetControlState(control->ControlState() >> csPaintCopy);
    EXPECT_TRUE(printed.image() == face) << kernel::to_utf8(control->ClassName());
  }
}

TEST_F(VclTest, DBEditTypesIntoItsFieldAndRefusesWhatItCannotChange) {
  FaceHost host;
  Parts parts(host.form());
  auto* edit = bound<TDBEdit>(host, parts, u"OnHand", 80, 21);
  auto* other = host.add<TEdit>(8, 40, 80, 21);
  EXPECT_EQ(edit->Text(), u"0");
  edit->SetFocus();
  face_test::key(edit, VK_END);
  face_test::type(edit, u"7");
  EXPECT_EQ(parts.data->State(), dsEdit) << "typing starts editing";
  EXPECT_EQ(parts.data->FieldByName(u"OnHand")->AsInteger(), 0) << "the field changes on leaving";
  other->SetFocus();
  face_test::pump();
  EXPECT_EQ(parts.data->FieldByName(u"OnHand")->AsInteger(), 7);
  parts.data->Post();

  edit->SetFocus();
  face_test::type(edit, u"x");
  face_test::key(edit, VK_ESCAPE);
  face_test::pump();
  EXPECT_EQ(edit->Text(), u"7") << "Escape puts the field's text back";

  parts.data->Cancel();
  user::clear_shown_message_boxes();
  face_test::type(edit, u"abc");
  EXPECT_THROW(parts.data->Next(), EConvertError) << "the post writes the text, which the field refuses";
  EXPECT_EQ(parts.data->RecNo(), 1) << "a refused text keeps the record";
  parts.data->Cancel();

  parts.data->FieldByName(u"OnHand")->SetReadOnly(true);
  face_test::type(edit, u"9");
  EXPECT_EQ(edit->Text(), u"7") << "a read-only field takes nothing";
  EXPECT_EQ(parts.data->State(), dsBrowse);
}

TEST_F(VclTest, DBCheckBoxComboAndLookupWriteTheirFields) {
  FaceHost host;
  Parts parts(host.form());
  Suppliers suppliers(host.form());
  auto* box = bound<TDBCheckBox>(host, parts, u"InStock", 97, 17);
  EXPECT_FALSE(box->Checked()) << "the first part has none on hand";
  face_test::click(box, 4, 8);
  EXPECT_TRUE(parts.data->FieldByName(u"InStock")->AsBoolean());
  EXPECT_TRUE(box->Checked());
  parts.data->Cancel();
  EXPECT_FALSE(box->Checked()) << "cancel shows the field again";

  auto* combo = bound<TDBComboBox>(host, parts, u"Description", 121, 21);
  combo->SetStyle(csDropDownList);
  combo->Items()->Add(u"Dive kayak");
  combo->Items()->Add(u"Regulator");
  parts.data->First();  // shows the field again, now that there are items to match
  face_test::EventCount changes;
  combo->SetOnChange(changes.event());
  combo->SetFocus();
  face_test::key(combo, VK_DOWN);
  face_test::pump();
  EXPECT_EQ(parts.data->FieldByName(u"Description")->AsString(), u"Regulator");
  EXPECT_EQ(changes.count, 1);
  parts.data->Post();

  auto* lookup = bound<TDBLookupListBox>(host, parts, u"OnHand", 121, 80);
  lookup->SetListSource(suppliers.source);
  lookup->SetKeyField(u"OnHand");
  lookup->SetListField(u"Label");
  ASSERT_EQ(lookup->Items()->Count(), 8);
  EXPECT_EQ(lookup->ItemIndex(), 0) << "0 on hand";
  parts.data->Next();
  EXPECT_EQ(lookup->ItemIndex(), -1) << "37 on hand is no supplier's";
  const TRect third = lookup->ItemRect(2);
  face_test::click(lookup, third.Left + 4, third.Top + 2);
  EXPECT_EQ(parts.data->FieldByName(u"OnHand")->AsInteger(), 14);
  parts.data->Post();
  suppliers.data->Append();
  suppliers.data->FieldByName(u"Label")->SetAsString(u"new");
  suppliers.data->Post();
  EXPECT_EQ(lookup->Items()->Count(), 9) << "the list follows its dataset";
}

TEST_F(VclTest, DBNavigatorButtonsActAndEnableByState) {
  FaceHost host;
  Parts parts(host.form());
  auto* nav = host.add<TDBNavigator>(8, 8, 241, 25);
  nav->SetDataSource(parts.source);
  struct Step {
    TNavigateBtn press;
    int rec_no;
    TDataSetState state;
    bool prior_enabled, next_enabled, post_enabled;
  };
  const Step steps[] = {
      {nbNext, 2, dsBrowse, true, true, false},     {nbLast, 12, dsBrowse, true, false, false},
      {nbFirst, 1, dsBrowse, false, true, false},   {nbEdit, 1, dsEdit, false, true, true},
      {nbCancel, 1, dsBrowse, false, true, false},  {nbInsert, 0, dsInsert, true, true, true},
      {nbPost, 1, dsBrowse, true, true, false},     {nbDelete, 1, dsBrowse, false, true, false},
      {nbRefresh, 1, dsBrowse, false, true, false},
  };
  for (const Step& s : steps) {
    const TRect r = nav->ButtonRect(s.press);
    face_test::click(nav, r.Left + r.Width() / 2, r.Top + r.Height() / 2);
    EXPECT_EQ(parts.data->RecNo(), s.rec_no) << s.press;
    EXPECT_EQ(parts.data->State(), s.state) << s.press;
    EXPECT_EQ(nav->ButtonEnabled(nbPrior), s.prior_enabled) << s.press;
    EXPECT_EQ(nav->ButtonEnabled(nbNext), s.next_enabled) << s.press;
    EXPECT_EQ(nav->ButtonEnabled(nbPost), s.post_enabled) << s.press;
  }
  EXPECT_EQ(parts.data->RecordCount(), 12) << "one inserted, one deleted";

  // Delete asks first; declining keeps the record.
  auto previous = user::set_message_box_presenter([](const user::MessageBoxRecord&) { return IDCANCEL; });
  nav->BtnClick(nbDelete);
  user::set_message_box_presenter(previous);
  EXPECT_EQ(parts.data->RecordCount(), 12);

  nav->SetVisibleButtons(TButtonSet{nbPrior, nbNext});
  EXPECT_TRUE(nav->ButtonRect(nbFirst).IsEmpty());
  EXPECT_EQ(nav->ButtonRect(nbPrior).Width() + nav->ButtonRect(nbNext).Width(), nav->ClientWidth());
  parts.data->Close();
  EXPECT_FALSE(nav->ButtonEnabled(nbNext)) << "nothing acts on a closed dataset";
}

TEST_F(VclTest, EveryDBControlComesFromADescription) {
  const std::string text = R"(
object DataForm: TForm
  ClientWidth = 400
  ClientHeight = 300
  object Nav: TDBNavigator
    DataSource = OrdersSource
    VisibleButtons = [nbFirst, nbPrior, nbNext, nbLast]
    ConfirmDelete = False
  end
  object OrderNo: TDBEdit
    Top = 30
    DataSource = OrdersSource
    DataField = 'OrderNo'
  end
  object SaleDate: TDBText
    Top = 60
    DataSource = OrdersSource
    DataField = 'SaleDate'
  end
  object Shipped: TDBCheckBox
    Top = 80
    DataSource = OrdersSource
    DataField = 'Shipped'
    ValueChecked = 'Yes'
  end
  object Qty: TDBComboBox
    Top = 100
    DataSource = OrdersSource
    DataField = 'Qty'
    Items.Strings = ('1' '2' '3')
  end
  object Notes: TDBMemo
    Top = 130
    DataSource = OrdersSource
    DataField = 'Qty'
  end
  object Customer: TDBLookupComboBox
    Top = 190
    DataSource = OrdersSource
    DataField = 'CustNo'
    ListSource = CustomersSource
    KeyField = 'CustNo'
    ListField = 'Company'
  end
  object Customers: TDBLookupListBox
    Top = 220
    ListSource = CustomersSource
    KeyField = 'CustNo'
    ListField = 'Company'
  end
  object OrdersSource: TDataSource
    DataSet = Orders
  end
  object CustomersSource: TDataSource
    DataSet = CustomerList
  end
  object Orders: TSQLQuery
    Connection = Db
    SQL.Strings = ('SELECT * FROM orders ORDER BY OrderNo')
    Active = True
  end
  object CustomerList: TSQLQuery
    Connection = Db
    SQL.Strings = ('SELECT CustNo, Company FROM customers')
    Active = True
  end
  object Db: TSQLConnection
    DatabaseName = ')" + std::string(PRN_GALLERY_DB) +
                           R"('
  end
end
)";
  auto* form = New<TForm>(nullptr);
  ReadFormDescription(form, text);
  auto find = [&](const char16_t* name) { return form->FindComponent(name); };
  EXPECT_EQ(dynamic_cast<TDBEdit*>(find(u"OrderNo"))->Text(), u"1003");
  EXPECT_EQ(dynamic_cast<TDBText*>(find(u"SaleDate"))->Caption(), u"12/01/2024");
  EXPECT_TRUE(dynamic_cast<TDBCheckBox*>(find(u"Shipped"))->Checked());
  EXPECT_EQ(dynamic_cast<TDBComboBox*>(find(u"Qty"))->Text(), u"2");
  EXPECT_EQ(dynamic_cast<TDBLookupComboBox*>(find(u"Customer"))->Text(), u"Sight Diver");
  EXPECT_EQ(dynamic_cast<TDBLookupListBox*>(find(u"Customers"))->Items()->Count(), 12);
  auto* nav = dynamic_cast<TDBNavigator*>(find(u"Nav"));
  nav->BtnClick(nbNext);
  EXPECT_EQ(dynamic_cast<TDBEdit*>(find(u"OrderNo"))->Text(), u"1004");
  EXPECT_FALSE(nav->ButtonEnabled(nbInsert)) << "a query cannot be changed";
  form->Free();
}

}  // namespace
