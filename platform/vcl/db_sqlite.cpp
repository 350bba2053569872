// TSQLConnection and TSQLQuery on libsqlite3: a read-only, locked-down connection, one prepared
// statement per opening with its parameters bound, and the answer read into the dataset's records.
#include "platform/vcl/db_sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/kernel/unicode.h"

namespace {

// Turns a query's SQL text and parameters into rows held in memory. Opening a query reaches
// InternalOpen, which asks the connection for Handle (connecting if need be), prepares the text,
// matches each placeholder to a TParam, binds it, steps through the answer and settles column
// types and widths as it goes. A connection and its queries point at each other through m_queries
// and m_connection; SetConnection changes both sides together. Disconnecting closes the queries
// before the database handle goes.
constexpr std::string_view kFieldTypeNames[] = {"ftUnknown", "ftString",   "ftInteger", "ftFloat",
                                                "ftBoolean", "ftDateTime", "ftMemo"};
// A name's position is its ordinal: the ParamType getter below reports 1, which is ptInput.
constexpr std::string_view kParamTypeNames[] = {"ptUnknown", "ptInput", "ptOutput", "ptInputOutput",
                                                "ptResult"};

// The longest text or blob a value may have, and how many virtual machine steps (in thousands) one
// statement may take before it is stopped: a description from elsewhere must not exhaust the machine.
constexpr int kMaxValueLength = 1 << 20;
constexpr int kProgressStep = 1000;
// The handler is called once per 1000 instructions and stops the statement on call 20001, so the
// ceiling is about 20 million instructions.
constexpr int kMaxProgressCalls = 20000;

const TPropInfo kConnectionProps[] = {
    FileNameProp<&TSQLConnection::DatabaseName, &TSQLConnection::SetDatabaseName>("DatabaseName"),
    BoolProp<&TSQLConnection::Connected, &TSQLConnection::SetConnected>("Connected"),
};

const TPropInfo kQueryProps[] = {
    ComponentProp<&TSQLQuery::Connection, &TSQLQuery::SetConnection>("Connection"),
    ClassProp<&TSQLQuery::SQL>("SQL"),
    ClassProp<&TSQLQuery::Params>("Params"),
};

// A parameter's value as a form description writes it: a number or a text.
const TPropInfo kParamValueProp{"Value", TTypeKind::tkString,
                                [](const TObject* self, const TPropInfo&) {
                                  const TFieldValue& v = static_cast<const TParam*>(self)->Value();
                                  if (const auto* i = std::get_if<std::int64_t>(&v)) return TValue(*i);
                                  if (const auto* s = std::get_if<String>(&v)) return TValue(*s);
                                  // A null or floating-point value has no written form here and
                                  // yields an empty TValue.
                                  return TValue();
                                },
                                [](TObject* self, const TPropInfo&, const TValue& v) {
                                  if (const auto* i = std::get_if<std::int64_t>(&v)) {
                                    static_cast<TParam*>(self)->SetValue(*i);
                                    return true;
                                  }
                                  const auto* s = std::get_if<String>(&v);
                                  // Returning false refuses the value and leaves the parameter as
                                  // it was.
                                  if (s == nullptr) return false;
                                  static_cast<TParam*>(self)->SetValue(*s);
                                  return true;
                                }};

const TPropInfo kParamProps[] = {
    StrProp<&TParam::Name, &TParam::SetName>("Name"),
    EnumProp<&TParam::DataType, &TParam::SetDataType>("DataType", kFieldTypeNames),
    // Only input parameters exist here; the description's ParamType is read and left.
    TPropInfo{"ParamType", TTypeKind::tkEnumeration,
              [](const TObject*, const TPropInfo&) { return TValue(std::int64_t{1}); },
              [](TObject*, const TPropInfo& info, const TValue& v) {
                // The ordinal is decoded for the sake of the returned result alone; n is then
                // dropped.
                std::int64_t n = 0;
                return vcl_detail::ident_ordinal(info, v, n);
              },
              kParamTypeNames, std::size(kParamTypeNames)},
    kParamValueProp,
};

template <typename E = EDatabaseError>
[[noreturn]] void fail(const String& what, sqlite3* db) {
  String message = what;
  // SQLite can leave the handle null when memory runs out, and then there is no reason text to
  // add. The text is copied into the message while the caller still holds the database open.
  if (db != nullptr) message += u": " + kernel::to_utf16(sqlite3_errmsg(db));
  throw E(message);
}

// Refuses whatever could reach beyond the one file or change it, whatever the SQL says.
int authorize(void*, int action, const char*, const char*, const char*, const char*) {
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
      return SQLITE_OK;
    default:
      return SQLITE_DENY;
  }
}

