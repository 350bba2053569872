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
#include "tests/platform/vcl/db_fixture.h"
#include "tests/platform/vcl/vcl_test.h"

namespace {

using db_test::find;
using db_test::Parts;
using db_test::PartsForm;
using vcl_test::VclTest;

// Suppliers of the parts: a second dataset for the lookup controls, keyed by a number.
struct Suppliers {
  TMemoryDataSet* data;
  TDataSource* source;
  // Both components are owned by the component passed in, so this struct frees nothing and must
  // not be used after that owner is gone.
  explicit Suppliers(TComponent* owner) : data(New<TMemoryDataSet>(owner)), source(New<TDataSource>(owner)) {
    data->AddFieldDef(u"OnHand", ftInteger);
    data->AddFieldDef(u"Label", ftString, 20);
    data->Open();
    // Makes eight rows, keyed 0, 7, 14 and so on up to 49. Key 14 is therefore at index 2 and key
    // 35 at index 5, which the tests below rely on. The values follow the order of the field
    // definitions.
    for (int i = 0; i < 50; i += 7) {
      data->AppendRecord({std::int64_t{i}, kernel::to_utf16(std::to_string(i) + " on hand")});
    }
    source->SetDataSet(data);
  }
  /// Makes a lookup control list the suppliers by label, keyed by the number on hand.
  template <typename T>
  T* listed_in(T* control) const {
    // The control is handed back in its own type, so the call can wrap the expression that creates
    // and binds it.
    control->SetListSource(source);
    control->SetKeyField(u"OnHand");
    control->SetListField(u"Label");
    return control;
  }
};

TEST_F(VclTest, DBControlFaces) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture and get all they need as
    // arguments. They spell out TControl* as their return type because a lambda that returned,
    // say, TDBEdit* would not convert to this pointer.
    TControl* (*make)(PartsForm&, Suppliers&);
  };
  const Case cases[] = {
      {"db_edit",
       [](PartsForm& f, Suppliers&) -> TControl* { return f.bound<TDBEdit>(u"Description", 8, 8, 121, 21); }},
      {"db_edit_number",
       [](PartsForm& f, Suppliers&) -> TControl* {
         f.parts.data->SetRecNo(4);
         return f.bound<TDBEdit>(u"ListPrice", 8, 8, 80, 21);
       }},
      {"db_text",
       [](PartsForm& f, Suppliers&) -> TControl* { return f.bound<TDBText>(u"Description", 8, 8, 100, 17); }},
      {"db_memo",
       [](PartsForm& f, Suppliers&) -> TControl* { return f.bound<TDBMemo>(u"Notes", 8, 8, 120, 50); }},
      {"db_check_box",
       [](PartsForm& f, Suppliers&) -> TControl* {
         auto* box = f.bound<TDBCheckBox>(u"InStock", 8, 8, 97, 17);
         box->SetCaption(u"In stock");
         return box;
       }},
      {"db_check_box_null",
       [](PartsForm& f, Suppliers&) -> TControl* {
         // A field can be changed only while its record is being edited, so Edit comes before
         // Clear. The edit is left open: the face shows the pending null, and the form is
         // discarded after the case.
         f.parts.data->Edit();
         f.parts.data->FieldByName(u"InStock")->Clear();
         auto* box = f.bound<TDBCheckBox>(u"InStock", 8, 8, 97, 17);
         box->SetCaption(u"In stock");
         return box;
       }},
      {"db_combo_box",
       [](PartsForm& f, Suppliers&) -> TControl* {
         auto* combo = f.bound<TDBComboBox>(u"Description", 8, 8, 121, 21);
         combo->Items()->Add(u"Dive kayak");
         combo->Items()->Add(u"Regulator");
         return combo;
       }},
      {"db_lookup_list_box",
       [](PartsForm& f, Suppliers& s) -> TControl* {
         f.parts.data->SetRecNo(6);  // 35 on hand: the sixth supplier row
         return s.listed_in(f.bound<TDBLookupListBox>(u"OnHand", 8, 8, 121, 80));
       }},
      {"db_lookup_combo_box",
       [](PartsForm& f, Suppliers& s) -> TControl* {
         f.parts.data->SetRecNo(12);  // 7 on hand
         return s.listed_in(f.bound<TDBLookupComboBox>(u"OnHand", 8, 8, 121, 21));
       }},
      {"db_navigator",
       [](PartsForm& f, Suppliers&) -> TControl* { return f.add<TDBNavigator>(8, 8, 241, 25); }},
      {"db_navigator_editing",
       [](PartsForm& f, Suppliers&) -> TControl* {
         // The last record turns Next off and editing turns Post on, so this face covers button
         // states that the navigator on the first record does not show.
         f.parts.data->Last();
         f.parts.data->Edit();
         return f.add<TDBNavigator>(8, 8, 241, 25);
       }},
  };
  for (const Case& c : cases) {
    // Each case gets its own form and suppliers, since the makers move the record or leave an edit
    // open and that must not carry over to the next face.
    PartsForm form;
    Suppliers suppliers(form.host.form());
    TControl* control = c.make(form, suppliers);
    db_test::expect_face(control, c.name);
  }
}

