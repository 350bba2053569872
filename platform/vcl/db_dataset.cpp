// TDataSet: opening and closing, binding fields to columns, the cursor, editing through a record
// buffer, and telling the data sources of every change.
#include "platform/vcl/db_dataset.h"

#include <algorithm>

#include "platform/vcl/db_source.h"

namespace {

// Holds all rows in memory and moves a cursor over them by index. Opening takes the columns and
// rows from the subclass, binds the fields to column numbers and converts the values; after that
// fields read through value_of and write through set_value_of. Writes go to m_buffer alone, which
// Post moves into m_records and Cancel drops. Moves and new edits first pass CheckBrowseMode, so a
// pending edit is posted before the cursor leaves it. Members are brought up to date before
// DataEvent tells the sources, because listeners read the dataset while they are being told.
const TPropInfo kDataSetProps[] = {
    BoolProp<&TDataSet::Active, &TDataSet::SetActive>("Active"),
};

// Folds only A to Z, so names that differ in the case of an accented letter count as different.
char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool same_name(const String& a, const String& b) {
  // The sizes are compared first because std::equal, given only the start of b, would read past
  // its end if b were shorter.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

void free_field(TField* field) { field->Free(); }

// A field made for a column when the description gives none.
std::unique_ptr<TField, void (*)(TField*)> default_field(const TFieldDef& def) {
  TField* field = nullptr;
  switch (def.DataType) {
    case ftInteger:
      field = New<TIntegerField>(nullptr);
      break;
    case ftFloat:
      field = New<TFloatField>(nullptr);
      break;
    case ftBoolean:
      field = New<TBooleanField>(nullptr);
      break;
    case ftDateTime:
      field = New<TDateTimeField>(nullptr);
      break;
    case ftMemo:
      field = New<TMemoField>(nullptr);
      break;
    default:
      field = New<TStringField>(nullptr);
      break;
  }
  // Owned before the setters run, so the field is freed if one of them raises.
  std::unique_ptr<TField, void (*)(TField*)> owned(field, &free_field);
  field->SetFieldName(def.Name);
  // A string column that reports no size gets 20.
  if (def.DataType == ftString) field->SetSize(def.Size > 0 ? def.Size : 20);
  return owned;
}

// value_of returns a reference, so a missing value needs an object that outlives the call.
const TFieldValue kNull;

}  // namespace

VCL_DEFINE_CLASS(TDataSet, TComponent, VCL_TABLE(Props, kDataSetProps))

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner) {}

TDataSet::~TDataSet() {
  // Set directly and not through set_state, so no event goes out from a half-destroyed dataset.
  m_state = dsInactive;
  for (TDataSource* source : std::vector<TDataSource*>(m_sources)) source->detach_data_set();
  // Fields owned elsewhere can outlive the dataset, so they must lose their pointer to it; the
  // made ones lose it before they are freed below.
  for (TField* field : m_fields) {
    field->m_data_set = nullptr;
    field->m_field_no = -1;
  }
  m_fields.clear();
  m_default_fields.clear();
}

void TDataSet::SetActive(bool Value) {
  if (ComponentState().Contains(csLoading)) {
    m_streamed_active = Value;
    return;
  }
  if (Value == Active()) return;
  if (Value) {
    open();
  } else {
    close();
  }
}

void TDataSet::Loaded() {
  TComponent::Loaded();
  // The wish is cleared as it is read, so a later Loaded does not open the dataset again.
  if (!std::exchange(m_streamed_active, false)) return;
  open();
}

void TDataSet::open() {
  // Filled as locals, so a failing InternalOpen or a row of the wrong width leaves the members
  // untouched.
  std::vector<TFieldDef> defs;
  std::vector<std::vector<TFieldValue>> rows;
  InternalOpen(defs, rows);
  for (const auto& row : rows) {
    // bind_fields indexes the rows by column number without a check and relies on this.
    if (row.size() != defs.size()) throw EDatabaseError(u"A record does not have a value for every column");
  }
  m_field_defs = std::move(defs);
  m_records = std::move(rows);
  try {
    bind_fields();
  } catch (...) {
    // Hands the rows back as closing would, so a subclass that keeps its records in memory does
    // not lose them when binding fails. The state is still dsInactive here, and the caller gets
    // the same exception.
    std::vector<std::vector<TFieldValue>> rows_back = std::move(m_records);
    m_records.clear();
    for (TField* field : m_fields) field->m_field_no = -1;
    m_default_fields.clear();
    std::erase_if(m_fields, [](TField* f) { return f->m_data_set == nullptr; });
    InternalClose(rows_back);
    throw;
  }
  // The cursor and both flags are set before set_state, whose event makes listeners read them.
  // Three rows give 0, Bof on and Eof off; no rows give -1 with both on.
  m_current = m_records.empty() ? -1 : 0;
  m_bof = true;
  m_eof = m_records.empty();
  set_state(dsBrowse);
}

