// Field components: one column of a dataset as the program and the data-aware controls see it, typed
// (string, integer, float, boolean, date and time, memo), made from a form description or from the
// columns a dataset finds when it opens.
#pragma once

#include <cstdint>
#include <variant>

#include "platform/vcl/classes.h"
#include "platform/vcl/date_time.h"
#include "platform/vcl/stdctrls.h"  // TAlignment
#include "platform/vcl/sysutils.h"

class TDataSet;

enum TFieldType { ftUnknown, ftString, ftInteger, ftFloat, ftBoolean, ftDateTime, ftMemo };

/// A field's value in a record: null, an integer (booleans as 0 and 1), a float (dates and times as
/// TDateTime) or a text.
using TFieldValue = std::variant<std::monostate, std::int64_t, double, String>;

/// Raised for a dataset operation that does not fit its state or its fields.
class EDatabaseError : public Exception {
 public:
  using Exception::Exception;
};

/// One column of a dataset. The value read is that of the dataset's current record (or the record a
/// grid is painting, see TDataSet::TRecordView); writing needs the dataset in edit or insert mode and
/// raises EDatabaseError otherwise, or EConvertError for a text that is no value of the field's type.
/// A field placed in a dataset's object in a form description belongs to that dataset.
class TField : public TComponent {
  VCL_DECLARE_CLASS(TField)
 public:
  explicit TField(TComponent* AOwner);
  ~TField() override;

  TDataSet* DataSet() const { return m_data_set; }
  /// Moves the field to another dataset (nil: none); the dataset must be closed.
  void SetDataSet(TDataSet* Value);
  void SetParentComponent(TComponent* Value) override;

  TFieldType DataType() const { return m_data_type; }
  const String& FieldName() const { return m_field_name; }
  void SetFieldName(const String& Value);
  /// The title a grid shows: DisplayLabel when set, else FieldName.
  String DisplayName() const;
  const String& DisplayLabel() const { return m_display_label; }
  void SetDisplayLabel(const String& Value);
  /// The width in characters a grid gives the field's column.
  int DisplayWidth() const;
  void SetDisplayWidth(int Value);
  /// The most characters of a string field; 0 for the other types.
  int Size() const { return m_size; }
  void SetSize(int Value);
  bool Visible() const { return m_visible; }
  void SetVisible(bool Value);
  bool ReadOnly() const { return m_read_only; }
  void SetReadOnly(bool Value) { m_read_only = Value; }
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment Value);
  /// The field's place among its dataset's fields, or -1 without a dataset.
  int Index() const;

  bool IsNull() const;
  /// The value of the record read; null without an open dataset.
  TFieldValue Value() const;
  void SetValue(const TFieldValue& Value);
  void Clear() { SetValue(std::monostate{}); }
  /// The value as text: empty for null, "True" or "False", a date as the short date.
  String AsString() const;
  void SetAsString(const String& Value);
  /// The value as an integer: 0 for null; a text that is no integer raises EConvertError.
  std::int64_t AsInteger() const;
  void SetAsInteger(std::int64_t Value);
  double AsFloat() const;
  void SetAsFloat(double Value);
  bool AsBoolean() const;
  void SetAsBoolean(bool Value);
  TDateTime AsDateTime() const { return AsFloat(); }
  void SetAsDateTime(TDateTime Value) { SetAsFloat(Value); }
  /// The text a control shows for the value (AsString).
  String DisplayText() const { return AsString(); }
  /// Whether SetValue may be called now: an open dataset that can be changed, a field not read-only.
  bool CanModify() const;

 protected:
  explicit TField(TComponent* AOwner, TFieldType Type);
  /// The value converted to the field's type; raises EConvertError when it cannot be.
  TFieldValue Converted(const TFieldValue& Value) const;
  friend class TDataSet;

 private:
  TDataSet* m_data_set = nullptr;
  TFieldType m_data_type = ftUnknown;
  String m_field_name;
  String m_display_label;
  int m_display_width = 0;  // 0: from the type and size
  int m_size = 0;
  bool m_visible = true;
  bool m_read_only = false;
  TAlignment m_alignment = taLeftJustify;
  int m_field_no = -1;  // the column in the dataset's records while it is open
};

/// A text of at most Size characters (20 unless set).
class TStringField : public TField {
  VCL_DECLARE_CLASS(TStringField)
 public:
  explicit TStringField(TComponent* AOwner);
};

/// A whole number, shown right-aligned.
class TIntegerField : public TField {
  VCL_DECLARE_CLASS(TIntegerField)
 public:
  explicit TIntegerField(TComponent* AOwner);
};

/// A floating-point number, shown right-aligned.
class TFloatField : public TField {
  VCL_DECLARE_CLASS(TFloatField)
 public:
  explicit TFloatField(TComponent* AOwner);
};

/// True or False; a text of "True", "False", "1", "0", "Yes" or "No" (any case) sets it.
class TBooleanField : public TField {
  VCL_DECLARE_CLASS(TBooleanField)
 public:
  explicit TBooleanField(TComponent* AOwner);
};

/// A date and time; a text sets it as "dd/mm/yyyy" or "yyyy-mm-dd", each with an optional time.
class TDateTimeField : public TField {
  VCL_DECLARE_CLASS(TDateTimeField)
 public:
  explicit TDateTimeField(TComponent* AOwner);
};

/// A text of any length; a grid shows "(Memo)" for it.
class TMemoField : public TField {
  VCL_DECLARE_CLASS(TMemoField)
 public:
  explicit TMemoField(TComponent* AOwner);
};

/// Text for a TDateTime: "dd/mm/yyyy", with " h:mm:ss" when it has a time of day.
String FormatDateTimeText(TDateTime Value);
/// Reads "dd/mm/yyyy" or "yyyy-mm-dd", with an optional " hh:mm[:ss]"; false when the text is neither.
bool TryTextToDateTime(const String& Text, TDateTime& Value);