// Stops a statement that has run for too long (a runaway recursive query).
int progress(void* counter) { return ++*static_cast<int*>(counter) > kMaxProgressCalls ? 1 : 0; }

// Ends the prepared statement on each way out of InternalOpen, a thrown error included.
struct FinalizeStatement {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

std::string upper(std::string s) {
  // toupper is undefined for a negative char, hence the cast through unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The field type of a declared column type (the size of VARCHAR(n) too); ftUnknown when it says none.
TFieldType type_of_declared(const char* declared, int& size) {
  // Zero tells InternalOpen to measure the values of a text column instead.
  size = 0;
  // SQLite gives no declared type for an expression such as count(*).
  if (declared == nullptr) return ftUnknown;
  const std::string t = upper(declared);
  auto has = [&](const char* word) { return t.find(word) != std::string::npos; };
  // Words are sought anywhere in the type and the first match decides: BIGINT is an integer, and
  // DECIMAL(10,2) is a float whose brackets are not read as a size.
  if (has("BOOL")) return ftBoolean;
  if (has("DATE") || has("TIME")) return ftDateTime;
  if (has("INT")) return ftInteger;
  if (has("REAL") || has("FLOA") || has("DOUB") || has("NUMERIC") || has("DECIMAL")) return ftFloat;
  if (has("MEMO") || has("CLOB")) return ftMemo;
  if (const auto open = t.find('('); open != std::string::npos) {
    int n = 0;
    // For VARCHAR(40) parsing starts after the bracket, reads 40 and stops on ')', so the size is
    // 40. VARCHAR(MAX) or a zero leaves it 0, and 10000 is cut to 8192.
    const auto [ptr, ec] = std::from_chars(t.data() + open + 1, t.data() + t.size(), n);
    if (ec == std::errc() && *ptr == ')' && n > 0) size = std::min(n, 8192);
  }
  return ftString;
}

TFieldType type_of_value(int storage) {
  switch (storage) {
    case SQLITE_INTEGER:
      return ftInteger;
    case SQLITE_FLOAT:
      return ftFloat;
    // Text and blobs both land here; InternalOpen does not ask about nulls.
    default:
      return ftString;
  }
}

TFieldValue column_value(sqlite3_stmt* s, int i) {
  // The cell's own storage class decides, not the column's field type, because SQLite lets single
  // values differ from the declared type.
  switch (sqlite3_column_type(s, i)) {
    case SQLITE_NULL:
      return std::monostate{};
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(s, i));
    case SQLITE_FLOAT:
      return sqlite3_column_double(s, i);
    default: {
      // The text must be fetched before its length: this call may convert the value to UTF-8, and
      // the byte count then refers to the converted form. Using the count keeps embedded zero
      // characters.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
      const int length = sqlite3_column_bytes(s, i);
      return text != nullptr ? kernel::to_utf16(std::string_view(text, static_cast<std::size_t>(length)))
                             : String();
    }
  }
}

String iso_date_time(TDateTime value) {
  int year = 0, month = 0, day = 0;
  const double whole = std::floor(value);
  DecodeDate(whole, year, month, day);
  char text[32];
  // The fraction of a day becomes whole seconds: 0.75 gives 64800, written as 18:00:00. Exactly
  // midnight gives 0 and is written as a date alone.
  const auto seconds = static_cast<int>(std::llround((value - whole) * 86400.0));
  if (seconds > 0 && seconds < 86400) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, seconds / 3600,
                  seconds / 60 % 60, seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  }
  return kernel::to_utf16(text);
}

[[noreturn]] void bad_param(const TParam& p) {
  throw EDatabaseError(u"Parameter '" + p.Name() + u"' has a value that is not of its type");
}