// The form printer picks a strategy by class name: the lookup list box has its own, the others go
// through the edit-box or the windowed ones. Each prints as its face.
TEST_F(VclTest, DBControlsPrintThroughTheFormPrinterAsTheirFaces) {
  PartsForm form;
  Parts& parts = form.parts;
  Suppliers suppliers(form.host.form());
  // The second part has 37 on hand, which is no supplier's key, so the lookups are compared with
  // no matching row.
  parts.data->SetRecNo(2);
  auto* lookup = suppliers.listed_in(form.bound<TDBLookupListBox>(u"OnHand", 8, 8, 121, 80));
  auto* combo = suppliers.listed_in(form.bound<TDBLookupComboBox>(u"OnHand", 8, 8, 121, 21));
  auto* nav = form.add<TDBNavigator>(8, 8, 241, 25);
  // The list's type is written out because the three pointers have different types, from which no
  // common element type can be deduced.
  for (TControl* control : std::initializer_list<TControl*>{lookup, combo, nav}) {
    const face_test::Image face = face_test::paint_face(control);
    EXPECT_TRUE(db_test::printed_by_form_printer(control) == face) << kernel::to_utf8(control->ClassName());
  }
}

TEST_F(VclTest, DBEditTypesIntoItsFieldAndRefusesWhatItCannotChange) {
  PartsForm form;
  Parts& parts = form.parts;
  auto* edit = form.bound<TDBEdit>(u"OnHand", 8, 8, 80, 21);
  // Gives the focus somewhere to go: the edit writes its text into the field when it loses the
  // focus.
  auto* other = form.host.add<TEdit>(8, 40, 80, 21);
  EXPECT_EQ(edit->Text(), u"0");
  edit->SetFocus();
  // Moves the caret behind the "0", so the typed digit makes the text "07". The field reads that
  // as 7, and after the post the edit shows the field's own text, "7".
  face_test::key(edit, VK_END);
  face_test::type(edit, u"7");
  EXPECT_EQ(parts.data->State(), dsEdit) << "typing starts editing";
  EXPECT_EQ(parts.data->FieldByName(u"OnHand")->AsInteger(), 0) << "the field changes on leaving";
  other->SetFocus();
  face_test::pump();
  EXPECT_EQ(parts.data->FieldByName(u"OnHand")->AsInteger(), 7);
  // Ends the edit, so that the next part starts from a stored 7, which is the text Escape must
  // bring back.
  parts.data->Post();

  edit->SetFocus();
  face_test::type(edit, u"x");
  face_test::key(edit, VK_ESCAPE);
  face_test::pump();
  EXPECT_EQ(edit->Text(), u"7") << "Escape puts the field's text back";

  // Closes whatever edit the typed "x" began, so that the refusal below starts from an unchanged
  // record.
  parts.data->Cancel();
  user::clear_shown_message_boxes();
  face_test::type(edit, u"abc");
  // Moving on posts the open edit first, and the post collects the text still in the control.
  // "abc" is no integer, so the exception comes before the move and RecNo stays 1.
  EXPECT_THROW(parts.data->Next(), EConvertError) << "the post writes the text, which the field refuses";
  EXPECT_EQ(parts.data->RecNo(), 1) << "a refused text keeps the record";
  // Drops the refused text. Without this the dataset would still be editing, and the dsBrowse
  // check at the end would fail whatever the read-only field did.
  parts.data->Cancel();

  parts.data->FieldByName(u"OnHand")->SetReadOnly(true);
  face_test::type(edit, u"9");
  EXPECT_EQ(edit->Text(), u"7") << "a read-only field takes nothing";
  EXPECT_EQ(parts.data->State(), dsBrowse);
}

