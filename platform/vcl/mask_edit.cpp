// TMaskEdit.
#include "platform/vcl/mask_edit.h"

#include "platform/user/winuser.h"

// Turns a mask into a list of places, one for each character shown, either fixed or open to a kind
// of character. SetEditMask builds the list, SetText lays a value over it and MaskedText reads the
// value back. Typing, Backspace and Delete overwrite one place at a time, so the text stays in
// step with the places. With no places the control acts as a plain edit.
struct MaskEditAccess : TMaskEdit {
  using TMaskEdit::MaskChar;
  using TMaskEdit::MaskKeyDown;
};

namespace {

const TPropInfo kMaskEditProps[] = {
    StrProp<&TMaskEdit::EditMask, &TMaskEdit::SetEditMask>("EditMask"),
};
const TMessageEntry kMaskEditMessages[] = {
    MessageHandler<&MaskEditAccess::MaskChar>(WM_CHAR),
    MessageHandler<&MaskEditAccess::MaskKeyDown>(WM_KEYDOWN),
};

bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }
// From 0xC0 up everything counts as a letter, so accented and non-Latin letters pass.
bool is_letter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= 0xC0; }

}  // namespace

VCL_DEFINE_CLASS(TMaskEdit, TCustomEdit, .Construct = &ConstructComponent<TMaskEdit>,
                 VCL_TABLE(Props, kMaskEditProps), VCL_TABLE(Messages, kMaskEditMessages))

TMaskEdit::TMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TMaskEdit::SetEditMask(const String& Value) {
  // Read before the places change, because the text is laid over the new ones at the end.
  const String current = EditText();
  m_mask = Value;
  m_places.clear();
  m_save_literals = true;
  m_blank = u'_';
  // The sections: the pattern; whether fixed characters are saved; the blank.
  const auto first = Value.find(u';');
  const String pattern = Value.substr(0, first);
  if (first != String::npos) {
    const String rest = Value.substr(first + 1);
    const auto second = rest.find(u';');
    // "00/00;0;*" gives the pattern 00/00, fixed characters not saved and * as the blank.
    if (!rest.empty()) m_save_literals = rest[0] != u'0';
    if (second != String::npos && second + 1 < rest.size()) m_blank = rest[second + 1];
  }
  int case_change = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char16_t c = pattern[i];
    if (c == u'!') continue;
    if (c == u'>') {
      case_change = 1;
      continue;
    }
    if (c == u'<') {
      // "<>" ends a case change, while "<" alone starts lower case. In ">L<>L" the first letter is
      // raised and the second stays as typed.
      const bool ends = i + 1 < pattern.size() && pattern[i + 1] == u'>';
      if (ends) ++i;
      case_change = ends ? 0 : -1;
      continue;
    }
    // The next character becomes fixed even if it is a mask character.
    if (c == u'\\' && i + 1 < pattern.size()) {
      m_places.push_back(Place{0, pattern[++i], 0});
      continue;
    }
    if (String(u"09#LlAaCc").find(c) != String::npos) {
      m_places.push_back(Place{c, 0, case_change});
      continue;
    }
    m_places.push_back(Place{0, c, 0});
  }
  SetText(current);
}

// Fixed places have kind 0 and accept nothing.
bool TMaskEdit::fits(const Place& place, char16_t c) const {
  switch (place.kind) {
    case u'0':
    case u'9':
      return is_digit(c);
    case u'#':
      return is_digit(c) || c == u'+' || c == u'-';
    case u'L':
    case u'l':
      return is_letter(c);
    case u'A':
    case u'a':
      return is_letter(c) || is_digit(c);
    case u'C':
    case u'c':
      return c >= u' ';
    default:
      return false;
  }
}

void TMaskEdit::SetText(const String& Value) {
  if (m_places.empty()) return TCustomEdit::SetText(Value);
  String shown;
  // A value as long as the mask is read position by position, so gaps stay put: with 00/00,
  // "1_/34" is kept as it is. Other lengths fill the open places in turn, and "1234" becomes
  // "12/34".
  const bool place_by_place = Value.size() == m_places.size();
  std::size_t from = 0;
  for (const Place& p : m_places) {
    if (p.kind == 0) {
      shown += p.fixed;
      if (place_by_place) ++from;
      continue;
    }
    char16_t c = m_blank;
    // Characters of the value that fit no place are passed over.
    while (from < Value.size()) {
      const char16_t v = Value[from++];
      // Spaces and blanks mean an empty place, even where any character fits.
      if (v != u' ' && v != m_blank && fits(p, v)) {
        c = v;
        break;
      }
      if (place_by_place) break;
    }
    shown += c;
  }
  TCustomEdit::SetText(shown);
}

String TMaskEdit::MaskedText() const {
  const String shown = EditText();
  if (m_places.empty()) return shown;
  String text;
  for (std::size_t i = 0; i < m_places.size() && i < shown.size(); ++i) {
    if (m_places[i].kind == 0 && !m_save_literals) continue;
    // Unfilled places come back as spaces: "1_/34" without its fixed characters gives "1 34".
    text += shown[i] == m_blank && m_places[i].kind != 0 ? u' ' : shown[i];
  }
  return text;
}

// The first place at or after From (Step 1), or before From (Step -1), that is not fixed; -1 if none.
int TMaskEdit::next_place(int From, int Step) const {
  // Going backwards starts at From - 1, the character before the caret.
  for (int i = Step > 0 ? From : From - 1; i >= 0 && i < static_cast<int>(m_places.size()); i += Step) {
    if (m_places[static_cast<std::size_t>(i)].kind != 0) return i;
  }
  return -1;
}

void TMaskEdit::MaskChar(TMessage& Message) {
  if (m_places.empty()) return WMChar(Message);
  const auto ch = static_cast<char16_t>(Message.WParam);
  if (ReadOnly()) return;
  if (ch == 8) {
    // Backspace steps over fixed characters: in "12/34" with the caret at 3 it blanks the 2 and
    // leaves the caret at 1.
    const int at = next_place(SelStart(), -1);
    if (at < 0) return;
    select(at, at + 1);
    replace_selection(String(1, m_blank), false);
    select(at, at);
    return;
  }
  if (ch < u' ') return;
  const int at = next_place(SelStart(), 1);
  if (at < 0) return;
  const Place& place = m_places[static_cast<std::size_t>(at)];
  if (!fits(place, ch)) return;
  char16_t c = ch;
  if (place.case_change > 0 && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  if (place.case_change < 0 && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  select(at, at + 1);
  replace_selection(String(1, c), false);
  const int next = next_place(at + 1, 1);
  // The caret skips fixed characters to the next open place, or goes to the end after the last
  // one.
  const int caret = next < 0 ? static_cast<int>(m_places.size()) : next;
  select(caret, caret);
}

void TMaskEdit::MaskKeyDown(TMessage& Message) {
  // Delete blanks the place at or after the caret; later characters don't move up.
  if (!m_places.empty() && Message.WParam == VK_DELETE && !ReadOnly()) {
    const int at = next_place(SelStart(), 1);
    if (at < 0) return;
    select(at, at + 1);
    replace_selection(String(1, m_blank), false);
    select(at, at);
    return;
  }
  WMKeyDown(Message);
}
