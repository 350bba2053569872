// The dataset layer: the cursor, editing through the record buffer, field conversions, what data links
// hear, freeing in any order, and datasets and sources read from form descriptions.
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/unicode.h"
#include "platform/vcl/db_memory.h"
#include "platform/vcl/db_source.h"
#include "platform/vcl/form_reader.h"
#include "tests/platform/vcl/vcl_test.h"

namespace {

using vcl_test::VclTest;

// Drives memory datasets through their public calls and checks what the cursor, the fields and the
// data links then report. Most tests start from the same small customer table, whose ids, names
// and balances follow from the record number, so expected values can be worked out by hand. Each
// test is one running sequence: the cursor position, edit state and field values left by one step
// are the starting point of the next, so steps cannot be reordered freely. Smart pointers release
// the objects through `Free`, also when an assertion ends a test early.
struct FreeObject {
  void operator()(TObject* o) const { o->Free(); }
};
template <typename T>
using Owned = std::unique_ptr<T, FreeObject>;

// Customers 1 to `count`, named "C1" and so on, with a balance of ten times the number.
Owned<TMemoryDataSet> customers(TComponent* owner, int count) {
  // The pointer frees the dataset even when `owner` is not null, so it has to go before the owner
  // does. A caller gets that order by declaring the owner first.
  Owned<TMemoryDataSet> data(New<TMemoryDataSet>(owner));
  data->SetName(u"Customers");
  data->AddFieldDef(u"Id", ftInteger);
  data->AddFieldDef(u"Name", ftString, 10);
  data->AddFieldDef(u"Balance", ftFloat);
  data->Open();
  for (int i = 1; i <= count; ++i) {
    // Values go by position, in the order the fields were defined: record 2 is 2, "C2", 20.0.
    data->AppendRecord({std::int64_t{i}, kernel::to_utf16("C" + std::to_string(i)), 10.0 * i});
  }
  // Appending leaves the cursor at the end; callers count on starting at record 1 with Bof true.
  data->First();
  return data;
}

// The ids from the current record to the end, read by walking the cursor as programs do.
std::vector<std::int64_t> ids_to_end(TDataSet* data) {
  std::vector<std::int64_t> ids;
  // The lookup says "id" while the field is "Id", so it also relies on names matching without
  // regard to case. The cursor is left at the end, and a call made after `Last()` returns nothing
  // because Eof is already true.
  for (; !data->Eof(); data->Next()) ids.push_back(data->FieldByName(u"id")->AsInteger());
  return ids;
}

TEST_F(VclTest, DataSetCursorMovesAndStopsAtTheEnds) {
  auto data = customers(nullptr, 5);
  struct Step {
    const char* what;
    void (*move)(TDataSet*);
    int rec_no;
    bool bof;
    bool eof;
  };
  // Each step starts where the one before stopped. `MoveBy` returns the distance really covered,
  // with its sign: from record 4, asking for 5 gives 1, and asking for -9 gives -3. Running into
  // an end sets Bof or Eof but keeps the end record current.
  const Step steps[] = {
      {"opened", [](TDataSet*) {}, 1, true, false},
      {"next", [](TDataSet* d) { d->Next(); }, 2, false, false},
      {"move by 2", [](TDataSet* d) { EXPECT_EQ(d->MoveBy(2), 2); }, 4, false, false},
      {"move past the end", [](TDataSet* d) { EXPECT_EQ(d->MoveBy(5), 1); }, 5, false, true},
      {"next at the end", [](TDataSet* d) { d->Next(); }, 5, false, true},
      {"prior", [](TDataSet* d) { d->Prior(); }, 4, false, false},
      {"move before the start", [](TDataSet* d) { EXPECT_EQ(d->MoveBy(-9), -3); }, 1, true, false},
      {"last", [](TDataSet* d) { d->Last(); }, 5, false, true},
      {"rec no 3", [](TDataSet* d) { d->SetRecNo(3); }, 3, false, false},
      {"first", [](TDataSet* d) { d->First(); }, 1, true, false},
  };
  for (const Step& s : steps) {
    s.move(data.get());
    EXPECT_EQ(data->RecNo(), s.rec_no) << s.what;
    EXPECT_EQ(data->Bof(), s.bof) << s.what;
    EXPECT_EQ(data->Eof(), s.eof) << s.what;
    // Ids equal record numbers here, so this shows that field reads follow the cursor.
    EXPECT_EQ(data->FieldByName(u"Id")->AsInteger(), s.rec_no) << s.what;
  }
  // Needs the cursor on record 1, where the last step left it. It also shows that merely arriving
  // on the last record does not set Eof: if it did, the walk would stop before collecting 5.
  EXPECT_EQ(ids_to_end(data.get()), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));

