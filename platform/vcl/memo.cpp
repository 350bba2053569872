// TCustomMemo and TMemo, with the string list that views a memo's text as lines.
#include "platform/vcl/memo.h"

#include <algorithm>

#include "platform/vcl/sysutils.h"

namespace {

constexpr std::string_view kScrollStyleNames[] = {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};

const TPropInfo kMemoProps[] = {
    ClassProp<&TCustomMemo::Lines>("Lines"),
    BoolProp<&TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap>("WordWrap"),
    EnumProp<&TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars>("ScrollBars", kScrollStyleNames),
    BoolProp<&TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns>("WantReturns"),
    BoolProp<&TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs>("WantTabs"),
};

/// A memo's lines: each operation splits the memo's text, changes the list and joins it again, so the
/// text stays the one truth (the platform's memo lines are a view of the window's text too).
class TMemoStrings : public TStrings {
 public:
  explicit TMemoStrings(TCustomMemo* memo) : m_memo(memo) {}
  int Count() const override { return static_cast<int>(split().size()); }
  String Strings(int Index) const override {
    const auto lines = split();
    check_index(Index, static_cast<int>(lines.size()));
    return lines[static_cast<std::size_t>(Index)];
  }
  void SetStrings(int Index, const String& Value) override {
    auto lines = split();
    check_index(Index, static_cast<int>(lines.size()));
    lines[static_cast<std::size_t>(Index)] = Value;
    join(lines);
  }
  void Insert(int Index, const String& Value) override {
    auto lines = split();
    check_index(Index, static_cast<int>(lines.size()) + 1);
    lines.insert(lines.begin() + Index, Value);
    join(lines);
  }
  void Delete(int Index) override {
    auto lines = split();
    check_index(Index, static_cast<int>(lines.size()));
    lines.erase(lines.begin() + Index);
    join(lines);
  }
  void Clear() override { m_memo->SetText(String()); }
  void SetText(const String& Value) override { m_memo->SetText(Value); }

 private:
  // Every line break ends a line; the empty piece after a final break is no line of its own (the text
  // "a CR LF" is one line), so that a line added at the end keeps the empty lines before it.
  std::vector<String> split() const {
    const String& text = m_memo->Text();
    std::vector<String> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != u'\r' && text[i] != u'\n') {
        lines.back() += text[i];
        continue;
      }
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      lines.emplace_back();
    }
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    if (lines.size() == 1 && lines[0].empty()) lines.clear();
    return lines;
  }
  void join(const std::vector<String>& lines) {
    String text;
    for (const String& line : lines) text += line + u"\r\n";
    m_memo->SetText(text);
    Changed();
  }
  TCustomMemo* m_memo;
};

}  // namespace

VCL_DEFINE_CLASS(TCustomMemo, TCustomEdit, VCL_TABLE(Props, kMemoProps))
VCL_DEFINE_CLASS(TMemo, TCustomMemo, .Construct = &ConstructComponent<TMemo>)

TCustomMemo::TCustomMemo(TComponent* AOwner)
    : TCustomEdit(AOwner), m_lines(std::make_unique<TMemoStrings>(this)) {
  SetBounds(0, 0, 185, 89);
}

TCustomMemo::~TCustomMemo() = default;

TStrings* TCustomMemo::Lines() const { return m_lines.get(); }

void TCustomMemo::SetWordWrap(bool Value) {
  m_word_wrap = Value;
  InvalidateLayout();
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
  m_scroll_bars = Value;
  UpdateWindowStyle();
  InvalidateLayout();
}

// A horizontal scroll bar turns wrapping off, as the platform's memo does.
int TCustomMemo::WrapWidth() const {
  if (!m_word_wrap || m_scroll_bars == ssHorizontal || m_scroll_bars == ssBoth) return 0;
  return std::max(FormatRect().Width(), 1);
}
