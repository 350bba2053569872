// TLookupLink and the lookup list and combo boxes built on it.
#include "platform/vcl/db_lookup.h"

#include "platform/vcl/db_controls.h"
#include "platform/vcl/forms.h"

namespace {

// Shows the records of one dataset as choices and writes the chosen record's key into a field of
// another. TLookupLink holds keys and texts in two parallel vectors, which read_list rebuilds from
// the list source; a control then copies the texts into its items and selects the row whose key
// equals the field's value. The other way, a click or change passes the item index to Choose,
// which starts editing and stores the key. The controls raise m_setting while they update
// themselves, so that their own handlers don't take the update for a user's choice.
template <typename T>
constexpr TPropInfo list_source_prop() {
  return ComponentProp<&T::ListSource, &T::SetListSource, T>("ListSource");
}

const TPropInfo kLookupListBoxProps[] = {
    vcl::data_source_prop<TDBLookupListBox>(),
    vcl::data_field_prop<TDBLookupListBox>(),
    list_source_prop<TDBLookupListBox>(),
    StrProp<&TDBLookupListBox::KeyField, &TDBLookupListBox::SetKeyField, TDBLookupListBox>("KeyField"),
    StrProp<&TDBLookupListBox::ListField, &TDBLookupListBox::SetListField, TDBLookupListBox>("ListField"),
};

const TPropInfo kLookupComboBoxProps[] = {
    vcl::data_source_prop<TDBLookupComboBox>(),
    vcl::data_field_prop<TDBLookupComboBox>(),
    list_source_prop<TDBLookupComboBox>(),
    StrProp<&TDBLookupComboBox::KeyField, &TDBLookupComboBox::SetKeyField, TDBLookupComboBox>("KeyField"),
    StrProp<&TDBLookupComboBox::ListField, &TDBLookupComboBox::SetListField, TDBLookupComboBox>("ListField"),
};

// The older combo's names for the same properties.
const TPropInfo kLookupComboProps[] = {
    ComponentProp<&TDBLookupCombo::ListSource, &TDBLookupCombo::SetListSource, TDBLookupCombo>(
        "LookupSource"),
    StrProp<&TDBLookupCombo::KeyField, &TDBLookupCombo::SetKeyField, TDBLookupCombo>("LookupField"),
    StrProp<&TDBLookupCombo::ListField, &TDBLookupCombo::SetListField, TDBLookupCombo>("LookupDisplay"),
};

// Keys match when they are the same value, numbers compared as numbers whatever their storage.
bool same_key(const TFieldValue& a, const TFieldValue& b) {
  auto number = [](const TFieldValue& v, double& out) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return out = static_cast<double>(*i), true;
    if (const auto* d = std::get_if<double>(&v)) return out = *d, true;
    return false;
  };
  double x = 0;
  double y = 0;
  // An integer 3 and a double 3.0 are different alternatives of the variant, so a == b would keep
  // them apart; as doubles they match.
  if (number(a, x) && number(b, y)) return x == y;
  // Two nulls don't match, so a null field selects no row even when a list record has a null key.
  return a == b && !std::holds_alternative<std::monostate>(a);
}

}  // namespace

VCL_DEFINE_CLASS(TDBLookupListBox, TCustomListBox, .Construct = &ConstructComponent<TDBLookupListBox>,
                 VCL_TABLE(Props, kLookupListBoxProps))
VCL_DEFINE_CLASS(TDBLookupComboBox, TCustomComboBox, .Construct = &ConstructComponent<TDBLookupComboBox>,
                 VCL_TABLE(Props, kLookupComboBoxProps))
VCL_DEFINE_CLASS(TDBLookupCombo, TDBLookupComboBox, .Construct = &ConstructComponent<TDBLookupCombo>,
                 VCL_TABLE(Props, kLookupComboProps))

class TLookupLink::ListLink : public TDataLink {
 public:
  explicit ListLink(TLookupLink* owner) : m_owner(owner) {}

 protected:
  void ActiveChanged() override { m_owner->read_list(); }
  void DataSetChanged() override { m_owner->read_list(); }
  // Left empty because the inherited version calls DataSetChanged, which would read the whole list
  // again each time the list dataset's cursor moves.
  void DataSetScrolled() override {}
  void RecordChanged(TField*) override { m_owner->read_list(); }

 private:
  TLookupLink* m_owner;
};

TLookupLink::TLookupLink() : m_list(std::make_unique<ListLink>(this)) {
  m_data.OnDataChange = MakeEvent<&TLookupLink::data_change>(this);
}

// Defined here, where ListLink is a complete type, because the unique_ptr needs that to delete it.
TLookupLink::~TLookupLink() = default;

TDataSource* TLookupLink::ListSource() const { return m_list->DataSource(); }

void TLookupLink::SetListSource(TDataSource* Value) {
  m_list->SetDataSource(Value);
  // Needed when one open source replaces another: the link stays active through the switch, so it
  // reports no change and the old list would remain.
  read_list();
}

