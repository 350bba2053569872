// TField and its typed fields: properties, conversions between the value and its text, and reading and
// writing through the dataset the field belongs to.
#include "platform/vcl/db_fields.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/kernel/unicode.h"
#include "platform/vcl/db_dataset.h"

namespace {

// Gives one typed column of a dataset to its callers and converts values between their stored form
// and integers, floats, booleans, dates and text. A read goes through Value, which asks the
// dataset each time, and the As readers convert what comes back. A write goes through SetValue,
// which runs Converted before handing the result to the dataset. Dataset, name and size can change
// only while the dataset is closed; the display settings can change at any time and notify it.
constexpr std::string_view kAlignmentNames[] = {"taLeftJustify", "taRightJustify", "taCenter"};

const TPropInfo kFieldProps[] = {
    StrProp<&TField::FieldName, &TField::SetFieldName>("FieldName"),
    StrProp<&TField::DisplayLabel, &TField::SetDisplayLabel>("DisplayLabel"),
    IntProp<&TField::DisplayWidth, &TField::SetDisplayWidth>("DisplayWidth"),
    IntProp<&TField::Size, &TField::SetSize>("Size"),
    BoolProp<&TField::Visible, &TField::SetVisible>("Visible"),
    BoolProp<&TField::ReadOnly, &TField::SetReadOnly>("ReadOnly"),
    EnumProp<&TField::Alignment, &TField::SetAlignment>("Alignment", kAlignmentNames),
};

String text_of(std::string_view s) { return kernel::to_utf16(s); }

// Never returns, so Converted can end a failing branch with it. Callers pass the original text,
// not the trimmed one, for the message.
[[noreturn]] void not_a(const String& text, const char* what) {
  throw EConvertError(u"'" + text + u"' is not a valid " + text_of(what) + u" value");
}

std::string trimmed(const String& text) {
  std::string s = kernel::to_utf8(text);
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Succeeds only when the whole text is one number in range: "12" passes, while "12abc" and "1.5"
// leave ptr short of end. Blanks are refused too, so callers trim first.
bool parse_integer(const std::string& s, std::int64_t& out) {
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end && !s.empty();
}

// Follows the same whole-text rule as parse_integer. std::from_chars ignores the locale and also
// reads "inf" and "nan", which the isfinite test turns away.
bool parse_float(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end && !s.empty() && std::isfinite(out);
}

// Without a precision, std::to_chars writes the shortest text that reads back as the same double:
// 0.1 gives "0.1" and 2.0 gives "2". That takes at most 24 characters, so the buffer is large
// enough.
String format_float(double v) {
  char buffer[32];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? text_of(std::string_view(buffer, ptr)) : String();
}

}  // namespace

VCL_DEFINE_CLASS(TField, TComponent, VCL_TABLE(Props, kFieldProps))
VCL_DEFINE_CLASS(TStringField, TField, .Construct = &ConstructComponent<TStringField>)
VCL_DEFINE_CLASS(TIntegerField, TField, .Construct = &ConstructComponent<TIntegerField>)
VCL_DEFINE_CLASS(TFloatField, TField, .Construct = &ConstructComponent<TFloatField>)
VCL_DEFINE_CLASS(TBooleanField, TField, .Construct = &ConstructComponent<TBooleanField>)
VCL_DEFINE_CLASS(TDateTimeField, TField, .Construct = &ConstructComponent<TDateTimeField>)
VCL_DEFINE_CLASS(TMemoField, TField, .Construct = &ConstructComponent<TMemoField>)

TField::TField(TComponent* AOwner) : TField(AOwner, ftUnknown) {}

TField::TField(TComponent* AOwner, TFieldType Type) : TComponent(AOwner), m_data_type(Type) {
  if (Type == ftInteger || Type == ftFloat) m_alignment = taRightJustify;
  if (Type == ftString) m_size = 20;
}

TField::~TField() {
  if (m_data_set != nullptr) m_data_set->remove_field(this);
}

// Both the old and the new dataset must be closed. Setting the dataset the field already has
// returns before that test, so it is accepted even while open.
void TField::SetDataSet(TDataSet* Value) {
  if (Value == m_data_set) return;
  if ((m_data_set != nullptr && m_data_set->Active()) || (Value != nullptr && Value->Active())) {
    throw EDatabaseError(u"Cannot change the fields of an open dataset");
  }
  if (m_data_set != nullptr) m_data_set->remove_field(this);
  // Cleared before add_field, so that if that call throws, the field is left without a dataset and
  // does not still point at the one it has left.
  m_data_set = nullptr;
  if (Value != nullptr) Value->add_field(this);
  m_data_set = Value;
}

void TField::SetParentComponent(TComponent* Value) {
  // A parent that is not a dataset, or a null one, leaves the current dataset as it is.
  if (auto* data_set = dynamic_cast<TDataSet*>(Value)) SetDataSet(data_set);
}

void TField::SetFieldName(const String& Value) {
  if (m_data_set != nullptr && m_data_set->Active()) {
    throw EDatabaseError(u"Cannot rename a field of an open dataset");
  }
  m_field_name = Value;
}

String TField::DisplayName() const { return m_display_label.empty() ? m_field_name : m_display_label; }

void TField::SetDisplayLabel(const String& Value) {
  m_display_label = Value;
  if (m_data_set != nullptr) m_data_set->DataEvent(deDataSetChange);
}

// A width above 0 wins; otherwise it comes from the type. A string of Size 20 gives 20, and a
// boolean gives 5, the length of "False".
int TField::DisplayWidth() const {
  if (m_display_width > 0) return m_display_width;
  switch (m_data_type) {
    case ftString:
      return m_size;
    case ftBoolean:
      return 5;
    case ftDateTime:
      return 18;
    default:
      return 10;
  }
}

void TField::SetDisplayWidth(int Value) {
  m_display_width = std::max(Value, 0);
  if (m_data_set != nullptr) m_data_set->DataEvent(deDataSetChange);
}

void TField::SetSize(int Value) {
  if (m_data_set != nullptr && m_data_set->Active()) {
    throw EDatabaseError(u"Cannot change the size of a field of an open dataset");
  }
  // Other types ignore the value and keep a size of 0. A string field keeps room for at least one
  // character.
  if (m_data_type == ftString) m_size = std::max(Value, 1);
}

void TField::SetVisible(bool Value) {
  m_visible = Value;
  if (m_data_set != nullptr) m_data_set->DataEvent(deDataSetChange);
}

void TField::SetAlignment(TAlignment Value) {
  m_alignment = Value;
  if (m_data_set != nullptr) m_data_set->DataEvent(deDataSetChange);
}

int TField::Index() const {
  if (m_data_set == nullptr) return -1;
  for (int i = 0; i < m_data_set->FieldCount(); ++i) {
    if (m_data_set->Fields(i) == this) return i;
  }
  return -1;
}

TFieldValue TField::Value() const {
  // No dataset, a closed one, or a field not tied to a column (a negative number) all read as
  // null, without asking the dataset for a value.
  if (m_data_set == nullptr || !m_data_set->Active() || m_field_no < 0) return std::monostate{};
  return m_data_set->value_of(m_field_no);
}

bool TField::IsNull() const { return std::holds_alternative<std::monostate>(Value()); }

bool TField::CanModify() const {
  return !m_read_only && m_data_set != nullptr && m_data_set->Active() && m_data_set->CanModify();
}

void TField::SetValue(const TFieldValue& Value) {
  if (m_data_set == nullptr) throw EDatabaseError(u"Field '" + m_field_name + u"' has no dataset");
  if (m_read_only) throw EDatabaseError(u"Field '" + m_field_name + u"' cannot be modified");
  // Converted runs before the dataset is called, so a text that does not fit the type throws while
  // the record is still untouched.
  m_data_set->set_value_of(this, Converted(Value));
}

// Brings a value to the form its type is stored in: text for strings and memos, an integer for
// integers and booleans, a double for floats and dates. Null passes through for every type.
TFieldValue TField::Converted(const TFieldValue& Value) const {
  if (std::holds_alternative<std::monostate>(Value)) return Value;
  switch (m_data_type) {
    case ftString:
    case ftMemo: {
      String s;
      if (const auto* text = std::get_if<String>(&Value)) {
        s = *text;
      } else if (const auto* i = std::get_if<std::int64_t>(&Value)) {
        s = text_of(std::to_string(*i));
      } else {
        s = format_float(std::get<double>(Value));
      }
      // Cuts the text and raises no error: with Size 3, the integer 12345 becomes "12345" and then
      // "123". A memo keeps its full length.
      if (m_data_type == ftString && static_cast<int>(s.size()) > m_size)
        s.resize(static_cast<std::size_t>(m_size));
      return s;
    }
    case ftInteger:
    case ftBoolean: {
      std::int64_t n = 0;
      if (const auto* i = std::get_if<std::int64_t>(&Value)) {
        n = *i;
      } else if (const auto* d = std::get_if<double>(&Value)) {
        n = static_cast<std::int64_t>(std::llround(*d));
      } else {
        const String& text = std::get<String>(Value);
        const std::string s = trimmed(text);
        if (m_data_type == ftBoolean) {
          std::string lower;
          for (char c : s) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          if (lower == "true" || lower == "yes" || lower == "1") return std::int64_t{1};
          if (lower == "false" || lower == "no" || lower == "0") return std::int64_t{0};
          not_a(text, "boolean");
        }
        if (!parse_integer(s, n)) not_a(text, "integer");
      }
      // A boolean is stored as exactly 0 or 1, so 7 becomes 1. Floats were rounded above, halves
      // away from zero: 2.5 gives 3 in an integer field, and 0.4 gives 0 in a boolean one.
      return m_data_type == ftBoolean ? std::int64_t{n != 0} : n;
    }
    case ftFloat:
    case ftDateTime: {
      if (const auto* i = std::get_if<std::int64_t>(&Value)) return static_cast<double>(*i);
      if (const auto* d = std::get_if<double>(&Value)) return *d;
      const String& text = std::get<String>(Value);
      double d = 0;
      // A date field takes only date forms as text: "45000" is refused here, although the same
      // number is accepted above as an integer or a double.
      if (m_data_type == ftDateTime) {
        if (!TryTextToDateTime(text, d)) not_a(text, "date and time");
        return d;
      }
      if (!parse_float(trimmed(text), d)) not_a(text, "floating point");
      return d;
    }
    case ftUnknown:
      break;
  }
  return Value;
}

String TField::AsString() const {
  const TFieldValue v = Value();
  if (const auto* s = std::get_if<String>(&v)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&v)) {
    if (m_data_type == ftBoolean) return *i != 0 ? u"True" : u"False";
    return text_of(std::to_string(*i));
  }
  if (const auto* d = std::get_if<double>(&v)) {
    return m_data_type == ftDateTime ? FormatDateTimeText(*d) : format_float(*d);
  }
  return {};
}

