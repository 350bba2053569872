// An in-memory dataset: records kept by the dataset itself, closed or open.
#pragma once

#include <vector>

#include "platform/vcl/db_dataset.h"

/// A dataset whose records live in memory and survive closing. Its columns are the field definitions
/// added with AddFieldDef or, when none are, the fields of its form description.
class TMemoryDataSet : public TDataSet {
  VCL_DECLARE_CLASS(TMemoryDataSet)
 public:
  explicit TMemoryDataSet(TComponent* AOwner);

  /// Adds a column; the dataset must be closed.
  void AddFieldDef(const String& Name, TFieldType DataType, int Size = 0);
  /// Appends a record with the values in field order (fewer values leave the rest null) and posts it.
  void AppendRecord(const std::vector<TFieldValue>& Values);
  /// Removes every record.
  void EmptyDataSet();

 protected:
  void InternalOpen(std::vector<TFieldDef>& Defs, std::vector<std::vector<TFieldValue>>& Rows) override;
  void InternalClose(std::vector<std::vector<TFieldValue>>& Rows) override;

 private:
  std::vector<TFieldDef> m_defs;
  std::vector<std::vector<TFieldValue>> m_rows;  // while closed
};
