// TDataSource, TDataLink and TFieldDataLink: passing a dataset's changes on to the controls.
#include "platform/vcl/db_source.h"

#include <algorithm>

namespace {

// Carries a dataset's events to the controls. A dataset lists its sources and a source lists its
// links, all as plain pointers, so each setter leaves the old list before it joins the new one.
// DataEvent hands an event to every link; data_event first reports changes in being active or
// editing, then calls the virtual method for the event, which TFieldDataLink turns into the
// control's events. Values go back when a deUpdateRecord event makes a modified field link ask its
// control to write.
const TPropInfo kDataSourceProps[] = {
    ComponentProp<&TDataSource::DataSet, &TDataSource::SetDataSet>("DataSet"),
    BoolProp<&TDataSource::Enabled, &TDataSource::SetEnabled>("Enabled"),
    BoolProp<&TDataSource::AutoEdit, &TDataSource::SetAutoEdit>("AutoEdit"),
    MethodProp<&TDataSource::OnDataChange, &TDataSource::SetOnDataChange>("OnDataChange"),
    MethodProp<&TDataSource::OnStateChange, &TDataSource::SetOnStateChange>("OnStateChange"),
};

}  // namespace

VCL_DEFINE_CLASS(TDataSource, TComponent, .Construct = &ConstructComponent<TDataSource>,
                 VCL_TABLE(Props, kDataSourceProps))

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

TDataSource::~TDataSource() {
  if (m_data_set != nullptr) std::erase(m_data_set->m_sources, this);
  m_data_set = nullptr;
  // Loops over a copy, because each SetDataSource(nullptr) erases the link from m_links.
  for (TDataLink* link : std::vector<TDataLink*>(m_links)) link->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet* Value) {
  if (Value == m_data_set) return;
  if (m_data_set != nullptr) std::erase(m_data_set->m_sources, this);
  m_data_set = Value;
  if (m_data_set != nullptr) m_data_set->m_sources.push_back(this);
  DataEvent(deUpdateState, nullptr);
  // Needed when both the old and the new dataset are open: the links stay active, so the state
  // event alone would not make them read the new data.
  DataEvent(deDataSetChange, nullptr);
}

// Unlike SetDataSet, this leaves the dataset's m_sources alone; that list is up to the caller.
void TDataSource::detach_data_set() {
  m_data_set = nullptr;
  DataEvent(deUpdateState, nullptr);
}

void TDataSource::SetEnabled(bool Value) {
  if (Value == m_enabled) return;
  m_enabled = Value;
  // Links check whether they are active on every event; this one tells them the answer changed.
  for (TDataLink* link : std::vector<TDataLink*>(m_links)) link->data_event(deUpdateState, nullptr);
  if (m_enabled) DataEvent(deDataSetChange, nullptr);
}

TDataSetState TDataSource::State() const {
  return m_data_set != nullptr && m_enabled ? m_data_set->State() : dsInactive;
}

void TDataSource::DataEvent(TDataEvent Event, TField* Field) {
  if (!m_enabled) return;
  // A copy again, since a control's handler may attach or detach links during the loop.
  for (TDataLink* link : std::vector<TDataLink*>(m_links)) link->data_event(Event, Field);
  switch (Event) {
    case deUpdateState:
      m_on_state_change(this);
      break;
    case deFieldChange:
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
      m_on_data_change(this, Field);
      break;
    case deUpdateRecord:
      break;
  }
}

// The derived part is already gone here, so any notification reaches TDataLink's own methods and
// not an override.
TDataLink::~TDataLink() { SetDataSource(nullptr); }

void TDataLink::SetDataSource(TDataSource* Value) {
  if (Value == m_source) return;
  if (m_source != nullptr) std::erase(m_source->m_links, this);
  m_source = Value;
  if (m_source != nullptr) m_source->m_links.push_back(this);
  data_event(deUpdateState, nullptr);
}

TDataSet* TDataLink::DataSet() const { return m_source != nullptr ? m_source->DataSet() : nullptr; }

bool TDataLink::Active() const {
  return m_source != nullptr && m_source->Enabled() && DataSet() != nullptr && DataSet()->Active();
}

bool TDataLink::Editing() const {
  const TDataSetState state = Active() ? DataSet()->State() : dsInactive;
  return state == dsEdit || state == dsInsert;
}

bool TDataLink::Edit() {
  if (Editing()) return true;
  if (!Active() || !m_source->AutoEdit() || !DataSet()->CanModify()) return false;
  DataSet()->Edit();
  // Asks for the state again, so the answer is what the dataset did and not what was requested.
  return Editing();
}

void TDataLink::data_event(TDataEvent Event, TField* Field) {
  const bool active = Active();
  if (active != m_active) {
    // Stored before the calls, so that an event raised from inside them doesn't report the same
    // change twice.
    m_active = active;
    ActiveChanged();
    if (active) DataSetChanged();
  }
  const bool editing = Editing();
  if (editing != m_editing) {
    m_editing = editing;
    EditingChanged();
  }
  // An inactive link hears of its closing above, but of nothing else.
  if (!active) return;
  switch (Event) {
    case deFieldChange:
    case deRecordChange:
      RecordChanged(Field);
      break;
    case deDataSetChange:
      DataSetChanged();
      break;
    case deDataSetScroll:
      DataSetScrolled();
      break;
    case deUpdateRecord:
      UpdateData();
      break;
    case deUpdateState:
      break;
  }
}

void TFieldDataLink::SetFieldName(const String& Value) {
  m_field_name = Value;
  update_field();
  OnDataChange(m_control);
}

void TFieldDataLink::update_field() {
  TDataSet* data_set = Active() ? DataSet() : nullptr;
  // Looked up afresh on every opening and dataset change, because the field object may have been
  // replaced; null when closed, unnamed or not found.
  m_field = data_set != nullptr && !m_field_name.empty() ? data_set->FindField(m_field_name) : nullptr;
}

void TFieldDataLink::Reset() {
  m_modified = false;
  OnDataChange(m_control);
}

bool TFieldDataLink::CanModify() const { return Active() && m_field != nullptr && m_field->CanModify(); }

void TFieldDataLink::ActiveChanged() {
  update_field();
  m_modified = false;
  OnActiveChange(m_control);
  OnDataChange(m_control);
}

void TFieldDataLink::DataSetChanged() {
  update_field();
  RecordChanged(nullptr);
}

void TFieldDataLink::RecordChanged(TField* Field) {
  // A null Field means the whole record changed. A change to some other field is ignored, so it
  // doesn't discard what the user has typed into this control.
  if (Field != nullptr && Field != m_field) return;
  m_modified = false;
  OnDataChange(m_control);
}

void TFieldDataLink::EditingChanged() { OnEditingChange(m_control); }

void TFieldDataLink::UpdateData() {
  // Only a control with unsaved changes is asked to write; the others would store the value they
  // already show.
  if (!m_modified || m_field == nullptr) return;
  OnUpdateData(m_control);
  m_modified = false;
}