void bind_text(sqlite3_stmt* s, int index, const String& text) {
  const std::string utf8 = kernel::to_utf8(text);
  // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because utf8 is gone when this
  // function returns.
  sqlite3_bind_text64(s, index, utf8.data(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Binds a parameter's value as its type; the text of a number or a date is read, never pasted.
void bind_param(sqlite3_stmt* s, int index, const TParam& p) {
  const TFieldValue& v = p.Value();
  // A null is bound as NULL whatever the DataType. The std::get calls below rely on this case
  // being out of the way.
  if (std::holds_alternative<std::monostate>(v)) {
    sqlite3_bind_null(s, index);
    return;
  }
  const String* text = std::get_if<String>(&v);
  const std::string utf8 = text != nullptr ? kernel::to_utf8(*text) : std::string();
  switch (p.DataType()) {
    case ftInteger:
    case ftBoolean: {
      std::int64_t n = 0;
      if (text != nullptr) {
        const auto [ptr, ec] = std::from_chars(utf8.data(), utf8.data() + utf8.size(), n);
        // The whole text must be a number: "12a" stops at the letter, "" has no digits and a
        // number beyond 64 bits reports a range error, so all three are refused. Leading blanks
        // are refused too.
        if (ec != std::errc() || ptr != utf8.data() + utf8.size() || utf8.empty()) bad_param(p);
      } else if (const auto* d = std::get_if<double>(&v)) {
        n = std::llround(*d);
      } else {
        n = std::get<std::int64_t>(v);
      }
      // A boolean is bound as 0 or 1, so 5 becomes 1.
      sqlite3_bind_int64(s, index, p.DataType() == ftBoolean ? n != 0 : n);
      return;
    }
    case ftFloat: {
      double d = 0;
      if (text != nullptr) {
        // from_chars ignores the locale, so the decimal separator is a point on every system.
        const auto [ptr, ec] = std::from_chars(utf8.data(), utf8.data() + utf8.size(), d);
        if (ec != std::errc() || ptr != utf8.data() + utf8.size() || utf8.empty()) bad_param(p);
      } else if (const auto* i = std::get_if<std::int64_t>(&v)) {
        d = static_cast<double>(*i);
      } else {
        d = std::get<double>(v);
      }
      sqlite3_bind_double(s, index, d);
      return;
    }
    case ftDateTime: {
      TDateTime t = 0;
      if (text != nullptr) {
        if (!TryTextToDateTime(*text, t)) bad_param(p);
      } else if (const auto* i = std::get_if<std::int64_t>(&v)) {
        t = static_cast<double>(*i);
      } else {
        t = std::get<double>(v);
      }
      // SQLite has no storage class for dates, so they go in as text. With the year first and
      // zero-padded fields, comparing such texts also compares the times.
      bind_text(s, index, iso_date_time(t));
      return;
    }
    // The remaining types, ftUnknown among them, bind the value in the form it is held.
    default:
      break;
  }
  if (const auto* i = std::get_if<std::int64_t>(&v)) {
    sqlite3_bind_int64(s, index, *i);
  } else if (const auto* d = std::get_if<double>(&v)) {
    sqlite3_bind_double(s, index, *d);
  } else {
    // Null, integer and float are ruled out by now, so text points at a string.
    bind_text(s, index, *text);
  }
}

bool only_space(const char* text) {
  for (; *text != '\0'; ++text) {
    // A semicolon counts as blank, so "SELECT 1;;" needs no second prepare.
    if (std::isspace(static_cast<unsigned char>(*text)) == 0 && *text != ';') return false;
  }
  return true;
}

}  // namespace

VCL_DEFINE_CLASS(TSQLConnection, TComponent, .Construct = &ConstructComponent<TSQLConnection>,
                 VCL_TABLE(Props, kConnectionProps))
VCL_DEFINE_CLASS(TParam, TCollectionItem, VCL_TABLE(Props, kParamProps))
VCL_DEFINE_CLASS(TSQLQuery, TDataSet, .Construct = &ConstructComponent<TSQLQuery>,
                 VCL_TABLE(Props, kQueryProps))

void TSQLConnection::CloseDb::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

TSQLConnection::TSQLConnection(TComponent* AOwner) : TComponent(AOwner) {}

TSQLConnection::~TSQLConnection() {
  // The loop runs over a copy because SetConnection(nullptr) erases the query from m_queries.
  for (TSQLQuery* query : std::vector<TSQLQuery*>(m_queries)) query->SetConnection(nullptr);
}

void TSQLConnection::SetDatabaseName(const String& Value) {
  if (Value == m_database_name) return;
  SetConnected(false);
  m_database_name = Value;
}

void TSQLConnection::Loaded() {
  TComponent::Loaded();
  // The flag is cleared before connecting, so a failed attempt is not repeated by another call.
  if (std::exchange(m_streamed_connected, false)) SetConnected(true);
}

void TSQLConnection::SetConnected(bool Value) {
  // While the form is being read the wish is only noted; Loaded acts on it.
  if (ComponentState().Contains(csLoading)) {
    m_streamed_connected = Value;
    return;
  }
  if (Value == Connected()) return;
  if (!Value) {
    // Queries close while the database is still open, and the copy keeps the loop valid should
    // closing one change the list.
    for (TSQLQuery* query : std::vector<TSQLQuery*>(m_queries)) query->Close();
    m_db.reset();
    return;
  }
  const std::string path = kernel::to_utf8(m_database_name);
  const String what = Name() + u": Cannot open database '" + m_database_name + u"'";
  // SQLite would take an empty name as a request for a temporary database and report success.
  if (path.empty()) throw EDatabaseFileError(Name() + u": No database file named");
  // Where URI names are enabled, SQLite reads parameters from them that can change how the file is
  // opened.
  if (path.rfind("file:", 0) == 0) throw EDatabaseError(what + u": a URI is not a file name");
  sqlite3* raw = nullptr;
  // Without the create flag a missing file is an error, and NOFOLLOW refuses a path with a
  // symbolic link.
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
  // A failed open usually still yields a handle that must be closed and that holds the error text,
  // so it is owned before rc is looked at.
  std::unique_ptr<sqlite3, CloseDb> db(raw);
  if (rc != SQLITE_OK) fail<EDatabaseFileError>(what, db.get());
  // No other file, no schema code run on trust, no value larger than a form could want.
  sqlite3_limit(db.get(), SQLITE_LIMIT_ATTACHED, 0);
  sqlite3_limit(db.get(), SQLITE_LIMIT_LENGTH, kMaxValueLength);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  // Set before the first read below, whose select, column read and count function are among the
  // actions authorize allows.
  sqlite3_set_authorizer(db.get(), &authorize, nullptr);
  // Opening reads nothing: a file that is no database shows on the first read.
  if (sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK) {
    fail<EDatabaseFileError>(what, db.get());
  }
  // Stored only after every check has passed, so a failure leaves the connection disconnected.
  m_db = std::move(db);
}

sqlite3* TSQLConnection::Handle() {
  // Returns at once when the database is already open. The handle stays the connection's own, so
  // callers must not close it.
  SetConnected(true);
  return m_db.get();
}

void TParam::SetName(const String& Value) {
  m_name = Value;
  Changed();
}

void TParam::SetDataType(TFieldType Value) {
  m_data_type = Value;
  Changed();
}

void TParam::SetValue(const TFieldValue& Value) {
  // Nothing is checked against the type here: bind_param does that, so a new value, or a complaint
  // about it, shows at the next opening.
  m_value = Value;
  Changed();
}

TParam* TParams::FindParam(const String& Name) const {
  for (int i = 0; i < Count(); ++i) {
    // With duplicate names the first one is taken.
    if (CompareText(Items(i)->Name(), Name) == 0) return Items(i);
  }
  return nullptr;
}

TParam* TParams::ParamByName(const String& Name) const {
  TParam* p = FindParam(Name);
  if (p == nullptr) throw EDatabaseError(u"Parameter '" + Name + u"' not found");
  return p;
}

TSQLQuery::TSQLQuery(TComponent* AOwner)
    : TDataSet(AOwner), m_sql(std::make_unique<TStringList>()), m_params(std::make_unique<TParams>()) {
  m_sql->SetOnChange(MakeEvent<&TSQLQuery::sql_changed>(this));
}

// Closes the query and takes it off the connection's list, so the connection is not left pointing
// at a destroyed object.
TSQLQuery::~TSQLQuery() { SetConnection(nullptr); }

void TSQLQuery::SetConnection(TSQLConnection* Value) {
  if (Value == m_connection) return;
  // As in sql_changed, nothing is closed during loading, which keeps a pending Active.
  if (!ComponentState().Contains(csLoading)) Close();
  if (m_connection != nullptr) std::erase(m_connection->m_queries, this);
  m_connection = Value;
  if (m_connection != nullptr) m_connection->m_queries.push_back(this);
}

// A description gives the SQL after Active; closing then would forget that it is to open.
void TSQLQuery::sql_changed(TObject*) {
  if (!ComponentState().Contains(csLoading)) Close();
}

void TSQLQuery::InternalOpen(std::vector<TFieldDef>& Defs, std::vector<std::vector<TFieldValue>>& Rows) {
  if (m_connection == nullptr) throw EDatabaseError(Name() + u": No connection");
  sqlite3* db = m_connection->Handle();
  const std::string sql = kernel::to_utf8(m_sql->Text());
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  // The length counts the terminating zero, which spares SQLite a copy. tail will point into sql,
  // so sql must outlive its use.
  const int prepared = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()) + 1, &raw, &tail);
  Statement statement(raw);
  if (prepared != SQLITE_OK) fail(Name() + u": The SQL cannot be run", db);
  // Empty text, or comments alone, prepares without an error but gives no statement.
  if (statement == nullptr) throw EDatabaseError(Name() + u": The SQL holds no statement");
  // "SELECT 1; -- note" passes, since its tail prepares to nothing, while "SELECT 1; SELECT 2" is
  // refused.
  if (tail != nullptr && !only_space(tail)) {
    // What follows may be comments alone, which prepare to nothing.
    sqlite3_stmt* next = nullptr;
    const int rc = sqlite3_prepare_v2(db, tail, -1, &next, nullptr);
    Statement rest(next);
    if (rc != SQLITE_OK || rest != nullptr)
      throw EDatabaseError(Name() + u": The SQL must be a single statement");
  }
  // A second check beside authorize, this time on the compiled statement as a whole.
  if (sqlite3_stmt_readonly(statement.get()) == 0) throw EDatabaseError(Name() + u": The SQL must only read");
  sqlite3_stmt* s = statement.get();
  for (int i = 1; i <= sqlite3_bind_parameter_count(s); ++i) {
    const char* name = sqlite3_bind_parameter_name(s, i);
    const TParam* param = nullptr;
    // SQLite numbers parameters from 1. ":Id" is looked up as "Id"; a bare "?" has no name and
    // "?2" starts with a question mark, so both go by position, index 2 taking Items(1).
    if (name != nullptr && name[0] != '?') {
      param = m_params->FindParam(kernel::to_utf16(name + 1));
    } else if (i <= m_params->Count()) {
      param = m_params->Items(i - 1);
    }
    // SQLite would silently treat an unbound parameter as NULL; here it is an error.
    if (param == nullptr) {
      const String shown = name != nullptr ? kernel::to_utf16(name) : kernel::to_utf16(std::to_string(i));
      throw EDatabaseError(Name() + u": Parameter " + shown + u" has no value");
    }
    bind_param(s, i, *param);
  }

  const int columns = sqlite3_column_count(s);
  Defs.resize(static_cast<std::size_t>(columns));
  for (int i = 0; i < columns; ++i) {
    TFieldDef& def = Defs[static_cast<std::size_t>(i)];
    def.Name = kernel::to_utf16(sqlite3_column_name(s, i));
    def.DataType = type_of_declared(sqlite3_column_decltype(s, i), def.Size);
  }
  // The handler keeps the address of this local, so it is removed after the loop and before the
  // row limit error is thrown.
  int steps = 0;
  sqlite3_progress_handler(db, kProgressStep, &progress, &steps);
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    // Checked before storing, so exactly MaxRows rows are accepted and the next one raises the
    // error.
    if (static_cast<int>(Rows.size()) >= MaxRows) {
      sqlite3_progress_handler(db, 0, nullptr, nullptr);
      throw EDatabaseError(Name() + u": The answer has more rows than a dataset holds");
    }
    auto& row = Rows.emplace_back();
    row.reserve(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i) {
      row.push_back(column_value(s, i));
      TFieldDef& def = Defs[static_cast<std::size_t>(i)];
      // An undeclared column takes the type of its first value that is not null, so count(*)
      // becomes ftInteger; later rows do not change it.
      if (def.DataType == ftUnknown && sqlite3_column_type(s, i) != SQLITE_NULL) {
        def.DataType = type_of_value(sqlite3_column_type(s, i));
      }
    }
  }
  sqlite3_progress_handler(db, 0, nullptr, nullptr);
  // A statement stopped by progress arrives here as well, since its last step returns an error
  // code.
  if (rc != SQLITE_DONE) fail(Name() + u": The SQL failed", db);
  // A text column without a declared size is as wide as its longest value.
  for (std::size_t c = 0; c < Defs.size(); ++c) {
    TFieldDef& def = Defs[c];
    // Without rows, or with nulls alone, there was no value to judge by.
    if (def.DataType == ftUnknown) def.DataType = ftString;
    if (def.DataType != ftString || def.Size > 0) continue;
    // Starting from 1 gives an empty column some width. Lengths are in UTF-16 units, and nulls and
    // numbers are passed over.
    std::size_t longest = 1;
    for (const auto& row : Rows) {
      if (const auto* text = std::get_if<String>(&row[c])) longest = std::max(longest, text->size());
    }
    def.Size = static_cast<int>(std::min<std::size_t>(longest, 8192));
  }
}