// Binds the fields of the description to the columns of their names, converting each record's value
// to the field's type, or makes a field per column when the description gives none.
void TDataSet::bind_fields() {
  if (m_fields.empty()) {
    for (const TFieldDef& def : m_field_defs) {
      auto field = default_field(def);
      field->m_data_set = this;
      m_fields.push_back(field.get());
      m_default_fields.push_back(std::move(field));
    }
    for (std::size_t i = 0; i < m_fields.size(); ++i) m_fields[i]->m_field_no = static_cast<int>(i);
  } else {
    for (TField* field : m_fields) {
      const auto def = std::find_if(m_field_defs.begin(), m_field_defs.end(), [&](const TFieldDef& d) {
        return same_name(d.Name, field->FieldName());
      });
      if (def == m_field_defs.end()) {
        throw EDatabaseError(Name() + u": Field '" + field->FieldName() + u"' not found");
      }
      // The field number is the column's position: with columns ID and Name, a field called "name"
      // gets 1.
      field->m_field_no = static_cast<int>(def - m_field_defs.begin());
    }
  }
  for (auto& row : m_records) {
    for (TField* field : m_fields) {
      TFieldValue& value = row[static_cast<std::size_t>(field->m_field_no)];
      try {
        // Converted in place, so m_records holds values of the fields' types from here on; a
        // column without a field keeps its value as delivered.
        value = field->Converted(value);
      } catch (const EConvertError& e) {
        throw EDatabaseError(Name() + u": Field '" + field->FieldName() + u"': " + e.Message());
      }
    }
  }
}

void TDataSet::close() {
  // The edit buffer is dropped without a post, so closing discards an unfinished edit.
  m_buffer.clear();
  InternalClose(m_records);
  m_records.clear();
  m_field_defs.clear();
  m_current = -1;
  m_bof = m_eof = true;
  for (TField* field : m_fields) field->m_field_no = -1;
  set_state(dsInactive);
  // The made fields go once the links have heard that the dataset closed.
  for (const auto& field : m_default_fields) {
    // The field is cut loose from the dataset and from m_fields before it is freed. With no
    // persistent fields m_fields ends up empty, which makes the next opening create fields anew.
    field->m_data_set = nullptr;
    std::erase(m_fields, field.get());
  }
  m_default_fields.clear();
}

void TDataSet::set_state(TDataSetState State) {
  if (m_state == State) return;
  m_state = State;
  DataEvent(deUpdateState);
}

void TDataSet::check_active() const {
  if (!Active()) throw EDatabaseError(Name() + u": Cannot perform this operation on a closed dataset");
}

void TDataSet::First() {
  check_active();
  CheckBrowseMode();
  m_current = m_records.empty() ? -1 : 0;
  m_bof = true;
  m_eof = m_records.empty();
  DataEvent(deDataSetScroll);
}

void TDataSet::Last() {
  check_active();
  CheckBrowseMode();
  // For an empty dataset this gives -1, the mark for no current record.
  m_current = RecordCount() - 1;
  m_eof = true;
  m_bof = m_records.empty();
  DataEvent(deDataSetScroll);
}

int TDataSet::MoveBy(int Distance) {
  check_active();
  CheckBrowseMode();
  if (m_records.empty()) {
    m_bof = m_eof = true;
    return 0;
  }
  int moved = 0;
  if (Distance > 0) {
    // With 5 records and the cursor at index 3, a distance of 4 is cut to 1, and Eof turns on
    // because the move fell short. A distance of 1 lands on the last record with Eof still off;
    // only the next attempt turns it on, moving 0 and sending no scroll event.
    moved = std::min(Distance, RecordCount() - 1 - m_current);
    m_eof = moved < Distance;
    m_bof = false;
  } else if (Distance < 0) {
    // Both numbers are negative here: from index 2 a distance of -5 becomes -2, and Bof turns on
    // since -2 is greater than -5.
    moved = std::max(Distance, -m_current);
    m_bof = moved > Distance;
    m_eof = false;
  }
  if (moved != 0) {
    m_current += moved;
    DataEvent(deDataSetScroll);
  }
  return moved;
}

