// String lists: TStrings, the list interface of memo lines and list items, and TStringList that keeps its
// strings itself.
#pragma once

#include <vector>

#include "platform/vcl/classes.h"

/// An ordered list of strings. Form descriptions give one as `Lines.Strings = ('one' 'two')`. Text joins
/// the strings with a line break (CR LF) after each; setting it splits at CR LF, CR or LF.
class TStrings : public TPersistent {
  VCL_DECLARE_CLASS(TStrings)
 public:
  virtual int Count() const = 0;
  /// The string at Index; raises EListError out of range.
  virtual String Strings(int Index) const = 0;
  virtual void SetStrings(int Index, const String& Value) = 0;
  /// Inserts before Index (Count appends); raises EListError out of range.
  virtual void Insert(int Index, const String& Value) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;

  /// Appends (a sorted list inserts in order); returns the new string's index.
  virtual int Add(const String& Value);
  /// The index of the first string equal to Value, or -1.
  int IndexOf(const String& Value) const;
  String Text() const;
  virtual void SetText(const String& Value);
  /// The strings of a form description's list.
  TListValue StringsList() const;
  void SetStringsList(const TListValue& Value);
  void Assign(const TPersistent* Source) override;

  /// Changes between BeginUpdate and the matching EndUpdate tell OnChange once, at the end.
  void BeginUpdate() { ++m_update_count; }
  void EndUpdate();
  const TNotifyEvent& OnChange() const { return m_on_change; }
  void SetOnChange(const TNotifyEvent& Value) { m_on_change = Value; }

 protected:
  /// Tells OnChange, or notes the change for EndUpdate.
  void Changed();
  void check_index(int Index, int Limit) const;

 private:
  int m_update_count = 0;
  bool m_changed_in_update = false;
  TNotifyEvent m_on_change;
};

/// A string list that keeps its strings; Sorted keeps them in ascending order (case-insensitive for ASCII
/// letters, as the platform compares), and Add then inserts in place.
class TStringList : public TStrings {
  VCL_DECLARE_CLASS(TStringList)
 public:
  int Count() const override { return static_cast<int>(m_items.size()); }
  String Strings(int Index) const override;
  void SetStrings(int Index, const String& Value) override;
  void Insert(int Index, const String& Value) override;
  void Delete(int Index) override;
  void Clear() override;
  bool Sorted() const { return m_sorted; }
  void SetSorted(bool Value);
  int Add(const String& Value) override;

 private:
  std::vector<String> m_items;
  bool m_sorted = false;
};

/// Compares two strings as the platform's lists sort them: ASCII letters without case.
int CompareText(const String& A, const String& B);

/// Splits text into lines at CR LF, CR or LF; a final line break adds no empty line.
std::vector<String> SplitLines(const String& Text);
