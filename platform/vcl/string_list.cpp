// TStrings and TStringList.
#include "platform/vcl/string_list.h"

#include <algorithm>
#include <string>

#include "platform/kernel/unicode.h"
#include "platform/vcl/sysutils.h"

namespace {
// Builds the general list operations on the virtual Count, Strings, Insert and Clear, so a list
// with other storage can inherit them; TStringList supplies these over a vector. Edits to a
// TStringList end in Changed, which fires OnChange at once or, inside BeginUpdate and EndUpdate,
// only sets a flag. Replacing the whole list runs inside such a pair, so clearing and refilling
// notify once. In a sorted list CompareText, not the caller, decides where a new string goes.
const TPropInfo kStringsProps[] = {
    ListProp<&TStrings::StringsList, &TStrings::SetStringsList>("Strings"),
};
}  // namespace

VCL_DEFINE_CLASS(TStrings, TPersistent, VCL_TABLE(Props, kStringsProps))
VCL_DEFINE_CLASS(TStringList, TStrings)

std::vector<String> SplitLines(const String& Text) {
  std::vector<String> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != u'\r' && Text[i] != u'\n') continue;
    lines.push_back(Text.substr(start, i - start));
    // CR LF is one break: "a", CR LF, LF, "b" gives "a", "" and "b". Without this skip the first
    // LF would add another empty string.
    if (Text[i] == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < Text.size()) lines.push_back(Text.substr(start));
  return lines;
}

int CompareText(const String& A, const String& B) {
  // Folding to upper case settles the order around the letters: "_" (0x5F) sorts after "b", which
  // compares as 0x42.
  auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
  const std::size_t n = std::min(A.size(), B.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t a = fold(A[i]);
    const char16_t b = fold(B[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (A.size() == B.size()) return 0;
  return A.size() < B.size() ? -1 : 1;
}

// ---------------------------------------------------------------------------------------------
// TStrings

int TStrings::Add(const String& Value) {
  const int index = Count();
  Insert(index, Value);
  return index;
}

int TStrings::IndexOf(const String& Value) const {
  for (int i = 0; i < Count(); ++i) {
    // The match is exact, case included, even in a list whose order ignores case.
    if (Strings(i) == Value) return i;
  }
  return -1;
}

String TStrings::Text() const {
  String text;
  for (int i = 0; i < Count(); ++i) text += Strings(i) + u"\r\n";
  return text;
}

void TStrings::SetText(const String& Value) {
  BeginUpdate();
  Clear();
  for (const String& line : SplitLines(Value)) Add(line);
  EndUpdate();
}

TListValue TStrings::StringsList() const {
  TListValue v;
  for (int i = 0; i < Count(); ++i) v.Items.push_back(Strings(i));
  return v;
}

void TStrings::SetStringsList(const TListValue& Value) {
  BeginUpdate();
  Clear();
  for (const String& s : Value.Items) Add(s);
  EndUpdate();
}

void TStrings::Assign(const TPersistent* Source) {
  const auto* from = dynamic_cast<const TStrings*>(Source);
  if (from == nullptr) return TPersistent::Assign(Source);
  if (from == this) return;
  // StringsList copies the strings before the target is cleared, and each is added anew, so a
  // sorted TStringList puts them in its own order.
  SetStringsList(from->StringsList());
}

void TStrings::EndUpdate() {
  if (m_update_count > 0) --m_update_count;
  if (m_update_count == 0 && m_changed_in_update) {
    // Reset before the call, so a handler that opens and closes an update without changing
    // anything does not fire the event again.
    m_changed_in_update = false;
    m_on_change(this);
  }
}

void TStrings::Changed() {
  if (m_update_count > 0) {
    m_changed_in_update = true;
    return;
  }
  m_on_change(this);
}

void TStrings::check_index(int Index, int Limit) const {
  if (Index < 0 || Index >= Limit)
    throw EListError(u"List index out of bounds (" + kernel::to_utf16(std::to_string(Index)) + u")");
}

// ---------------------------------------------------------------------------------------------
// TStringList

String TStringList::Strings(int Index) const {
  check_index(Index, Count());
  return m_items[static_cast<std::size_t>(Index)];
}

void TStringList::SetStrings(int Index, const String& Value) {
  check_index(Index, Count());
  m_items[static_cast<std::size_t>(Index)] = Value;
  Changed();
}

void TStringList::Insert(int Index, const String& Value) {
  if (m_sorted) {
    // Index is neither used nor range-checked here.
    Add(Value);
    return;
  }
  check_index(Index, Count() + 1);
  m_items.insert(m_items.begin() + Index, Value);
  Changed();
}

int TStringList::Add(const String& Value) {
  // The base Add calls Insert, which does not come back here while the list is unsorted.
  if (!m_sorted) return TStrings::Add(Value);
  // The upper bound places a string after its equals: adding "b" to "a", "B" returns 2.
  const auto at = std::upper_bound(m_items.begin(), m_items.end(), Value,
                                   [](const String& a, const String& b) { return CompareText(a, b) < 0; });
  const auto index = static_cast<int>(at - m_items.begin());
  m_items.insert(at, Value);
  Changed();
  return index;
}

void TStringList::Delete(int Index) {
  check_index(Index, Count());
  m_items.erase(m_items.begin() + Index);
  Changed();
}

void TStringList::Clear() {
  if (m_items.empty()) return;
  m_items.clear();
  Changed();
}

void TStringList::SetSorted(bool Value) {
  if (Value == m_sorted) return;
  m_sorted = Value;
  // Turning sorting off leaves the order as it is, so no change is reported.
  if (!m_sorted) return;
  std::stable_sort(m_items.begin(), m_items.end(),
                   [](const String& a, const String& b) { return CompareText(a, b) < 0; });
  Changed();
}