int TDataSet::RecNo() const { return m_state == dsInsert || m_current < 0 ? 0 : m_current + 1; }

void TDataSet::SetRecNo(int Value) {
  check_active();
  if (m_records.empty()) return;
  CheckBrowseMode();
  // Clamped after the post, which may have added a record. Asking for record 10 of 5 from index 1
  // moves by 5 - 1 - 1 = 3 to index 4; as the distance always fits, this does not turn on Bof or
  // Eof.
  MoveBy(std::clamp(Value, 1, RecordCount()) - 1 - m_current);
}

void TDataSet::begin_edit_state(TDataSetState State, int InsertAt) {
  check_active();
  if (!CanModify()) throw EDatabaseError(Name() + u": Cannot modify a read-only dataset");
  CheckBrowseMode();
  if (State == dsInsert) {
    // One empty value per column, so set_value_of can index the buffer by field number.
    m_buffer.assign(m_field_defs.size(), TFieldValue());
    m_current = InsertAt;
    m_bof = m_eof = false;
    set_state(dsInsert);
    // An insert adds a row to ViewCount, so listeners hear of a changed dataset as well as of the
    // new state.
    DataEvent(deDataSetChange);
    return;
  }
  // A copy, so the stored record stays as it was until Post; it needs a current record, which Edit
  // ensures by appending when there is none.
  m_buffer = m_records[static_cast<std::size_t>(m_current)];
  set_state(dsEdit);
}

void TDataSet::Edit() {
  if (m_state == dsEdit || m_state == dsInsert) return;
  check_active();
  if (m_records.empty()) {
    Append();
    return;
  }
  begin_edit_state(dsEdit, 0);
}

void TDataSet::Insert() {
  check_active();
  // An empty dataset has the cursor at -1, and the new record then goes to 0.
  begin_edit_state(dsInsert, std::max(m_current, 0));
}

void TDataSet::Append() {
  check_active();
  begin_edit_state(dsInsert, RecordCount());
}

void TDataSet::Post() {
  if (m_state != dsEdit && m_state != dsInsert) {
    throw EDatabaseError(Name() + u": Dataset not in edit or insert mode");
  }
  // Sent while the state still allows writing, so that controls can put their text into the
  // buffer. If one raises, the buffer and the state stay and the edit goes on.
  DataEvent(deUpdateRecord);
  const auto at = static_cast<std::size_t>(m_current);
  if (m_state == dsInsert) {
    // The cursor already holds the new record's place: inserted at 1 among 3 records, it becomes
    // record 1 and the old 1 and 2 become 2 and 3.
    m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(at), std::move(m_buffer));
  } else {
    m_records[at] = std::move(m_buffer);
  }
  m_buffer.clear();
  set_state(dsBrowse);
  DataEvent(deDataSetChange);
}

void TDataSet::Cancel() {
  if (m_state != dsEdit && m_state != dsInsert) return;
  const bool inserting = m_state == dsInsert;
  m_buffer.clear();
  // A cancelled append to 3 records takes the cursor from 3 back to 2, or to -1 when there are no
  // records; an insert at 1 leaves it on the record it would have preceded.
  if (inserting) m_current = std::min(m_current, RecordCount() - 1);
  set_state(dsBrowse);
  DataEvent(inserting ? deDataSetChange : deRecordChange);
}

void TDataSet::Delete() {
  check_active();
  if (m_state == dsInsert) {
    // The new record is not in m_records yet, so dropping the buffer is all there is to delete.
    Cancel();
    return;
  }
  if (m_records.empty())
    throw EDatabaseError(Name() + u": Cannot perform this operation on an empty dataset");
  if (!CanModify()) throw EDatabaseError(Name() + u": Cannot modify a read-only dataset");
  // Drops the edit first, so its buffer is not posted into a record about to go.
  if (m_state == dsEdit) Cancel();
  m_records.erase(m_records.begin() + m_current);
  // The record after the deleted one takes its index. Deleting the last of 3 moves the cursor from
  // 2 to 1, and deleting the only one gives -1.
  m_current = std::min(m_current, RecordCount() - 1);
  m_bof = m_current <= 0;
  m_eof = m_records.empty();
  DataEvent(deDataSetChange);
}

