// TViewStrings.
#include "platform/vcl/view_strings.h"

#include <algorithm>

#include "platform/vcl/sysutils.h"

namespace {
// Holds an ordered list of strings and publishes it as the single property Text. Each change is
// made to m_items first and then reported through changed(), so the handler sees the new content.
// Text and SetText undo each other as long as no string contains a line break itself.
const TPropInfo kViewStringsProps[] = {StrProp<&TViewStrings::Text, &TViewStrings::SetText>("Text")};
}  // namespace

VCL_DEFINE_CLASS(TViewStrings, TPersistent, VCL_TABLE(Props, kViewStringsProps))

String TViewStrings::Strings(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(u"List index out of bounds");
  return m_items[static_cast<std::size_t>(Index)];
}

void TViewStrings::SetStrings(int Index, const String& Value) {
  if (Index < 0 || Index >= Count()) throw EListError(u"List index out of bounds");
  m_items[static_cast<std::size_t>(Index)] = Value;
  changed();
}

int TViewStrings::Add(const String& Value) {
  m_items.push_back(Value);
  changed();
  return Count() - 1;
}

void TViewStrings::Insert(int Index, const String& Value) {
  // Index may equal Count(), which appends.
  if (Index < 0 || Index > Count()) throw EListError(u"List index out of bounds");
  m_items.insert(m_items.begin() + Index, Value);
  changed();
}

void TViewStrings::Delete(int Index) {
  if (Index < 0 || Index >= Count()) throw EListError(u"List index out of bounds");
  m_items.erase(m_items.begin() + Index);
  changed();
}

void TViewStrings::Clear() {
  // Clearing an empty list reports no change.
  if (m_items.empty()) return;
  m_items.clear();
  changed();
}

int TViewStrings::IndexOf(const String& Value) const {
  const auto it = std::find(m_items.begin(), m_items.end(), Value);
  return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

String TViewStrings::Text() const {
  String out;
  for (const String& s : m_items) out += s + u"\r\n";
  return out;
}

void TViewStrings::SetText(const String& Value) {
  // Replaces the whole list with a single notification, even when the lines are the same as
  // before.
  m_items = ViewTextLines(Value);
  changed();
}

std::vector<String> ViewTextLines(const String& Text) {
  std::vector<String> lines;
  std::size_t start = 0;
  while (start < Text.size()) {
    std::size_t end = Text.find_first_of(u"\r\n", start);
    if (end == String::npos) end = Text.size();
    lines.push_back(Text.substr(start, end - start));
    // CR LF counts as one break, so "a", CR LF, LF, "b" gives "a", an empty line and "b". After a
    // last line without a break, start passes the end and the loop stops.
    start = end + (Text.compare(end, 2, u"\r\n") == 0 ? 2 : 1);
  }
  return lines;
}