void TLookupLink::SetKeyField(const String& Value) {
  m_key_field = Value;
  read_list();
}

void TLookupLink::SetListField(const String& Value) {
  m_list_field = Value;
  read_list();
}

void TLookupLink::read_list() {
  // Cleared before the lookups, so a closed source or an unknown field name leaves an empty list
  // and not the previous one.
  m_keys.clear();
  m_texts.clear();
  TDataSet* list = m_list->Active() ? m_list->DataSet() : nullptr;
  TField* key = list != nullptr ? list->FindField(m_key_field) : nullptr;
  // Without a ListField the list shows the keys.
  TField* text =
      list != nullptr ? list->FindField(m_list_field.empty() ? m_key_field : m_list_field) : nullptr;
  if (key != nullptr && text != nullptr) {
    for (int row = 0; row < list->ViewCount(); ++row) {
      // Every pass reads through the same two field objects and relies on this view to make them
      // answer for the row, for as long as it is in scope.
      TDataSet::TRecordView view(list, row);
      m_keys.push_back(key->Value());
      m_texts.push_back(text->DisplayText());
    }
  }
  // Runs for an empty result too, so that the control drops the items it still shows.
  OnListChange(nullptr);
}

void TLookupLink::FillItems(TStrings* Items) const {
  Items->BeginUpdate();
  Items->Clear();
  // Added in row order, because the controls hand the item index back to Choose as an index into
  // m_keys.
  for (const String& text : m_texts) Items->Add(text);
  Items->EndUpdate();
}

void TLookupLink::data_change(TObject*) { OnDataChange(nullptr); }

int TLookupLink::SelectedRow() const {
  const TField* field = m_data.Field();
  if (field == nullptr) return -1;
  const TFieldValue value = field->Value();
  for (std::size_t i = 0; i < m_keys.size(); ++i) {
    // With duplicate keys the first matching row wins.
    if (same_key(m_keys[i], value)) return static_cast<int>(i);
  }
  return -1;
}

// With keys 10, 20 and 30, row 1 stores 20. Row -1, which stands for no selection, is refused like
// a row past the end, and the caller then restores its selection.
bool TLookupLink::Choose(int Row) {
  TField* field = m_data.Field();
  if (field == nullptr || Row < 0 || Row >= static_cast<int>(m_keys.size())) return false;
  // ReadOnly is tested first so that a field that can't be written doesn't put the dataset into
  // edit mode.
  if (field->ReadOnly() || !m_data.Edit()) return false;
  try {
    field->SetValue(m_keys[static_cast<std::size_t>(Row)]);
  } catch (...) {
    // A value the field rejects is reported here and becomes a plain false, so the control can go
    // back to the stored value.
    Application->HandleException(nullptr);
    return false;
  }
  return true;
}

TDBLookupListBox::TDBLookupListBox(TComponent* AOwner) : TCustomListBox(AOwner) {
  m_lookup.OnListChange = MakeEvent<&TDBLookupListBox::list_change>(this);
  m_lookup.OnDataChange = MakeEvent<&TDBLookupListBox::data_change>(this);
}

void TDBLookupListBox::list_change(TObject*) {
  m_setting = true;
  m_lookup.FillItems(Items());
  // Must follow FillItems, since the row refers to the new items.
  SetItemIndex(m_lookup.SelectedRow());
  m_setting = false;
}

void TDBLookupListBox::data_change(TObject*) {
  m_setting = true;
  SetItemIndex(m_lookup.SelectedRow());
  m_setting = false;
}

void TDBLookupListBox::Click() {
  // Without a bound field the box works as an ordinary list and the click goes straight on. With
  // one, a key that can't be stored puts the selection back, and the inherited Click doesn't run.
  if (!m_setting && m_lookup.Data().Field() != nullptr && !m_lookup.Choose(ItemIndex())) {
    data_change(nullptr);
    return;
  }
  TCustomListBox::Click();
}

TDBLookupComboBox::TDBLookupComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
  SetStyle(csDropDownList);
  m_lookup.OnListChange = MakeEvent<&TDBLookupComboBox::list_change>(this);
  m_lookup.OnDataChange = MakeEvent<&TDBLookupComboBox::data_change>(this);
  SetOnChange(MakeEvent<&TDBLookupComboBox::changed>(this));
}

void TDBLookupComboBox::list_change(TObject*) {
  m_setting = true;
  m_lookup.FillItems(Items());
  SetItemIndex(m_lookup.SelectedRow());
  m_setting = false;
}

void TDBLookupComboBox::data_change(TObject*) {
  m_setting = true;
  SetItemIndex(m_lookup.SelectedRow());
  m_setting = false;
}

void TDBLookupComboBox::changed(TObject*) {
  if (m_setting) return;
  // When the key can't be stored, the selection returns to the field's row, or to none when no row
  // has its value.
  if (!m_lookup.Choose(ItemIndex())) data_change(nullptr);
}