// The edit and the memo share their field link's handling: Escape drops what was typed and, having
// used the key, leaves the form's Cancel button alone (an Escape with nothing to drop is the form's);
// leaving writes what was typed into the field; a read-only field takes nothing, typed or left.
TEST_F(VclTest, DBEditAndMemoResetOnEscapeAndWriteBackOnLeaving) {
  struct Case {
    const char* name;
    // Returns the common base of edit and memo so that one body can drive both. Both are bound to
    // Description, which lets them share the expected texts.
    TCustomEdit* (*make)(PartsForm&);
  };
  const Case cases[] = {
      {"edit", [](PartsForm& f) -> TCustomEdit* { return f.bound<TDBEdit>(u"Description", 8, 8, 121, 21); }},
      {"memo", [](PartsForm& f) -> TCustomEdit* { return f.bound<TDBMemo>(u"Description", 8, 8, 121, 50); }},
  };
  for (const Case& c : cases) {
    PartsForm form;
    TField* field = form.parts.data->FieldByName(u"Description");
    TCustomEdit* edit = c.make(form);
    auto* other = form.host.add<TEdit>(8, 70, 80, 21);
    auto* cancel = form.host.add<TButton>(8, 100, 75, 25);
    // A button with Cancel set is clicked by an Escape that the focused control has not used, so
    // its click count tells which Escapes got through to the form.
    cancel->SetCancel(true);
    face_test::EventCount cancels;
    cancel->SetOnClick(cancels.event());

    edit->SetFocus();
    face_test::key(edit, VK_END);
    face_test::type(edit, u"x");
    EXPECT_EQ(edit->Text(), u"Dive kayakx") << c.name;
    EXPECT_EQ(form.parts.data->State(), dsEdit) << c.name << ": typing starts editing";
    face_test::key(edit, VK_ESCAPE);
    face_test::pump();
    EXPECT_EQ(edit->Text(), u"Dive kayak") << c.name << ": Escape puts the field's text back";
    EXPECT_EQ(cancels.count, 0) << c.name << ": the Escape that dropped the typing goes no further";
    // The first Escape had typing to drop and was used up by that. This one finds the text
    // unchanged, so it goes on to the Cancel button and the count becomes 1.
    face_test::key(edit, VK_ESCAPE);
    face_test::pump();
    EXPECT_EQ(cancels.count, 1) << c.name << ": with nothing typed, Escape is the form's";
    // Leaving after an Escape must not write the dropped "x" after all, so the field is checked
    // once the focus has gone.
    other->SetFocus();
    face_test::pump();
    EXPECT_EQ(field->AsString(), u"Dive kayak") << c.name << ": nothing is left to write";

    edit->SetFocus();
    face_test::key(edit, VK_END);
    face_test::type(edit, u"s");
    EXPECT_EQ(field->AsString(), u"Dive kayak") << c.name << ": the field changes on leaving";
    other->SetFocus();
    face_test::pump();
    EXPECT_EQ(field->AsString(), u"Dive kayaks") << c.name;
    // Brings the dataset back to browsing; otherwise the closing dsBrowse check could not tell
    // whether the read-only field had started an edit.
    form.parts.data->Post();

    field->SetReadOnly(true);
    edit->SetFocus();
    face_test::key(edit, VK_END);
    face_test::type(edit, u"!");
    EXPECT_EQ(edit->Text(), u"Dive kayaks") << c.name << ": a read-only field takes nothing";
    other->SetFocus();
    face_test::pump();
    EXPECT_EQ(field->AsString(), u"Dive kayaks") << c.name;
    EXPECT_EQ(form.parts.data->State(), dsBrowse) << c.name << ": nor starts editing";
  }
}

// The controls share one dataset, so each part ends its edit with Cancel or Post before the next
// begins. Otherwise a pending change would show up in the next control's checks.
TEST_F(VclTest, DBCheckBoxComboAndLookupWriteTheirFields) {
  PartsForm form;
  Parts& parts = form.parts;
  Suppliers suppliers(form.host.form());
  auto* box = form.bound<TDBCheckBox>(u"InStock", 8, 8, 97, 17);
  EXPECT_FALSE(box->Checked()) << "the first part has none on hand";
  face_test::click(box, 4, 8);
  EXPECT_TRUE(parts.data->FieldByName(u"InStock")->AsBoolean());
  EXPECT_TRUE(box->Checked());
  parts.data->Cancel();
  EXPECT_FALSE(box->Checked()) << "cancel shows the field again";

  auto* combo = form.bound<TDBComboBox>(u"Description", 8, 8, 121, 21);
  combo->SetStyle(csDropDownList);
  combo->Items()->Add(u"Dive kayak");
  combo->Items()->Add(u"Regulator");
  parts.data->First();  // shows the field again, now that there are items to match
  face_test::EventCount changes;
  combo->SetOnChange(changes.event());
  combo->SetFocus();
  // The record's "Dive kayak" is item 0, so Down selects item 1, "Regulator". Unlike typed text in
  // an edit, the choice is in the field while the combo still has the focus, and it raises a
  // single change event.
  face_test::key(combo, VK_DOWN);
  face_test::pump();
  EXPECT_EQ(parts.data->FieldByName(u"Description")->AsString(), u"Regulator");
  EXPECT_EQ(changes.count, 1);
  parts.data->Post();

  auto* lookup = suppliers.listed_in(form.bound<TDBLookupListBox>(u"OnHand", 8, 8, 121, 80));
  ASSERT_EQ(lookup->Items()->Count(), 8);
  EXPECT_EQ(lookup->ItemIndex(), 0) << "0 on hand";
  parts.data->Next();
  EXPECT_EQ(lookup->ItemIndex(), -1) << "37 on hand is no supplier's";
  // The third row holds key 14. The click lands a few pixels inside the row's corner and must
  // write that key, not the label, into OnHand.
  const TRect third = lookup->ItemRect(2);
  face_test::click(lookup, third.Left + 4, third.Top + 2);
  EXPECT_EQ(parts.data->FieldByName(u"OnHand")->AsInteger(), 14);
  parts.data->Post();
  // Only the label is filled in, because the number of rows is all that is checked: the new record
  // must appear in the list without the list being told.
  suppliers.data->Append();
  suppliers.data->FieldByName(u"Label")->SetAsString(u"new");
  suppliers.data->Post();
  EXPECT_EQ(lookup->Items()->Count(), 9) << "the list follows its dataset";
}

