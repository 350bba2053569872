// SQLite datasets: TSQLConnection opens a database file for reading, TSQLQuery runs one SELECT on it
// with bound parameters and holds the rows it answered.
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/collection.h"
#include "platform/vcl/db_dataset.h"
#include "platform/vcl/string_list.h"

struct sqlite3;
class TSQLQuery;

/// Raised when a connection's database file cannot be opened: none named, missing, unreadable, or no
/// database. A form being read leaves the datasets on such a connection closed rather than failing.
class EDatabaseFileError : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

/// A database file opened read-only: nothing a query runs can change it, attach another file or
/// change the connection's settings. A URI ("file:...") is refused, a missing file is not created.
/// With Connected = True in a form description it connects once the form is read; opening a query
/// connects it too. Closing it closes its queries.
class TSQLConnection : public TComponent {
  VCL_DECLARE_CLASS(TSQLConnection)
 public:
  explicit TSQLConnection(TComponent* AOwner);
  ~TSQLConnection() override;

  const String& DatabaseName() const { return m_database_name; }
  /// The file's path; changing it disconnects.
  void SetDatabaseName(const String& Value);
  bool Connected() const { return m_db != nullptr; }
  /// Raises EDatabaseFileError naming the file and SQLite's reason when it cannot be opened.
  void SetConnected(bool Value);
  void Open() { SetConnected(true); }
  void Close() { SetConnected(false); }
  /// The open database for a query (connecting first); never nil.
  sqlite3* Handle();

 protected:
  void Loaded() override;
  friend class TSQLQuery;

 private:
  struct CloseDb {
    void operator()(sqlite3* db) const;
  };
  String m_database_name;
  std::unique_ptr<sqlite3, CloseDb> m_db;
  bool m_streamed_connected = false;
  std::vector<TSQLQuery*> m_queries;
};

/// A value for a parameter of a query's SQL, written `:Name` there (or `?`, taken in order).
class TParam : public TCollectionItem {
  VCL_DECLARE_CLASS(TParam)
 public:
  using TCollectionItem::TCollectionItem;
  const String& Name() const { return m_name; }
  void SetName(const String& Value);
  /// The type the value is bound as (ftString, ftInteger, ftFloat, ftBoolean, ftDateTime).
  TFieldType DataType() const { return m_data_type; }
  void SetDataType(TFieldType Value);
  const TFieldValue& Value() const { return m_value; }
  /// Any value; it is bound as DataType when that is set, else as it is.
  void SetValue(const TFieldValue& Value);
  void SetAsString(const String& Value) { SetValue(Value); }
  void SetAsInteger(std::int64_t Value) { SetValue(Value); }
  void SetAsFloat(double Value) { SetValue(Value); }
  bool IsNull() const { return std::holds_alternative<std::monostate>(m_value); }
  void Clear() { SetValue(std::monostate{}); }

 private:
  String m_name;
  TFieldType m_data_type = ftUnknown;
  TFieldValue m_value;
};

/// The parameters of a query.
class TParams : public TTypedCollection<TParam> {
 public:
  /// The parameter of that name (without case), or nil.
  TParam* FindParam(const String& Name) const;
  /// As FindParam; raises EDatabaseError when there is none.
  TParam* ParamByName(const String& Name) const;
};

/// One SQL statement run on a connection; its answer is the dataset's records, read when it opens
/// (so the dataset is read-only and stays as it was read until opened again). The SQL must be a
/// single statement that only reads; every parameter it names needs a TParam, bound as a value and
/// never pasted into the text. Columns take their field type from the declared column type
/// (INTEGER, REAL, TEXT or VARCHAR(n), BOOLEAN, DATE / DATETIME, MEMO / CLOB) and else from the
/// first value found. At most MaxRows rows are read; more raise EDatabaseError rather than fill memory,
/// and so does a statement that runs for too long.
class TSQLQuery : public TDataSet {
  VCL_DECLARE_CLASS(TSQLQuery)
 public:
  explicit TSQLQuery(TComponent* AOwner);
  ~TSQLQuery() override;

  TSQLConnection* Connection() const { return m_connection; }
  void SetConnection(TSQLConnection* Value);
  /// The statement's lines; changing them closes the query.
  TStrings* SQL() const { return m_sql.get(); }
  TParams* Params() const { return m_params.get(); }
  TParam* ParamByName(const String& Name) const { return m_params->ParamByName(Name); }
  bool CanModify() const override { return false; }

  static constexpr int MaxRows = 100000;

 protected:
  void InternalOpen(std::vector<TFieldDef>& Defs, std::vector<std::vector<TFieldValue>>& Rows) override;

 private:
  void sql_changed(TObject* Sender);
  TSQLConnection* m_connection = nullptr;
  std::unique_ptr<TStringList> m_sql;
  std::unique_ptr<TParams> m_params;
};
