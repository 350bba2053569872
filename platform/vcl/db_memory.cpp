// TMemoryDataSet: columns from definitions or fields, records kept while closed.
#include "platform/vcl/db_memory.h"

// Keeps a table's rows in the component itself: InternalOpen moves m_rows out to the caller and
// InternalClose takes them back, so m_rows is filled only while the dataset is closed. Columns
// come from m_defs, which the first opening fills from the fields if it is still empty.
VCL_DEFINE_CLASS(TMemoryDataSet, TDataSet, .Construct = &ConstructComponent<TMemoryDataSet>)

TMemoryDataSet::TMemoryDataSet(TComponent* AOwner) : TDataSet(AOwner) {}

void TMemoryDataSet::AddFieldDef(const String& Name, TFieldType DataType, int Size) {
  if (Active()) throw EDatabaseError(this->Name() + u": Cannot change the columns of an open dataset");
  m_defs.push_back(TFieldDef{Name, DataType, Size});
  // Rows kept from before gain an empty value, so they stay as long as the column list.
  for (auto& row : m_rows) row.emplace_back();
}

void TMemoryDataSet::AppendRecord(const std::vector<TFieldValue>& Values) {
  if (static_cast<int>(Values.size()) > FieldCount()) {
    throw EDatabaseError(Name() + u": More values than fields");
  }
  Append();
  try {
    for (std::size_t i = 0; i < Values.size(); ++i) Fields(static_cast<int>(i))->SetValue(Values[i]);
    Post();
  } catch (...) {
    // Drops the half-filled record before the error goes on to the caller.
    Cancel();
    throw;
  }
}

void TMemoryDataSet::EmptyDataSet() {
  if (!Active()) {
    m_rows.clear();
    return;
  }
  Cancel();
  DisableControls();
  while (!IsEmpty()) {
    First();
    Delete();
  }
  EnableControls();
}

void TMemoryDataSet::InternalOpen(std::vector<TFieldDef>& Defs, std::vector<std::vector<TFieldValue>>& Rows) {
  if (m_defs.empty()) {
    for (int i = 0; i < FieldCount(); ++i) {
      const TField* field = Fields(i);
      m_defs.push_back(TFieldDef{field->FieldName(), field->DataType(), field->Size()});
    }
  }
  // Pads or cuts each row to one value per column.
  for (auto& row : m_rows) row.resize(m_defs.size());
  Defs = m_defs;
  Rows = std::move(m_rows);
  m_rows.clear();
}

void TMemoryDataSet::InternalClose(std::vector<std::vector<TFieldValue>>& Rows) { m_rows = std::move(Rows); }
