// Datasets: TDataSet, records in rows and columns with a cursor, fields, an edit buffer, and the
// notifications its data sources pass on to the data-aware controls.
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/db_fields.h"

class TDataSource;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

/// What changed in a dataset, as its data links are told.
enum TDataEvent {
  deFieldChange,    // a field of the current record changed (the field is given)
  deRecordChange,   // the current record's values changed (cancelled, posted)
  deDataSetChange,  // records were added or removed, or the dataset opened
  deDataSetScroll,  // the cursor moved to another record
  deUpdateState,    // the state changed (opened, closed, editing)
  deUpdateRecord,   // a post is coming: controls write what they hold into their fields
};

/// A column a dataset found when it opened: its name, type and (for strings) size.
struct TFieldDef {
  String Name;
  TFieldType DataType = ftString;
  int Size = 0;
};

/// A set of records with a cursor. Opening asks the subclass for its column definitions and rows
/// (InternalOpen); the fields of the description (persistent fields) are bound to the columns of
/// their names, or, when there are none, a field per column is made (and freed on closing). The
/// cursor stands on one record (RecNo 1 to RecordCount; 0 when empty); Bof and Eof tell that a move
/// met the first or the last. Edit copies the current record into a buffer that the fields change;
/// Post writes it back (Insert and Append add a record), Cancel drops it. Moving or closing while
/// editing posts first (Close cancels). Every change is told to the data sources, which tell their
/// data links. With Active = True in a form description the dataset opens once the form is read.
class TDataSet : public TComponent {
  VCL_DECLARE_CLASS(TDataSet)
 public:
  explicit TDataSet(TComponent* AOwner);
  ~TDataSet() override;

  bool Active() const { return m_state != dsInactive; }
  /// Opens or closes; while a form description is read, opening waits until the form is read.
  void SetActive(bool Value);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  TDataSetState State() const { return m_state; }

  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  /// Moves by Distance records, stopping at either end (where Bof or Eof turns on); returns the
  /// distance moved.
  int MoveBy(int Distance);
  bool Bof() const { return m_bof; }
  bool Eof() const { return m_eof; }
  /// The current record's number from 1, or 0 when there is none (empty, closed, inserting).
  int RecNo() const;
  void SetRecNo(int Value);
  int RecordCount() const { return static_cast<int>(m_records.size()); }
  bool IsEmpty() const { return m_records.empty(); }

  /// Whether records may be changed, added and deleted; a read-only dataset raises for Edit.
  virtual bool CanModify() const { return true; }
  void Edit();
  /// A new empty record before the current one (Append: after the last one).
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  /// Posts an edit in progress; nothing in browse mode.
  void CheckBrowseMode();

  int FieldCount() const { return static_cast<int>(m_fields.size()); }
  TField* Fields(int Index) const;
  /// The field of that name (without case); FieldByName raises EDatabaseError where FindField gives nil.
  TField* FindField(const String& FieldName) const;
  TField* FieldByName(const String& FieldName) const;
  /// The columns found by the last opening.
  const std::vector<TFieldDef>& FieldDefs() const { return m_field_defs; }

  /// Stops telling the data sources of changes until as many EnableControls; the last one tells them
  /// the dataset changed.
  void DisableControls() { ++m_disable_count; }
  void EnableControls();
  bool ControlsDisabled() const { return m_disable_count > 0; }

  /// The rows a grid shows: the records, and the new one while inserting (at CurrentIndex).
  int ViewCount() const { return RecordCount() + (m_state == dsInsert ? 1 : 0); }
  /// While alive, the fields read the values of another row (0-based, of the ViewCount rows) than the
  /// current one; a grid paints its rows so. The current row reads the edit buffer while editing.
  class TRecordView {
   public:
    TRecordView(TDataSet* DataSet, int Index);
    ~TRecordView();
    TRecordView(const TRecordView&) = delete;
    TRecordView& operator=(const TRecordView&) = delete;

   private:
    TDataSet* m_data_set;
    int m_old;
  };
  /// The row the cursor is on (0-based, of the ViewCount rows), -1 for none.
  int CurrentIndex() const { return m_current; }

 protected:
  /// Fills the column definitions and the rows; raises EDatabaseError when it cannot.
  virtual void InternalOpen(std::vector<TFieldDef>& Defs, std::vector<std::vector<TFieldValue>>& Rows) = 0;
  /// Takes the rows back on closing (a dataset that keeps its records in memory keeps them).
  virtual void InternalClose(std::vector<std::vector<TFieldValue>>& Rows) { (void)Rows; }
  void Loaded() override;
  void DataEvent(TDataEvent Event, TField* Field = nullptr);
  friend class TField;
  friend class TDataSource;

 private:
  void open();
  void close();
  void bind_fields();
  void add_field(TField* Field);
  void remove_field(TField* Field);
  const TFieldValue& value_of(int FieldNo) const;
  void set_value_of(TField* Field, const TFieldValue& Value);
  void set_state(TDataSetState State);
  void check_active() const;
  void begin_edit_state(TDataSetState State, int InsertAt);

  TDataSetState m_state = dsInactive;
  bool m_streamed_active = false;
  std::vector<TField*> m_fields;
  std::vector<std::unique_ptr<TField, void (*)(TField*)>> m_default_fields;
  std::vector<TFieldDef> m_field_defs;
  std::vector<std::vector<TFieldValue>> m_records;
  std::vector<TFieldValue> m_buffer;  // the record being edited or inserted
  std::vector<TDataSource*> m_sources;
  int m_current = -1;
  int m_view = -1;  // a TRecordView's record, -1 for the current one
  bool m_bof = true;
  bool m_eof = true;
  int m_disable_count = 0;
};
