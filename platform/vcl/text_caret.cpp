// The caret and selection of the editable text controls: keys, clicks, drags and double clicks.
#include "platform/vcl/text_caret.h"

#include <algorithm>

#include "platform/user/text_control_messages.h"
#include "platform/user/winuser.h"
#include "platform/vcl/control_input.h"

namespace vcl {

namespace {

enum class CharClass { Word, Blank, Break, Other };

CharClass class_of(char16_t c) {
  if (c == u'\r' || c == u'\n') return CharClass::Break;
  if (c == u' ' || c == u'\t') return CharClass::Blank;
  const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= 0xC0;
  if (letter || (c >= u'0' && c <= u'9') || c == u'_') return CharClass::Word;
  return CharClass::Other;
}

}  // namespace

void TextCaret::select(int Anchor, int Caret) {
  const int size = m_host->text_length();
  m_anchor = std::clamp(Anchor, 0, size);
  m_caret = std::clamp(Caret, 0, size);
  m_host->selection_moved();
}

void TextCaret::clamp_to_text() {
  const int size = m_host->text_length();
  m_anchor = std::clamp(m_anchor, 0, size);
  m_caret = std::clamp(m_caret, 0, size);
}

int TextCaret::step(int Index, int Delta) const {
  const int size = m_host->text_length();
  auto crlf_at = [&](int i) {
    return i >= 0 && i + 1 < size && m_host->char_at(i) == u'\r' && m_host->char_at(i + 1) == u'\n';
  };
  if (Delta < 0) return crlf_at(Index - 2) ? Index - 2 : std::max(Index - 1, 0);
  return crlf_at(Index) ? Index + 2 : std::min(Index + 1, size);
}

// A point past the end of a word still names it, as the caret after the last letter does.
void TextCaret::word_at(int Index, int& From, int& To) const {
  const int size = m_host->text_length();
  Index = std::clamp(Index, 0, size);
  From = To = Index;
  const auto breaks_at = [&](int i) { return i >= size || class_of(m_host->char_at(i)) == CharClass::Break; };
  if (breaks_at(Index)) {
    if (Index == 0 || class_of(m_host->char_at(Index - 1)) == CharClass::Break) return;
    --Index;
  }
  const CharClass kind = class_of(m_host->char_at(Index));
  From = Index;
  To = Index + 1;
  if (kind == CharClass::Other) return;
  while (From > 0 && class_of(m_host->char_at(From - 1)) == kind) --From;
  while (To < size && class_of(m_host->char_at(To)) == kind) ++To;
}

void TextCaret::delete_char(bool Forward) {
  if (m_host->read_only()) return;
  if (sel_length() == 0) {
    const int other = step(m_caret, Forward ? 1 : -1);
    if (other == m_caret) return;
    m_anchor = other;
  }
  m_host->type_text(String());
}

void TextCaret::char_message(TMessage& Message) {
  const auto ch = static_cast<char16_t>(Message.WParam);
  switch (ch) {
    case 1:  // Ctrl+A
      return select(0, m_host->text_length());
    case 8:
      return delete_char(false);
    case u'\r': {
      const String line_break = m_host->typed_line_break();
      if (!line_break.empty()) m_host->type_text(line_break);
      return;
    }
    case u'\t':
      if (m_host->types_tabs()) m_host->type_text(u"\t");
      return;
    default:
      if (ch >= 0x20) m_host->type_text(String(1, ch));
  }
}

// Up and Down keep the caret's x; a move out of the view scrolls it by the same number of lines, so that
// Page Down turns a page.
void TextCaret::vertical(int Delta, bool Extend) {
  const int count = m_host->line_count();
  const int line = m_host->line_of(m_caret);
  const int target = std::clamp(line + Delta, 0, count - 1);
  const int x = m_host->pos_of(m_caret).X;
  const int top = m_host->first_line();
  const int page = m_host->page_lines();
  if (target < top || target >= top + page) {
    m_host->scroll_to_line(std::clamp(top + Delta, 0, std::max(count - page, 0)));
  }
  move(m_host->char_at_point(TPoint(x, m_host->line_y(target))), Extend);
}

bool TextCaret::key_message(TMessage& Message) {
  const bool shift = key_down(VK_SHIFT);
  const bool ctrl = key_down(VK_CONTROL);
  const bool multi_line = m_host->multi_line();
  const int line = m_host->line_of(m_caret);
  switch (Message.WParam) {
    case VK_LEFT:
    case VK_RIGHT: {
      // Without Shift an arrow first collapses a selection to its edge on that side.
      const bool left = Message.WParam == VK_LEFT;
      if (sel_length() > 0 && !shift) {
        move(left ? sel_start() : sel_end(), false);
      } else {
        move(step(m_caret, left ? -1 : 1), shift);
      }
      return true;
    }
    case VK_HOME:
      move(ctrl ? 0 : m_host->line_start(line), shift);
      return true;
    case VK_END:
      move(ctrl ? m_host->text_length() : m_host->line_end(line), shift);
      return true;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      if (!multi_line) return false;
      const int page = m_host->page_lines();
      const int delta = Message.WParam == VK_UP      ? -1
                        : Message.WParam == VK_DOWN  ? 1
                        : Message.WParam == VK_PRIOR ? -page
                                                     : page;
      vertical(delta, shift);
      return true;
    }
    case VK_DELETE:
      delete_char(true);
      return true;
    case VK_RETURN:
      // The WM_CHAR that follows breaks the line.
      return !m_host->typed_line_break().empty();
    case VK_TAB:
      return m_host->types_tabs();
    default:
      return false;
  }
}