TEST_F(VclTest, DBNavigatorButtonsActAndEnableByState) {
  PartsForm form;
  Parts& parts = form.parts;
  auto* nav = form.add<TDBNavigator>(8, 8, 241, 25);
  // One press and what must hold after it: the record number, the dataset's state, and whether
  // Prior, Next and Post are enabled.
  struct Step {
    TNavigateBtn press;
    int rec_no;
    TDataSetState state;
    bool prior_enabled, next_enabled, post_enabled;
  };
  // The steps build on each other and cannot be reordered. The insert shows RecNo 0 until the post
  // makes it record 1, and the delete then removes that record. Prior is expected to be enabled
  // after the post but not after the delete, although RecNo is 1 both times, so the number alone
  // does not decide it.
  const Step steps[] = {
      {nbNext, 2, dsBrowse, true, true, false},     {nbLast, 12, dsBrowse, true, false, false},
      {nbFirst, 1, dsBrowse, false, true, false},   {nbEdit, 1, dsEdit, false, true, true},
      {nbCancel, 1, dsBrowse, false, true, false},  {nbInsert, 0, dsInsert, true, true, true},
      {nbPost, 1, dsBrowse, true, true, false},     {nbDelete, 1, dsBrowse, false, true, false},
      {nbRefresh, 1, dsBrowse, false, true, false},
  };
  for (const Step& s : steps) {
    // Clicks the middle of the button as the navigator itself lays it out, so the step tests the
    // hit test along with the action.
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
  // The presenter is shared by the whole program, so the former one is put back; a later test
  // would otherwise have its message boxes answered with Cancel.
  user::set_message_box_presenter(previous);
  EXPECT_EQ(parts.data->RecordCount(), 12);

  // A button left out of the set gets an empty rectangle, and the remaining two divide the whole
  // client width between them.
  nav->SetVisibleButtons(TButtonSet{nbPrior, nbNext});
  EXPECT_TRUE(nav->ButtonRect(nbFirst).IsEmpty());
  EXPECT_EQ(nav->ButtonRect(nbPrior).Width() + nav->ButtonRect(nbNext).Width(), nav->ClientWidth());
  parts.data->Close();
  EXPECT_FALSE(nav->ButtonEnabled(nbNext)) << "nothing acts on a closed dataset";
}

TEST_F(VclTest, EveryDBControlComesFromADescription) {
  // The controls name data sources, and the queries a connection, that come later in the text.
  // Such references, and Active = True on the queries, can therefore take effect only once the
  // named objects exist. The string is split to insert the path of the database file.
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
  const db_test::FormPtr form = db_test::read_form(text);
  EXPECT_EQ(find<TDBEdit>(form, u"OrderNo")->Text(), u"1003");
  EXPECT_EQ(find<TDBText>(form, u"SaleDate")->Caption(), u"12/01/2024");
  EXPECT_TRUE(find<TDBCheckBox>(form, u"Shipped")->Checked());
  EXPECT_EQ(find<TDBComboBox>(form, u"Qty")->Text(), u"2");
  // The field holds a customer number, but the control shows the company from the row with the
  // matching key.
  EXPECT_EQ(find<TDBLookupComboBox>(form, u"Customer")->Text(), u"Sight Diver");
  // This list box has no data field, so it just lists the customers' rows and writes nothing.
  EXPECT_EQ(find<TDBLookupListBox>(form, u"Customers")->Items()->Count(), 12);
  auto* nav = find<TDBNavigator>(form, u"Nav");
  // The navigator and the edit share OrdersSource, and the query sorts by OrderNo, so one step
  // forward takes the edit from 1003 to 1004.
  nav->BtnClick(nbNext);
  EXPECT_EQ(find<TDBEdit>(form, u"OrderNo")->Text(), u"1004");
  EXPECT_FALSE(nav->ButtonEnabled(nbInsert)) << "a query cannot be changed";
}

}  // namespace