void TField::SetAsString(const String& Value) {
  // An empty text clears a field that holds no text, as typing nothing into it does.
  if (Value.empty() && m_data_type != ftString && m_data_type != ftMemo) {
    // Passed on to SetValue, the empty text would be refused by the number, boolean and date
    // parsers.
    Clear();
    return;
  }
  SetValue(Value);
}

std::int64_t TField::AsInteger() const {
  const TFieldValue v = Value();
  if (std::holds_alternative<std::monostate>(v)) return 0;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(std::llround(*d));
  std::int64_t n = 0;
  if (!parse_integer(trimmed(std::get<String>(v)), n)) not_a(std::get<String>(v), "integer");
  return n;
}

void TField::SetAsInteger(std::int64_t Value) { SetValue(Value); }

double TField::AsFloat() const {
  const TFieldValue v = Value();
  if (std::holds_alternative<std::monostate>(v)) return 0;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&v)) return *d;
  double d = 0;
  if (!parse_float(trimmed(std::get<String>(v)), d)) not_a(std::get<String>(v), "floating point");
  return d;
}

void TField::SetAsFloat(double Value) { SetValue(Value); }

bool TField::AsBoolean() const {
  const TFieldValue v = Value();
  if (const auto* s = std::get_if<String>(&v)) {
    const std::string t = trimmed(*s);
    return t == "True" || t == "true" || t == "1" || t == "Yes" || t == "yes";
  }
  return AsInteger() != 0;
}

