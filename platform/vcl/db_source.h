// Data sources and data links: TDataSource connects a dataset to the data-aware controls, each of
// which follows it through a TDataLink (a whole dataset) or a TFieldDataLink (one field).
#pragma once

#include <vector>

#include "platform/vcl/db_dataset.h"

class TDataLink;

using TDataChangeEvent = TEvent<TObject*, TField*>;

/// The link between one dataset and the controls that show it. Changes of the dataset reach every
/// data link of the source (unless the source is disabled); OnDataChange runs for changes of values
/// and of the current record, OnStateChange for changes of state.
class TDataSource : public TComponent {
  VCL_DECLARE_CLASS(TDataSource)
 public:
  explicit TDataSource(TComponent* AOwner);
  ~TDataSource() override;

  TDataSet* DataSet() const { return m_data_set; }
  void SetDataSet(TDataSet* Value);
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool Value);
  /// Whether a control that is changed puts the dataset into edit mode by itself.
  bool AutoEdit() const { return m_auto_edit; }
  void SetAutoEdit(bool Value) { m_auto_edit = Value; }
  /// The dataset's state; dsInactive without a dataset or when disabled.
  TDataSetState State() const;

  const TDataChangeEvent& OnDataChange() const { return m_on_data_change; }
  void SetOnDataChange(const TDataChangeEvent& Value) { m_on_data_change = Value; }
  const TNotifyEvent& OnStateChange() const { return m_on_state_change; }
  void SetOnStateChange(const TNotifyEvent& Value) { m_on_state_change = Value; }

 protected:
  friend class TDataSet;
  friend class TDataLink;
  void DataEvent(TDataEvent Event, TField* Field);

 private:
  void detach_data_set();
  TDataSet* m_data_set = nullptr;
  bool m_enabled = true;
  bool m_auto_edit = true;
  std::vector<TDataLink*> m_links;
  TDataChangeEvent m_on_data_change;
  TNotifyEvent m_on_state_change;
};

/// A control's hold on a data source: it is told of the dataset's changes through its virtual
/// methods. Freeing the link, the source or the dataset in any order leaves no dangling pointer.
class TDataLink {
 public:
  TDataLink() = default;
  virtual ~TDataLink();
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;

  TDataSource* DataSource() const { return m_source; }
  void SetDataSource(TDataSource* Value);
  /// The source's dataset, or nil.
  TDataSet* DataSet() const;
  /// Whether the source is enabled and its dataset open.
  bool Active() const;
  /// Whether the dataset is in edit or insert mode.
  bool Editing() const;
  /// Puts the dataset into edit mode when the source allows it (AutoEdit) and the dataset can be
  /// changed; answers whether it is editing now.
  bool Edit();

 protected:
  virtual void ActiveChanged() {}
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  virtual void DataSetScrolled() { DataSetChanged(); }
  virtual void RecordChanged(TField* Field) { (void)Field; }
  virtual void EditingChanged() {}
  virtual void UpdateData() {}
  friend class TDataSource;

 private:
  void data_event(TDataEvent Event, TField* Field);
  TDataSource* m_source = nullptr;
  bool m_active = false;
  bool m_editing = false;
};

/// A link to one field of a data source's dataset, found by FieldName each time the dataset opens.
/// The control is told through the events: OnDataChange when the field's value or record changed
/// (also on opening and closing), OnUpdateData when it should write its value before a post,
/// OnEditingChange when the dataset starts or ends editing, OnActiveChange when it opens or closes.
class TFieldDataLink : public TDataLink {
 public:
  /// Control: the sender of the events.
  explicit TFieldDataLink(TObject* Control = nullptr) : m_control(Control) {}
  const String& FieldName() const { return m_field_name; }
  void SetFieldName(const String& Value);
  /// The field, or nil when the dataset is closed or has no field of that name.
  TField* Field() const { return m_field; }
  /// Whether the control's value differs from the field's (set by Modified, cleared by Reset).
  bool IsModified() const { return m_modified; }
  void Modified() { m_modified = true; }
  /// Tells the control the field's value again, dropping its own changes.
  void Reset();
  /// Whether the field can be written through this link (an active link to a field that can be).
  bool CanModify() const;

  TNotifyEvent OnDataChange;
  TNotifyEvent OnUpdateData;
  TNotifyEvent OnEditingChange;
  TNotifyEvent OnActiveChange;

 protected:
  void ActiveChanged() override;
  void DataSetChanged() override;
  void RecordChanged(TField* Field) override;
  void EditingChanged() override;
  void UpdateData() override;

 private:
  void update_field();
  TObject* m_control;
  String m_field_name;
  TField* m_field = nullptr;
  bool m_modified = false;
};