void TDataSet::CheckBrowseMode() {
  // An exception from Post passes through to the caller, so a move or a new edit stops before the
  // cursor has changed.
  if (m_state == dsEdit || m_state == dsInsert) Post();
}

TField* TDataSet::Fields(int Index) const {
  if (Index < 0 || Index >= FieldCount()) throw EListError(u"List index out of bounds");
  return m_fields[static_cast<std::size_t>(Index)];
}

TField* TDataSet::FindField(const String& FieldName) const {
  for (TField* field : m_fields) {
    if (same_name(field->FieldName(), FieldName)) return field;
  }
  return nullptr;
}

TField* TDataSet::FieldByName(const String& FieldName) const {
  TField* field = FindField(FieldName);
  if (field == nullptr) throw EDatabaseError(Name() + u": Field '" + FieldName + u"' not found");
  return field;
}

void TDataSet::EnableControls() {
  // A call without a matching DisableControls is ignored, so the count cannot go below zero.
  if (m_disable_count == 0) return;
  if (--m_disable_count == 0) DataEvent(deDataSetChange);
}

// The field gets its column number in bind_fields, at the next opening.
void TDataSet::add_field(TField* Field) { m_fields.push_back(Field); }

void TDataSet::remove_field(TField* Field) {
  std::erase(m_fields, Field);
  Field->m_field_no = -1;
  if (Active() && !ComponentState().Contains(csDestroying)) DataEvent(deDataSetChange);
}

const TFieldValue& TDataSet::value_of(int FieldNo) const {
  // Rows are counted as a grid shows them. With 3 records and an insert at 1, row 0 is record 0,
  // row 1 is the buffer, and rows 2 and 3 are records 1 and 2.
  const int row = m_view >= 0 ? m_view : m_current;
  if (row < 0) return kNull;
  // An unbound field's number of -1 turns into a huge index here, so the size checks below give
  // the null value.
  const auto no = static_cast<std::size_t>(FieldNo);
  if ((m_state == dsEdit || m_state == dsInsert) && row == m_current) {
    return no < m_buffer.size() ? m_buffer[no] : kNull;
  }
  // Rows after the one being inserted are the records one place further up.
  const int record = m_state == dsInsert && row > m_current ? row - 1 : row;
  if (record >= RecordCount()) return kNull;
  const auto& values = m_records[static_cast<std::size_t>(record)];
  return no < values.size() ? values[no] : kNull;
}

void TDataSet::set_value_of(TField* Field, const TFieldValue& Value) {
  if (m_state != dsEdit && m_state != dsInsert) {
    throw EDatabaseError(Name() + u": Dataset not in edit or insert mode");
  }
  if (Field->m_field_no < 0) throw EDatabaseError(u"Field '" + Field->FieldName() + u"' is not open");
  // While a view shows another row, the write would land in the current record's buffer, so it is
  // refused.
  if (m_view >= 0 && m_view != m_current) throw EDatabaseError(u"Only the current record can be changed");
  m_buffer[static_cast<std::size_t>(Field->m_field_no)] = Value;
  DataEvent(deFieldChange, Field);
}

void TDataSet::DataEvent(TDataEvent Event, TField* Field) {
  // The update request passes even while controls are disabled, since Post depends on it to
  // collect what the controls hold.
  if (m_disable_count > 0 && Event != deUpdateRecord) return;
  // Walks a copy, so a handler that attaches or detaches a source does not invalidate the loop's
  // iterators.
  for (TDataSource* source : std::vector<TDataSource*>(m_sources)) source->DataEvent(Event, Field);
}

TDataSet::TRecordView::TRecordView(TDataSet* DataSet, int Index)
    : m_data_set(DataSet), m_old(DataSet->m_view) {
  // No event goes out, so a control shows the other row only after its link is reset.
  m_data_set->m_view = Index;
}

// Restores the earlier view and not simply -1, so views can be nested.
TDataSet::TRecordView::~TRecordView() { m_data_set->m_view = m_old; }