void TextCaret::mouse_down(TWinControl& Control, TMessage& Message) {
  if (!Control.Enabled()) return;
  if (Control.HandleAllocated() && GetFocus() != Control.Handle()) ::SetFocus(Control.Handle());
  const TPoint p = point_of(Message.LParam);
  const TRect client = Control.ClientRect();
  if ((Control.WindowStyle() & WS_VSCROLL) != 0 && p.X >= client.Right) {
    // The vertical scroll bar: its arrows scroll a line, the track above and below a page.
    constexpr int kArrow = 16;
    const int top = m_host->first_line();
    if (p.Y < kArrow) return m_host->scroll_to_line(top - 1);
    if (p.Y >= client.Bottom - kArrow) return m_host->scroll_to_line(top + 1);
    return m_host->scroll_to_line(top +
                                  (p.Y < client.Bottom / 2 ? -m_host->page_lines() : m_host->page_lines()));
  }
  if (p.X >= client.Right || p.Y >= client.Bottom) return;
  move(m_host->char_at_point(p), (Message.WParam & MK_SHIFT) != 0);
  m_selecting = true;
  if (Control.HandleAllocated()) SetCapture(Control.Handle());
}

void TextCaret::double_click(TWinControl& Control, TMessage& Message) {
  mouse_down(Control, Message);
  if (!m_selecting) return;
  // The word stays selected: a drag that follows does not shrink it to the point.
  m_selecting = false;
  // The word of the character under the pointer, which the nearest boundary may be just after.
  const TPoint p = point_of(Message.LParam);
  int under = m_caret;
  if (under > m_host->line_start(m_host->line_of(under)) && p.X < m_host->pos_of(under).X) --under;
  int from = 0;
  int to = 0;
  word_at(under, from, to);
  select(from, to);
}

void TextCaret::mouse_move(TMessage& Message) {
  if (m_selecting && (Message.WParam & MK_LBUTTON) != 0)
    move(m_host->char_at_point(point_of(Message.LParam)), true);
}

void TextCaret::mouse_up(TWinControl& Control) {
  m_selecting = false;
  if (Control.HandleAllocated() && GetCapture() == Control.Handle()) ReleaseCapture();
}

void TextCaret::wheel_message(TMessage& Message) {
  if (!m_host->multi_line()) return;
  const auto delta = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(Message.WParam)));
  m_host->scroll_to_line(m_host->first_line() - delta / WHEEL_DELTA * 3);
}

void TextCaret::vscroll_message(TMessage& Message) {
  m_host->scroll_to_line(
      scroll_request(Message.WParam, m_host->first_line(), m_host->page_lines(), m_host->line_count()));
}

void TextCaret::selection_message(TMessage& Message) {
  const auto w = Message.WParam;
  const auto l = Message.LParam;
  if (Message.Msg == EM_GETSEL) {
    const auto start = static_cast<DWORD>(sel_start());
    const auto end = static_cast<DWORD>(sel_end());
    if (w != 0) *reinterpret_cast<DWORD*>(w) = start;
    if (l != 0) *reinterpret_cast<DWORD*>(l) = end;
    Message.Result = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
    return;
  }
  // EM_SETSEL: -1 as the start removes the selection; an end of -1 means the end of the text.
  const auto start = static_cast<int>(static_cast<LONG>(w));
  const auto end = static_cast<int>(static_cast<LONG>(l));
  if (start < 0) return select(m_caret, m_caret);
  select(start, end < 0 ? m_host->text_length() : end);
}

}  // namespace vcl
