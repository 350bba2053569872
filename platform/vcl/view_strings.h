// The captions of tabs and the sub-items of list items: a plain list of strings for the item views.
#pragma once

#include <vector>

#include "platform/vcl/classes.h"

/// An ordered list of strings that tells its owner of every change. A form description gives one as a
/// text (Tabs.Text = 'One'#13#10'Two'), one string per line.
/// FIXME: the library's TStringList does the same; the views should take it once it is shared with them.
class TViewStrings : public TPersistent {
  VCL_DECLARE_CLASS(TViewStrings)
 public:
  int Count() const { return static_cast<int>(m_items.size()); }
  /// The string at Index; raises EListError out of range.
  String Strings(int Index) const;
  void SetStrings(int Index, const String& Value);
  int Add(const String& Value);
  void Insert(int Index, const String& Value);
  void Delete(int Index);
  void Clear();
  int IndexOf(const String& Value) const;
  /// The strings, each followed by a line break (CR LF).
  String Text() const;
  /// Replaces the strings with the lines of the text (split at CR LF, CR or LF).
  void SetText(const String& Value);
  const TNotifyEvent& OnChange() const { return m_on_change; }
  void SetOnChange(const TNotifyEvent& Value) { m_on_change = Value; }

 private:
  void changed() { m_on_change(this); }
  std::vector<String> m_items;
  TNotifyEvent m_on_change;
};

/// Splits text into lines at CR LF, CR or LF; a final line break adds no empty line.
std::vector<String> ViewTextLines(const String& Text);