void TField::SetAsBoolean(bool Value) { SetValue(std::int64_t{Value}); }

TStringField::TStringField(TComponent* AOwner) : TField(AOwner, ftString) {}
TIntegerField::TIntegerField(TComponent* AOwner) : TField(AOwner, ftInteger) {}
TFloatField::TFloatField(TComponent* AOwner) : TField(AOwner, ftFloat) {}
TBooleanField::TBooleanField(TComponent* AOwner) : TField(AOwner, ftBoolean) {}
TDateTimeField::TDateTimeField(TComponent* AOwner) : TField(AOwner, ftDateTime) {}
TMemoField::TMemoField(TComponent* AOwner) : TField(AOwner, ftMemo) {}

// Splits off the whole day and turns the rest into seconds to decide whether a time is shown:
// 45000.5 leaves 43200 seconds and shows one, 45000.0 leaves none. Less than half a second rounds
// to 0 and also shows the date alone.
String FormatDateTimeText(TDateTime Value) {
  const double day = std::floor(Value);
  String text = FormatShortDate(day);
  const auto seconds = static_cast<long long>(std::llround((Value - day) * 86400.0));
  if (seconds <= 0 || seconds >= 86400) return text;
  return text + u" " + FormatTime(Value - day);
}

bool TryTextToDateTime(const String& Text, TDateTime& Value) {
  const std::string s = trimmed(Text);
  int a = 0, b = 0, c = 0, h = 0, m = 0, sec = 0;
  char sep1 = 0, sep2 = 0;
  int used = 0;
  // The separators are read as characters and must match, so "01/02-2024" fails. %n notes where
  // the date ended without adding to the count of 5; the time is parsed from there.
  if (std::sscanf(s.c_str(), "%d%c%d%c%d%n", &a, &sep1, &b, &sep2, &c, &used) != 5 || sep1 != sep2 ||
      (sep1 != '/' && sep1 != '-')) {
    return false;
  }
  int year = c, month = b, day = a;  // dd/mm/yyyy
  // A dash means the year comes first: "2024-05-06" reads a = 2024, b = 5, c = 6. With slashes,
  // "06/05/2024" gives the same date.
  if (sep1 == '-') year = a, month = b, day = c;
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
    return false;
  }
  std::string rest = s.substr(static_cast<std::size_t>(used));
  double time = 0;
  if (!rest.empty()) {
    int rest_used = 0;
    // A blank or T must lead. rest_used is set after the minutes and again after the seconds, so
    // it shows how far the match got: " 12:30" ends at 6, its full length, while " 12:30x" leaves
    // a character over and fails.
    const int n = std::sscanf(rest.c_str(), "%*[ T]%d:%d%n:%d%n", &h, &m, &rest_used, &sec, &rest_used);
    if (n < 2 || static_cast<std::size_t>(rest_used) != rest.size() || h > 23 || m > 59 || sec > 59 ||
        h < 0 || m < 0 || sec < 0) {
      return false;
    }
    // The time is a fraction of a day: 06:00 is 21600 / 86400 = 0.25.
    time = (h * 3600 + m * 60 + sec) / 86400.0;
  }
  Value = EncodeDate(year, month, day) + time;
  return true;
}
