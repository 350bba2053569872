// The data-aware standard controls: edit, text, memo, check box and combo box, each showing one field
// of the current record of a data source and (but the text) writing it back.
#pragma once

#include "platform/vcl/combo_box.h"
#include "platform/vcl/db_source.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/stdctrls.h"

/// A control that shows one field of the current record through a field data link; a control grid
/// reads each of its panels' records through it. The data source and field properties every data-aware
/// control publishes are read and written through the link.
class TFieldControl {
 public:
  virtual TFieldDataLink& FieldLink() = 0;
  TDataSource* DataSource() const { return link().DataSource(); }
  void SetDataSource(TDataSource* Value) { FieldLink().SetDataSource(Value); }
  const String& DataField() const { return link().FieldName(); }
  void SetDataField(const String& Value) { FieldLink().SetFieldName(Value); }
  /// The field the link found in the data source's dataset; nil when there is none.
  TField* Field() const { return link().Field(); }

 protected:
  ~TFieldControl() = default;

 private:
  // Reading through the link changes nothing, so the const members may use it.
  const TFieldDataLink& link() const { return const_cast<TFieldControl*>(this)->FieldLink(); }
};

/// The link of an edit or memo to its field: the field's text is shown, typing puts the dataset into
/// edit mode (or, when it cannot be changed, puts the field's text back), and the text is written into
/// the field when the control loses the focus or the record is posted. Escape puts the field's text back.
/// The edit and the memo hand their Change, key and focus messages to it, so both behave alike.
class TFieldEditLink : public TFieldDataLink {
 public:
  explicit TFieldEditLink(TCustomEdit* Edit);
  /// From the edit's Change: typing or a program changed the text.
  void TextChanged();
  /// From the edit's WM_KEYDOWN, before the edit sees the key: Escape over a changed text drops the
  /// change and shows the field's text again. True when the key was used so and goes no further (not
  /// to the form's Cancel button); any other key, or Escape over an unchanged text, is left to the edit.
  bool ResetOnEscape(const TMessage& Message);
  /// From the edit's WM_KILLFOCUS: a changed text is written into the field; a text the field cannot
  /// take is reported and stays. Nothing is written while the dataset is not being edited.
  void WriteBack();

 private:
  void data_change(TObject*);
  void update_data(TObject*);
  TCustomEdit* m_edit;
  bool m_setting = false;
};

/// A single-line edit of a field.
class TDBEdit : public TCustomEdit, public TFieldControl {
  VCL_DECLARE_CLASS(TDBEdit)
 public:
  TFieldDataLink& FieldLink() override { return m_link; }
  explicit TDBEdit(TComponent* AOwner);

 protected:
  void Change() override;
  friend struct DBControlsAccess;

 private:
  TFieldEditLink m_link{this};
};

/// A memo of a field (a memo field, or any field's text).
class TDBMemo : public TCustomMemo, public TFieldControl {
  VCL_DECLARE_CLASS(TDBMemo)
 public:
  TFieldDataLink& FieldLink() override { return m_link; }
  explicit TDBMemo(TComponent* AOwner);

 protected:
  void Change() override;
  friend struct DBControlsAccess;

 private:
  TFieldEditLink m_link{this};
};

/// A label showing a field's text; it does not size itself to the text unless AutoSize is set.
class TDBText : public TLabel, public TFieldControl {
  VCL_DECLARE_CLASS(TDBText)
 public:
  TFieldDataLink& FieldLink() override { return m_link; }
  explicit TDBText(TComponent* AOwner);

 private:
  void data_change(TObject*);
  TFieldDataLink m_link{this};
};

/// A check box of a field: checked when the field's text is ValueChecked (a boolean field: when True),
/// grayed when the field is null. A click that can start editing toggles it and writes ValueChecked or
/// ValueUnchecked into the field at once; one that cannot leaves it as it is.
class TDBCheckBox : public TCheckBox, public TFieldControl {
  VCL_DECLARE_CLASS(TDBCheckBox)
 public:
  TFieldDataLink& FieldLink() override { return m_link; }
  explicit TDBCheckBox(TComponent* AOwner);
  const String& ValueChecked() const { return m_value_checked; }
  void SetValueChecked(const String& Value);
  const String& ValueUnchecked() const { return m_value_unchecked; }
  void SetValueUnchecked(const String& Value);
  void Click() override;

 private:
  void data_change(TObject*);
  TFieldDataLink m_link{this};
  String m_value_checked = u"True";
  String m_value_unchecked = u"False";
};

/// A combo box of a field: shows the field's text; picking an item (or typing, for csDropDown) writes
/// it into the field when editing can start, and puts the field's text back when it cannot.
class TDBComboBox : public TCustomComboBox, public TFieldControl {
  VCL_DECLARE_CLASS(TDBComboBox)
 public:
  TFieldDataLink& FieldLink() override { return m_link; }
  explicit TDBComboBox(TComponent* AOwner);
  /// The program's handler, run after the field took the new text.
  const TNotifyEvent& OnChange() const { return m_on_change; }
  void SetOnChange(const TNotifyEvent& Value) { m_on_change = Value; }

 private:
  void data_change(TObject*);
  void changed(TObject*);
  TFieldDataLink m_link{this};
  TNotifyEvent m_on_change;
  bool m_setting = false;
};

namespace vcl {
/// The published DataSource and DataField properties of a data-aware control class T.
template <typename T>
constexpr TPropInfo data_source_prop() {
  return ComponentProp<&T::DataSource, &T::SetDataSource, T>("DataSource");
}
template <typename T>
constexpr TPropInfo data_field_prop() {
  return StrProp<&T::DataField, &T::SetDataField, T>("DataField");
}
}  // namespace vcl
