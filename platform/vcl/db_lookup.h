// Lookup controls: a list box and a combo box that show the ListField of another dataset's records
// (the ListSource) and store the chosen record's KeyField in the DataField of their own data source.
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/combo_box.h"
#include "platform/vcl/db_controls.h"
#include "platform/vcl/list_box.h"

/// The list side of a lookup control: the keys and texts of the list source's records, read again
/// whenever that dataset changes, and the field link of the control's own data source. The control
/// hears OnListChange after the list was read and OnDataChange when its field's value changed.
class TLookupLink {
 public:
  TLookupLink();
  ~TLookupLink();
  TLookupLink(const TLookupLink&) = delete;
  TLookupLink& operator=(const TLookupLink&) = delete;

  TFieldDataLink& Data() { return m_data; }
  const TFieldDataLink& Data() const { return m_data; }
  TDataSource* ListSource() const;
  void SetListSource(TDataSource* Value);
  const String& KeyField() const { return m_key_field; }
  void SetKeyField(const String& Value);
  const String& ListField() const { return m_list_field; }
  void SetListField(const String& Value);

  const std::vector<String>& Texts() const { return m_texts; }
  /// Puts the list's texts into a control's items, as one change.
  void FillItems(TStrings* Items) const;
  /// The list row whose key is the field's value, or -1.
  int SelectedRow() const;
  /// Stores the key of a list row in the field when editing can start; false when it cannot.
  bool Choose(int Row);

  TNotifyEvent OnListChange;
  TNotifyEvent OnDataChange;

 private:
  class ListLink;
  void read_list();
  void data_change(TObject*);
  TFieldDataLink m_data;
  std::unique_ptr<ListLink> m_list;
  String m_key_field;
  String m_list_field;
  std::vector<TFieldValue> m_keys;
  std::vector<String> m_texts;
};

/// A lookup control: its own field, and the list source with the key and list fields it shows.
class TLookupControl : public TFieldControl {
 public:
  virtual TLookupLink& LookupLink() = 0;
  TFieldDataLink& FieldLink() final { return LookupLink().Data(); }
  TDataSource* ListSource() const { return lookup().ListSource(); }
  void SetListSource(TDataSource* Value) { LookupLink().SetListSource(Value); }
  const String& KeyField() const { return lookup().KeyField(); }
  void SetKeyField(const String& Value) { LookupLink().SetKeyField(Value); }
  const String& ListField() const { return lookup().ListField(); }
  void SetListField(const String& Value) { LookupLink().SetListField(Value); }

 protected:
  ~TLookupControl() = default;

 private:
  // Reading through the link changes nothing, so the const members may use it.
  const TLookupLink& lookup() const { return const_cast<TLookupControl*>(this)->LookupLink(); }
};

/// A list box of the list source's records; the selected row is the one whose key the field holds, and
/// selecting a row stores its key (or, when the field cannot change, selects the field's row again).
class TDBLookupListBox : public TCustomListBox, public TLookupControl {
  VCL_DECLARE_CLASS(TDBLookupListBox)
 public:
  TLookupLink& LookupLink() override { return m_lookup; }
  explicit TDBLookupListBox(TComponent* AOwner);
  void Click() override;

 private:
  void list_change(TObject*);
  void data_change(TObject*);
  TLookupLink m_lookup;
  bool m_setting = false;
};

/// A drop-down list of the list source's records, as TDBLookupListBox.
class TDBLookupComboBox : public TCustomComboBox, public TLookupControl {
  VCL_DECLARE_CLASS(TDBLookupComboBox)
 public:
  TLookupLink& LookupLink() override { return m_lookup; }
  explicit TDBLookupComboBox(TComponent* AOwner);

 private:
  void list_change(TObject*);
  void data_change(TObject*);
  void changed(TObject*);
  TLookupLink m_lookup;
  bool m_setting = false;
};

/// The older lookup combo under its own class name, for descriptions written for it: the same control,
/// with the older names of the lookup properties (LookupSource, LookupField, LookupDisplay) beside the
/// newer ones.
class TDBLookupCombo : public TDBLookupComboBox {
  VCL_DECLARE_CLASS(TDBLookupCombo)
 public:
  using TDBLookupComboBox::TDBLookupComboBox;
};