  // With no records, both ends are true at once and the record number is 0. Moving covers no
  // distance and fields read as null, but deleting throws. Once closed, even moving throws.
  auto empty = customers(nullptr, 0);
  EXPECT_TRUE(empty->Bof() && empty->Eof());
  EXPECT_EQ(empty->RecNo(), 0);
  EXPECT_EQ(empty->MoveBy(1), 0);
  EXPECT_TRUE(empty->FieldByName(u"Name")->IsNull());
  EXPECT_THROW(empty->Delete(), EDatabaseError);
  empty->Close();
  EXPECT_THROW(empty->Next(), EDatabaseError);
}

TEST_F(VclTest, DataSetEditsThroughItsRecordBuffer) {
  auto data = customers(nullptr, 3);
  // The same field object serves the whole test: what it reads depends on the current record, the
  // edit buffer or a record view in force.
  TField* name = data->FieldByName(u"Name");
  EXPECT_THROW(name->SetAsString(u"X"), EDatabaseError) << "not editing";

  data->Next();
  data->Edit();
  name->SetAsString(u"Changed");
  {
    // While this view lives, fields read row 0 instead of the current row. The inner scope ends
    // it, so the checks that follow read record 2 again.
    TDataSet::TRecordView other(data.get(), 0);
    EXPECT_EQ(name->AsString(), u"C1") << "other rows read the records";
  }
  data->Cancel();
  EXPECT_EQ(name->AsString(), u"C2") << "cancel drops the buffer";

  data->Edit();
  name->SetAsString(u"A much longer name");
  data->Next();  // moving posts
  // `Next` went on to record 3, so step back to the one that was edited.
  data->Prior();
  EXPECT_EQ(name->AsString(), u"A much lon") << "cut to the field's size";

  data->Insert();
  // Three stored records and the one not yet posted. Record 2 was current, at index 1, and the new
  // row takes that index.
  EXPECT_EQ(data->ViewCount(), 4);
  EXPECT_EQ(data->CurrentIndex(), 1) << "a new record goes before the current one";
  data->FieldByName(u"Id")->SetAsInteger(9);
  {
    // View indexes start at 0 and count the unposted row: id 2 was at index 1 and is now at 2.
    TDataSet::TRecordView after(data.get(), 2);
    EXPECT_EQ(data->FieldByName(u"Id")->AsInteger(), 2) << "rows after the new one move down";
  }
  data->Post();
  data->Append();
  data->FieldByName(u"Id")->SetAsInteger(10);
  data->Post();
  data->First();
  EXPECT_EQ(ids_to_end(data.get()), (std::vector<std::int64_t>{1, 9, 2, 3, 10}));

  // Record numbers start at 1, unlike view indexes, so this is the inserted record with id 9. The
  // ids then go from 1, 9, 2, 3, 10 to 1, 2, 3, 10, and deleting the last leaves 1, 2, 3.
  data->SetRecNo(2);
  data->Delete();
  EXPECT_EQ(data->FieldByName(u"Id")->AsInteger(), 2) << "the record after the deleted one is current";
  data->Last();
  data->Delete();
  EXPECT_EQ(data->FieldByName(u"Id")->AsInteger(), 3) << "deleting the last leaves the new last current";
  EXPECT_EQ(data->RecordCount(), 3);

  // A cancelled append leaves no record behind and returns to the last one.
  data->Append();
  data->Cancel();
  EXPECT_EQ(data->RecordCount(), 3);
  EXPECT_EQ(data->RecNo(), 3);
  EXPECT_THROW(data->Post(), EDatabaseError) << "nothing to post";

  data->Close();
  data->Open();
  EXPECT_EQ(data->RecordCount(), 3) << "a memory dataset keeps its records while closed";
}

TEST_F(VclTest, FieldsConvertTheirValues) {
  Owned<TMemoryDataSet> data(New<TMemoryDataSet>(nullptr));
  data->AddFieldDef(u"S", ftString, 8);
  data->AddFieldDef(u"I", ftInteger);
  data->AddFieldDef(u"F", ftFloat);
  data->AddFieldDef(u"B", ftBoolean);
  data->AddFieldDef(u"D", ftDateTime);
  data->Open();
  // Puts the dataset in a state where fields can be set. This one record stays unposted through
  // all the cases.
  data->Append();
  struct Case {
    const char16_t* field;
    const char16_t* text;
    const char16_t* shown;  // nullptr: refused, the value stays
  };
  // Cases run in order on the same record, so a refused text is checked against the value an
  // earlier case left: "4x" must leave 42. 99999999999999999999 is beyond 64 bits and 1e400 beyond
  // a double; 29 February passes for 2024 but not for 2023. The empty text for "I" comes last
  // because the null check after the loop depends on it.
  const Case cases[] = {
      {u"I", u" 42 ", u"42"},
      {u"I", u"4x", nullptr},
      {u"I", u"99999999999999999999", nullptr},
      {u"F", u"2.5", u"2.5"},
      {u"F", u"1e400", nullptr},
      {u"B", u"yes", u"True"},
      {u"B", u"FALSE", u"False"},
      {u"B", u"maybe", nullptr},
      {u"D", u"2024-02-29", u"29/02/2024"},
      {u"D", u"05/03/2001 14:30", u"05/03/2001 14:30:00"},
      {u"D", u"2023-02-29", nullptr},
      {u"D", u"31/12/1999 25:00", nullptr},
      {u"S", u"abcdefghij", u"abcdefgh"},
      {u"I", u"", u""},
  };
  for (const Case& c : cases) {
    TField* field = data->FieldByName(c.field);
    const String before = field->AsString();
    if (c.shown == nullptr) {
      EXPECT_THROW(field->SetAsString(c.text), EConvertError) << kernel::to_utf8(c.text);
      EXPECT_EQ(field->AsString(), before) << kernel::to_utf8(c.text);
      continue;
    }
    field->SetAsString(c.text);
    EXPECT_EQ(field->AsString(), c.shown) << kernel::to_utf8(c.text);
  }
  // A null also reads as an empty text, so the comparison in the loop could not tell the two
  // apart.
  EXPECT_TRUE(data->FieldByName(u"I")->IsNull()) << "an empty text clears a number";
  data->FieldByName(u"F")->SetAsInteger(3);
  EXPECT_DOUBLE_EQ(data->FieldByName(u"F")->AsFloat(), 3.0);
  EXPECT_EQ(data->FieldByName(u"F")->Alignment(), taRightJustify);
  EXPECT_EQ(data->FieldByName(u"S")->DisplayWidth(), 8);
  // The two lookups differ on an unknown name: `FieldByName` throws, `FindField` returns null.
  EXPECT_THROW(data->FieldByName(u"Missing"), EDatabaseError);
  EXPECT_EQ(data->FindField(u"missing"), nullptr);
}

// A data link that writes down what it hears.
class RecordingLink : public TDataLink {
 public:
  // Events in order of arrival. Tests compare the whole list, so an extra or missing notification
  // fails as well as a wrong one.
  std::vector<std::string> heard;
  std::string name_on_update;

 protected:
  void ActiveChanged() override { heard.push_back(Active() ? "active" : "inactive"); }
  void DataSetChanged() override { heard.push_back("dataset"); }
  void DataSetScrolled() override { heard.push_back("scrolled"); }
  // A null field stands for a change to the whole record.
  void RecordChanged(TField* Field) override { heard.push_back(Field ? "field" : "record"); }
  void EditingChanged() override { heard.push_back(Editing() ? "editing" : "browsing"); }
  void UpdateData() override { heard.push_back("update"); }
};

TEST_F(VclTest, DataLinksHearTheDataSetThroughTheirSource) {
  Owned<TComponent> form(New<TComponent>(nullptr));
  auto data = customers(form.get(), 3);
  // Closed before it is linked, so that the opening is the first thing the link can hear.
  data->Close();
  auto* source = New<TDataSource>(form.get());
  RecordingLink link;
  link.SetDataSource(source);
  source->SetDataSet(data.get());
  EXPECT_TRUE(link.heard.empty()) << "a closed dataset says nothing";

  data->Open();
  data->Next();
  data->Edit();
  data->FieldByName(u"Name")->SetAsString(u"Z");
  data->Post();
  // "update" comes before "browsing": links are asked for pending input while the record can still
  // be written.
  EXPECT_EQ(link.heard, (std::vector<std::string>{"active", "dataset", "scrolled", "editing", "field",
                                                  "update", "browsing", "dataset"}));

  link.heard.clear();
  source->SetEnabled(false);
  data->Next();
  EXPECT_EQ(link.heard, (std::vector<std::string>{"inactive"}));
  source->SetEnabled(true);
  // Between these calls the cursor moves twice, yet no "scrolled" is heard; enabling the controls
  // again reports changes of the dataset instead.
  data->DisableControls();
  data->Next();
  data->Prior();
  data->EnableControls();
  EXPECT_EQ(link.heard, (std::vector<std::string>{"inactive", "active", "dataset", "dataset", "dataset"}));

  // Freed in any order, nothing is left pointing at what is gone (the sanitizers watch).
  link.heard.clear();
  // Frees the dataset ahead of its owner, the form. The link hears that it is inactive and the
  // source drops its pointer; freeing the source next must clear the link's pointer in the same
  // way.
  data.reset();
  EXPECT_EQ(link.heard, (std::vector<std::string>{"inactive"}));
  EXPECT_EQ(source->DataSet(), nullptr);
  source->Free();
  EXPECT_EQ(link.DataSource(), nullptr);
}

TEST_F(VclTest, FieldDataLinkFollowsItsFieldAndWritesBeforeAPost) {
  auto data = customers(nullptr, 2);
  Owned<TDataSource> source(New<TDataSource>(nullptr));
  source->SetDataSet(data.get());
  // A minimal data-aware control: `shown` is what it displays, `typed` is input not yet written to
  // the field.
  struct Control {
    TFieldDataLink link{nullptr};
    String shown;
    String typed;
    // The link has no field while the dataset is closed, so null has to be handled here.
    void data_change(TObject*) { shown = link.Field() != nullptr ? link.Field()->AsString() : u"-"; }
    void update_data(TObject*) { link.Field()->SetAsString(typed); }
  } control;
  // Events are connected before the source and field name are set, because binding the field is
  // what first fills `shown`.
  control.link.OnDataChange = MakeEvent<&Control::data_change>(&control);
  control.link.OnUpdateData = MakeEvent<&Control::update_data>(&control);
  control.link.SetDataSource(source.get());
  control.link.SetFieldName(u"Name");
  EXPECT_EQ(control.shown, u"C1");
  data->Next();
  EXPECT_EQ(control.shown, u"C2");

  ASSERT_TRUE(control.link.Edit());
  control.typed = u"Typed";
  // Tells the link that input is waiting, so that `Post` calls `update_data` to fetch `typed`.
  control.link.Modified();
  data->Post();
  EXPECT_EQ(data->FieldByName(u"Name")->AsString(), u"Typed") << "the control wrote before the post";
  data->Close();
  EXPECT_EQ(control.shown, u"-");
  EXPECT_EQ(control.link.Field(), nullptr);

  source->SetAutoEdit(false);
  data->Open();
  EXPECT_FALSE(control.link.Edit()) << "without AutoEdit a control does not start editing";
}

// The source names Table1 before it is declared, and the table is set active before its fields
// appear. Both settings can take effect only once the later objects have been read.
constexpr std::string_view kDataForm = R"(
object DataForm: TComponent
  object Source1: TDataSource
    DataSet = Table1
  end
  object Table1: TMemoryDataSet
    Active = True
    object Table1Code: TIntegerField
      FieldName = 'Code'
      DisplayLabel = 'Part code'
    end
    object Table1Title: TStringField
      FieldName = 'Title'
      Size = 30
    end
  end
end
)";

TEST_F(VclTest, DataSetsAndSourcesComeFromADescription) {
  Owned<TComponent> form(New<TComponent>(nullptr));
  ReadFormDescription(form.get(), kDataForm);
  auto* source = dynamic_cast<TDataSource*>(form->FindComponent(u"Source1"));
  auto* table = dynamic_cast<TMemoryDataSet*>(form->FindComponent(u"Table1"));
  ASSERT_NE(source, nullptr);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(source->DataSet(), table) << "a reference to a component read later";
  EXPECT_TRUE(table->Active()) << "opened once the form was read";
  ASSERT_EQ(table->FieldCount(), 2);
  EXPECT_EQ(table->Fields(0)->DisplayName(), u"Part code");
  EXPECT_EQ(table->Fields(1)->Size(), 30);
  EXPECT_EQ(table->Fields(1)->Owner(), form.get()) << "fields of a description belong to the form";
  // Values follow the order of the described fields, Code and then Title; the appended record
  // becomes current.
  table->AppendRecord({std::int64_t{7}, u"Gear"});
  EXPECT_EQ(table->FieldByName(u"Title")->AsString(), u"Gear");

  Owned<TComponent> broken(New<TComponent>(nullptr));
  std::string text(kDataForm);
  // 16 is the length of "DataSet = Table1". The new text names a component that does not exist.
  text.replace(text.find("DataSet = Table1"), 16, "DataSet = Table9");
  EXPECT_THROW(ReadFormDescription(broken.get(), text), EReadError);

  Owned<TComponent> lenient(New<TComponent>(nullptr));
  std::vector<String> warnings;
  TFormReadContext context;
  // Setting a warning handler changes the outcome: the same unresolved reference that threw above
  // is reported here, and reading goes on to the end.
  context.OnWarning = [&](const String& w) { warnings.push_back(w); };
  ReadFormDescription(lenient.get(), text, context);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(kernel::to_utf8(warnings[0]).find("Source1.DataSet = Table9"), std::string::npos);
}

}  // namespace
