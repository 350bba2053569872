// TCustomEdit and TEdit: text, caret and selection, layout in lines, painting, keys, mouse and the edit
// messages.
#include "platform/vcl/edit.h"

#include <algorithm>

#include "platform/user/text_control_messages.h"
#include "platform/user/winuser.h"
#include "platform/vcl/control_input.h"
#include "platform/vcl/control_paint.h"
#include "platform/vcl/text_metrics.h"
#include "platform/vcl/view_paint.h"

// Holds the text of an edit control and everything derived from it: lines, positions, scrolling
// and pixels. The message table sends input to handlers that mostly pass it to m_editor, which
// keeps caret and selection and calls back into this class for line data and for typed text. Edits
// pass through SetText or replace_selection, which change m_text, mark the layout stale and end in
// Change. The layout is rebuilt by lines() when something next asks for it, so code that changes
// text, font, size or password character must call InvalidateLayout first. EditAccess republishes
// protected handlers so that the table can name them.
struct EditAccess : TCustomEdit {
  using TCustomEdit::EMMessage;
  using TCustomEdit::WMChar;
  using TCustomEdit::WMGetText;
  using TCustomEdit::WMGetTextLength;
  using TCustomEdit::WMKeyDown;
  using TCustomEdit::WMLButtonDblClk;
  using TCustomEdit::WMLButtonDown;
  using TCustomEdit::WMLButtonUp;
  using TCustomEdit::WMMouseMove;
  using TCustomEdit::WMMouseWheel;
  using TCustomEdit::WMSetFocus;
  using TCustomEdit::WMSetText;
  using TCustomEdit::WMVScroll;
};

namespace {

using vcl::contains;
using vcl::key_down;
using vcl::point_of;
using vcl::upper;

constexpr std::string_view kBorderStyleNames[] = {"bsNone", "bsSingle"};

// The password character is published under its usual name but through the int accessors, since
// the plain getter and setter deal in char16_t.
const TPropInfo kEditProps[] = {
    StrProp<&TCustomEdit::Text, &TCustomEdit::SetText>("Text"),
    IntProp<&TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength>("MaxLength"),
    BoolProp<&TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly>("ReadOnly"),
    EnumProp<&TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle>("BorderStyle", kBorderStyleNames),
    IntProp<&TCustomEdit::PasswordCharCode, &TCustomEdit::SetPasswordCharCode>("PasswordChar"),
    BoolProp<&TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect>("AutoSelect"),
    BoolProp<&TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection>("HideSelection"),
    MethodProp<&TCustomEdit::OnChange, &TCustomEdit::SetOnChange>("OnChange"),
};

// The EM_ messages share one handler that switches on the message number, so a new one needs an
// entry here and a case in EMMessage; without the case it falls to the default, which leaves the
// message untouched.
const TMessageEntry kEditMessages[] = {
    MessageHandler<&EditAccess::WMChar>(WM_CHAR),
    MessageHandler<&EditAccess::WMKeyDown>(WM_KEYDOWN),
    MessageHandler<&EditAccess::WMLButtonDown>(WM_LBUTTONDOWN),
    MessageHandler<&EditAccess::WMLButtonDblClk>(WM_LBUTTONDBLCLK),
    MessageHandler<&EditAccess::WMLButtonUp>(WM_LBUTTONUP),
    MessageHandler<&EditAccess::WMMouseMove>(WM_MOUSEMOVE),
    MessageHandler<&EditAccess::WMMouseWheel>(WM_MOUSEWHEEL),
    MessageHandler<&EditAccess::WMVScroll>(WM_VSCROLL),
    MessageHandler<&EditAccess::WMSetFocus>(WM_SETFOCUS),
    MessageHandler<&EditAccess::WMSetText>(WM_SETTEXT),
    MessageHandler<&EditAccess::WMGetText>(WM_GETTEXT),
    MessageHandler<&EditAccess::WMGetTextLength>(WM_GETTEXTLENGTH),
    MessageHandler<&EditAccess::EMMessage>(EM_GETSEL),
    MessageHandler<&EditAccess::EMMessage>(EM_SETSEL),
    MessageHandler<&EditAccess::EMMessage>(EM_GETRECT),
    MessageHandler<&EditAccess::EMMessage>(EM_LINESCROLL),
    MessageHandler<&EditAccess::EMMessage>(EM_SCROLLCARET),
    MessageHandler<&EditAccess::EMMessage>(EM_GETMODIFY),
    MessageHandler<&EditAccess::EMMessage>(EM_SETMODIFY),
    MessageHandler<&EditAccess::EMMessage>(EM_GETLINECOUNT),
    MessageHandler<&EditAccess::EMMessage>(EM_LINEINDEX),
    MessageHandler<&EditAccess::EMMessage>(EM_LINELENGTH),
    MessageHandler<&EditAccess::EMMessage>(EM_REPLACESEL),
    MessageHandler<&EditAccess::EMMessage>(EM_LIMITTEXT),
    MessageHandler<&EditAccess::EMMessage>(EM_GETLIMITTEXT),
    MessageHandler<&EditAccess::EMMessage>(EM_LINEFROMCHAR),
    MessageHandler<&EditAccess::EMMessage>(EM_GETFIRSTVISIBLELINE),
    MessageHandler<&EditAccess::EMMessage>(EM_SETREADONLY),
    MessageHandler<&EditAccess::EMMessage>(EM_SETPASSWORDCHAR),
    MessageHandler<&EditAccess::EMMessage>(EM_POSFROMCHAR),
    MessageHandler<&EditAccess::EMMessage>(EM_CHARFROMPOS),
};

// Either character alone ends a line; lines() is what treats CR followed by LF as a single break.
bool is_break(char16_t c) { return c == u'\r' || c == u'\n'; }

}  // namespace

VCL_DEFINE_CLASS(TCustomEdit, TWinControl, VCL_TABLE(Props, kEditProps), VCL_TABLE(Messages, kEditMessages))
VCL_DEFINE_CLASS(TEdit, TCustomEdit, .Construct = &ConstructComponent<TEdit>)

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  // In a constructor, virtual calls reach this class's overrides and not those of a derived class,
  // so MultiLine and WrapWidth still have their single-line answers here.
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
  SetColor(clWindow);
  SetCursor(crIBeam);
}

TCustomEdit::~TCustomEdit() = default;

// ---------------------------------------------------------------------------------------------
// Properties

void TCustomEdit::SetText(const String& Value) {
  String text = Value;
  // A single-line edit shows no line breaks; whatever follows the first one is dropped.
  if (!MultiLine()) {
    const auto at = std::find_if(text.begin(), text.end(), is_break);
    text.erase(at, text.end());
  }
  // Compared after the cut, so on a single-line edit holding "ab" setting "ab", CR LF, "cd"
  // changes nothing: caret and scrolling stay and OnChange does not run.
  if (text == m_text) return;
  m_text = text;
  // The old caret, anchor and scroll offsets refer to the old text and might lie past the end of
  // the new one, so they are reset before Change lets a handler look at the control.
  m_editor.reset();
  m_top_line = 0;
  m_scroll_x = 0;
  InvalidateLayout();
  Change();
}

// A negative value becomes 0, which means no limit. Text already longer than the new limit is left
// as it is; only later insertions are cut.
void TCustomEdit::SetMaxLength(int Value) { m_max_length = std::max(Value, 0); }

// Only the flag changes here; replace_selection tests it, and only for typed input.
void TCustomEdit::SetReadOnly(bool Value) {
  m_read_only = Value;
  Invalidate();
}

// Anything other than bsNone counts as bsSingle. The style is updated before the layout is dropped
// because the edge takes room from the client area that FormatRect is derived from.
void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
  m_border_style = Value == bsNone ? bsNone : bsSingle;
  UpdateWindowStyle();
  InvalidateLayout();
}

// The substitute character has its own width, so line wrapping and caret positions change with it
// and a repaint alone would not do.
void TCustomEdit::SetPasswordChar(char16_t Value) {
  m_password_char = Value;
  InvalidateLayout();
}

void TCustomEdit::SetHideSelection(bool Value) {
  m_hide_selection = Value;
  Invalidate();
}

// Returns the real characters, even when a password character hides them on the screen.
String TCustomEdit::SelText() const {
  return m_text.substr(static_cast<std::size_t>(SelStart()), static_cast<std::size_t>(SelLength()));
}

void TCustomEdit::SetSelText(const String& Value) { replace_selection(Value, false); }

// The flag is set before the event runs, so a handler already sees Modified as true and may clear
// it. SetText comes through here as well, so text set by the program also counts as modified.
void TCustomEdit::Change() {
  m_modified = true;
  m_on_change(this);
}

void TCustomEdit::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  if (m_border_style == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
  const TScrollStyle bars = ScrollBarsShown();
  if (bars == ssVertical || bars == ssBoth) Params.Style |= WS_VSCROLL;
  if (bars == ssHorizontal || bars == ssBoth) Params.Style |= WS_HSCROLL;
}

// A double click selects a word: the class takes double clicks.
void TCustomEdit::CreateWnd() {
  // These parameters are built only to learn the class name, which has to be registered for double
  // clicks before the base creates the window.
  TCreateParams p;
  CreateParams(p);
  vcl::register_double_click_class(p.WinClassName);
  TWinControl::CreateWnd();
}

void TCustomEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Must be worked out before the base call stores the new size. A pure move keeps the layout, as
  // line breaks depend on the size and not on the position.
  const bool resized = AWidth != Width() || AHeight != Height();
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (resized) InvalidateLayout();
}

void TCustomEdit::FontChanged() {
  TWinControl::FontChanged();
  InvalidateLayout();
}

// Measures nothing itself, so several changes in a row cost one layout, made at the next call of
// lines().
void TCustomEdit::InvalidateLayout() {
  m_layout_valid = false;
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Layout

TRect TCustomEdit::FormatRect() const {
  // One pixel is kept free at the left, top and right. The maximum stops the right edge from
  // passing the left one in a very narrow control, giving a width of 0 instead of a negative one.
  const TRect c = ClientRect();
  return TRect(c.Left + 1, c.Top + 1, std::max(c.Left + 1, c.Right - 1), c.Bottom);
}

// Gives the characters as they appear: with the password character '*', shown(2, 5) is "***".
// Measuring and drawing both use it, which keeps caret, hit testing and painted text in step. An
// empty or reversed range gives an empty string.
String TCustomEdit::shown(int from, int to) const {
  if (to <= from) return String();
  if (m_password_char != 0) return String(static_cast<std::size_t>(to - from), m_password_char);
  return m_text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

// Returns the cached layout, rebuilding it if stale; the cache members are mutable so that const
// queries can do this. The result is never empty: empty text gives one line {0, 0}, and text
// ending in a break gets an empty last line. The reference is to m_lines itself, so its contents
// change with the next rebuild.
const std::vector<TCustomEdit::Line>& TCustomEdit::lines() const {
  if (m_layout_valid) return m_lines;
  m_lines.clear();
  const vcl::TextMeasure measure(Font()->Handle());
  // At least 1, because visible_lines and CharFromPos divide by it.
  m_line_height = std::max(measure.height(), 1);
  const int size = static_cast<int>(m_text.size());
  const int wrap = MultiLine() ? WrapWidth() : 0;
  int start = 0;
  for (;;) {
    int end = start;
    while (end < size && !is_break(m_text[static_cast<std::size_t>(end)])) ++end;
    int from = start;
    if (wrap > 0) {
      const String paragraph = shown(start, end);
      // The wrapper works with offsets inside the paragraph, both for the widths it asks for and
      // for the breaks it returns; start is added below to turn them into text indexes.
      const auto breaks = vcl::wrap_paragraph(paragraph, wrap, [&](int a, int b) {
        return measure.width(std::u16string_view(paragraph).substr(static_cast<std::size_t>(a),
                                                                   static_cast<std::size_t>(b - a)));
      });
      for (int b : breaks) {
        m_lines.push_back(Line{from, start + b});
        // Wrapped lines touch: the end of one is the start of the next, with no break characters
        // between them.
        from = start + b;
      }
    }
    m_lines.push_back(Line{from, end});
    // Tested after the line is stored, so the last line is recorded even when it is empty.
    if (end >= size) break;
    // Steps over CR LF as one break and over a lone CR or LF as one character. For "ab", CR LF,
    // "cd" the first line is {0, 2}, the next start is 2 + 2 = 4 and the second line is {4, 6}.
    start = end + (m_text[static_cast<std::size_t>(end)] == u'\r' && end + 1 < size &&
                           m_text[static_cast<std::size_t>(end) + 1] == u'\n'
                       ? 2
                       : 1);
  }
  m_layout_valid = true;
  return m_lines;
}

int TCustomEdit::line_height() const {
  // The height is set only while laying out, so the layout must be current before the member is
  // read.
  lines();
  return m_line_height;
}

// Counts whole lines only: 40 pixels with a line height of 13 give 3. It is at least 1, so paging
// and scrolling still work in a control lower than one line.
int TCustomEdit::visible_lines() const { return std::max(FormatRect().Height() / line_height(), 1); }

int TCustomEdit::LineCount() const { return static_cast<int>(lines().size()); }

int TCustomEdit::LineIndex(int Line) const {
  const auto& ls = lines();
  if (Line < 0 || Line >= static_cast<int>(ls.size())) return -1;
  return ls[static_cast<std::size_t>(Line)].start;
}

int TCustomEdit::LineFromChar(int Index) const {
  const auto& ls = lines();
  int line = 0;
  for (int i = 1; i < static_cast<int>(ls.size()); ++i) {
    if (ls[static_cast<std::size_t>(i)].start > Index) break;
    line = i;
  }
  return line;
}

// Distance from the start of the line, before horizontal scrolling. The clamp makes an index
// within a line break measure as the end of the line's characters.
int TCustomEdit::x_of(int index) const {
  const Line& l = lines()[static_cast<std::size_t>(LineFromChar(index))];
  const vcl::TextMeasure measure(Font()->Handle());
  return measure.width(shown(l.start, std::clamp(index, l.start, l.end)));
}

// The result may lie outside the format rectangle, with negative coordinates, when the character
// is scrolled out of view.
TPoint TCustomEdit::PosFromChar(int Index) const {
  Index = std::clamp(Index, 0, static_cast<int>(m_text.size()));
  const TRect f = FormatRect();
  const int line = LineFromChar(Index);
  return TPoint(f.Left + x_of(Index) - m_scroll_x, f.Top + (line - m_top_line) * line_height());
}

int TCustomEdit::CharFromPos(const TPoint& Point) const {
  const auto& ls = lines();
  const TRect f = FormatRect();
  const int dy = Point.Y - f.Top;
  // Rounds down for points above the rectangle too: with a line height of 13, dy = -1 and dy = -13
  // both give the line before the top one, and dy = -14 the one before that. Plain division would
  // turn -1 into 0 and stay on the top line.
  int line = m_top_line + (dy >= 0 ? dy / line_height() : -1 - (-dy - 1) / line_height());
  line = std::clamp(line, 0, static_cast<int>(ls.size()) - 1);
  const Line& l = ls[static_cast<std::size_t>(line)];
  const int x = Point.X - f.Left + m_scroll_x;
  const vcl::TextMeasure measure(Font()->Handle());
  // The boundary nearest to x: past the middle of a character counts as after it.
  int previous = 0;
  // Each w is the width of the line up to i, so the test compares x with the middle of character i
  // - 1. With two characters 6 wide, x = 2 is below 3 and gives the first boundary, while x = 3
  // gives the second.
  for (int i = l.start + 1; i <= l.end; ++i) {
    const int w = measure.width(shown(l.start, i));
    if (x < (previous + w + 1) / 2) return i - 1;
    previous = w;
  }
  // A wrapped line ends before the blank that the next one starts after; the caret stays on this line.
  return l.end;
}

void TCustomEdit::SetTopLine(int Value) {
  // The last page stays full: 10 lines with 4 visible allow a top line of at most 6. When all
  // lines fit, the top is 0.
  const int top = std::clamp(Value, 0, std::max(LineCount() - visible_lines(), 0));
  if (top == m_top_line) return;
  m_top_line = top;
  Invalidate();
}

// The vertical values are in lines, the horizontal ones in pixels. The horizontal case measures
// all lines on each call to find the widest, so it costs more as the text grows.
bool TCustomEdit::ScrollBarState(bool Vertical, int& Range, int& Page, int& Position) const {
  if (Vertical) {
    Range = LineCount();
    Page = visible_lines();
    Position = m_top_line;
    return true;
  }
  int widest = 0;
  const vcl::TextMeasure measure(Font()->Handle());
  for (const Line& l : lines()) widest = std::max(widest, measure.width(shown(l.start, l.end)));
  Range = widest + 2;
  Page = std::max(FormatRect().Width(), 1);
  Position = m_scroll_x;
  return true;
}

// Changes the offsets without repainting; selection_moved and EM_SCROLLCARET call Invalidate
// afterwards.
void TCustomEdit::scroll_into_view() {
  const int line = LineFromChar(m_editor.caret());
  const int visible = visible_lines();
  if (line < m_top_line) m_top_line = line;
  if (line >= m_top_line + visible) m_top_line = line - visible + 1;
  // Wrapped text has no horizontal scrolling, so an offset left from before is cleared.
  if (WrapWidth() > 0) {
    m_scroll_x = 0;
    return;
  }
  // Horizontally the caret stays inside the format rectangle, a quarter of its width from the edge that
  // it went past, as the platform's edits jump.
  const int x = x_of(m_editor.caret());
  const int width = std::max(FormatRect().Width() - 1, 1);
  // With a width of 100 and no offset, a caret at 130 sets the offset to 130 - 100 + 25 = 55 and
  // appears at 75. Moving back to 40 sets it to 40 - 25 = 15, so the caret appears at 25.
  if (x < m_scroll_x) m_scroll_x = std::max(x - width / 4, 0);
  if (x > m_scroll_x + width) m_scroll_x = x - width + width / 4;
}

// ---------------------------------------------------------------------------------------------
// Editing

void TCustomEdit::selection_moved() {
  scroll_into_view();
  Invalidate();
}

// Unlike LineIndex, these do not check Line; the caller must pass a number from 0 to LineCount() -
// 1.
int TCustomEdit::line_start(int Line) const { return lines()[static_cast<std::size_t>(Line)].start; }
int TCustomEdit::line_end(int Line) const { return lines()[static_cast<std::size_t>(Line)].end; }
int TCustomEdit::line_y(int Line) const { return FormatRect().Top + (Line - m_top_line) * line_height(); }

String TCustomEdit::typed_line_break() const { return MultiLine() && WantReturns() ? u"\r\n" : u""; }

void TCustomEdit::replace_selection(const String& Value, bool Typed) {
  // Only typed input respects read-only; SetSelText and EM_REPLACESEL pass false and still change
  // the text.
  if (Typed && m_read_only) return;
  String insert = Value;
  if (!MultiLine()) {
    insert.erase(std::find_if(insert.begin(), insert.end(), is_break), insert.end());
  }
  const int start = SelStart();
  const int length = SelLength();
  if (m_max_length > 0) {
    // The selected characters are about to go, so their room counts as free: limit 10, 9
    // characters and 3 selected leave 10 - (9 - 3) = 4. If the text is already over the limit,
    // room is 0 and the selection is still deleted.
    const int room = std::max(m_max_length - (static_cast<int>(m_text.size()) - length), 0);
    if (static_cast<int>(insert.size()) > room) insert.resize(static_cast<std::size_t>(room));
  }
  // Nothing to insert and nothing to remove, so neither Modified nor OnChange is touched.
  if (insert.empty() && length == 0) return;
  m_text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(length), insert);
  // Has to come before select, which scrolls the caret into view and would otherwise work with the
  // lines of the old text. Change runs last so that a handler sees text, layout and caret in
  // agreement.
  InvalidateLayout();
  const int caret = start + static_cast<int>(insert.size());
  select(caret, caret);
  Change();
}

// ---------------------------------------------------------------------------------------------
// Painting

void TCustomEdit::PaintWindow(HDC DC) {
  const TRect client = ClientRect();
  // Filled before clipping, so that the margin around the format rectangle gets the background
  // too.
  vcl::fill(DC, client, Color());
  const TRect f = FormatRect();
  const int saved = SaveDC(DC);
  IntersectClipRect(DC, f.Left, f.Top, f.Right, f.Bottom);
  vcl::FontSelection font(DC, Font()->Handle());
  // The highlight is filled before its text is drawn, and an opaque text background would paint
  // over it.
  SetBkMode(DC, TRANSPARENT);
  // Lines start at their top-left corner, whatever alignment the DC was handed with.
  SetTextAlign(DC, TA_LEFT | TA_TOP);
  const auto& ls = lines();
  const int height = line_height();
  const bool focused = Focused();
  const bool show_selection = SelLength() > 0 && (focused || !m_hide_selection);
  const int sel_from = SelStart();
  const int sel_to = SelStart() + SelLength();
  const COLORREF text_color = ColorToRGB(Enabled() ? Font()->Color() : clGrayText);
  // One line more than fit completely, so that a partly visible line at the bottom is drawn; the
  // clip cuts it off.
  const int last = std::min(static_cast<int>(ls.size()), m_top_line + visible_lines() + 1);
  for (int i = m_top_line; i < last; ++i) {
    const Line& l = ls[static_cast<std::size_t>(i)];
    const int y = f.Top + (i - m_top_line) * height;
    const int x0 = f.Left - m_scroll_x;
    // Up to three pieces: before, inside and after the selection.
    const int cuts[4] = {l.start, show_selection ? std::clamp(sel_from, l.start, l.end) : l.end,
                         show_selection ? std::clamp(sel_to, l.start, l.end) : l.end, l.end};
    // For a line {0, 8} and a selection from 3 to 5 the cuts are 0, 3, 5, 8. With no selection to
    // show they are 0, 8, 8, 8, so only the first piece has any text. A selection outside the line
    // collapses the same way, leaving the middle piece empty.
    for (int piece = 0; piece < 3; ++piece) {
      if (cuts[piece + 1] <= cuts[piece]) continue;
      const String text = shown(cuts[piece], cuts[piece + 1]);
      const int x = x0 + vcl::text_width(DC, shown(l.start, cuts[piece]));
      const bool selected = piece == 1;
      if (selected) vcl::fill(DC, RECT{x, y, x + vcl::text_width(DC, text), y + height}, clHighlight);
      SetTextColor(DC, selected ? ColorToRGB(clHighlightText) : text_color);
      TextOutW(DC, x, y, text.c_str(), static_cast<int>(text.size()));
    }
  }
  // The caret is painted as part of the control, one pixel wide, so moving it requires a repaint,
  // which selection_moved requests.
  if (focused) {
    const TPoint p = PosFromChar(m_editor.caret());
    vcl::fill(DC, RECT{p.X, p.Y, p.X + 1, p.Y + height}, clWindowText);
  }
  // The clip to the format rectangle must be gone before the scroll bars are painted, as they lie
  // outside it.
  RestoreDC(DC, saved);
  paint_scroll_bars(DC);
}

// The form printer paints an edit's client area into the interior of the edge it draws itself, without
// the non-client parts; a memo's scroll bars lie in that interior too, so they are drawn from here as
// well. On the screen and through WM_PRINT the client area's clip leaves them to the non-client paint.
void TCustomEdit::paint_scroll_bars(HDC DC) {
  if (ScrollBarsShown() == ssNone) return;
  // Saved and restored so that the caller gets the DC back as it was before leaving the client
  // area.
  const int saved = SaveDC(DC);
  LeaveClientArea(DC);
  PaintNonClient(DC);
  RestoreDC(DC, saved);
}

// ---------------------------------------------------------------------------------------------
// Keys and mouse

void TCustomEdit::WMChar(TMessage& Message) { m_editor.char_message(Message); }

// Keys that the caret does not handle go on to the base class.
void TCustomEdit::WMKeyDown(TMessage& Message) {
  if (!m_editor.key_message(Message)) TWinControl::WMKeyDown(Message);
}

void TCustomEdit::WMLButtonDown(TMessage& Message) { m_editor.mouse_down(*this, Message); }
void TCustomEdit::WMLButtonDblClk(TMessage& Message) { m_editor.double_click(*this, Message); }
void TCustomEdit::WMLButtonUp(TMessage&) { m_editor.mouse_up(*this); }

void TCustomEdit::WMMouseMove(TMessage& Message) {
  m_editor.mouse_move(Message);
  TWinControl::WMMouseMove(Message);
}

void TCustomEdit::WMMouseWheel(TMessage& Message) {
  // A one-line edit scrolls nothing, so the wheel goes on to the parent.
  if (!MultiLine()) return DefaultHandler(Message);
  m_editor.wheel_message(Message);
}
void TCustomEdit::WMVScroll(TMessage& Message) { m_editor.vscroll_message(Message); }

void TCustomEdit::WMSetFocus(TMessage& Message) {
  // SelectAll leaves the caret at the end of the text. A multi-line edit keeps its selection when
  // it takes the focus.
  if (m_auto_select && !MultiLine()) SelectAll();
  TWinControl::WMFocus(Message);
}

// ---------------------------------------------------------------------------------------------
// Text and edit messages

void TCustomEdit::WMSetText(TMessage& Message) {
  const auto* text = reinterpret_cast<LPCWSTR>(Message.LParam);
  // A null pointer means empty text. The result is TRUE even when SetText cut the value or found
  // it unchanged.
  SetText(text == nullptr ? String() : String(text));
  Message.Result = TRUE;
}

void TCustomEdit::WMGetText(TMessage& Message) { vcl::copy_window_text(Message, m_text); }

// Counts UTF-16 units without a terminator, CR and LF separately.
void TCustomEdit::WMGetTextLength(TMessage& Message) { Message.Result = static_cast<LRESULT>(m_text.size()); }

void TCustomEdit::EMMessage(TMessage& Message) {
  const auto w = Message.WParam;
  const auto l = Message.LParam;
  const int size = static_cast<int>(m_text.size());
  switch (Message.Msg) {
    case EM_GETSEL:
    case EM_SETSEL:
      return m_editor.selection_message(Message);
    case EM_GETRECT:
      if (l != 0) *reinterpret_cast<RECT*>(l) = FormatRect();
      return;
    case EM_LINESCROLL:
      // A signed number of lines relative to the current top; SetTopLine keeps the result in
      // range.
      SetTopLine(m_top_line + static_cast<int>(static_cast<LONG>(l)));
      Message.Result = TRUE;
      return;
    case EM_SCROLLCARET:
      scroll_into_view();
      Invalidate();
      Message.Result = TRUE;
      return;
    case EM_GETMODIFY:
      Message.Result = m_modified ? TRUE : FALSE;
      return;
    case EM_SETMODIFY:
      m_modified = w != 0;
      return;
    case EM_GETLINECOUNT:
      Message.Result = LineCount();
      return;
    case EM_LINEINDEX: {
      // WParam is unsigned, so it is narrowed to a signed 32-bit value for -1 to be recognised; a
      // negative number means the line with the caret.
      const auto line = static_cast<int>(static_cast<LONG>(w));
      Message.Result = LineIndex(line < 0 ? LineFromChar(m_editor.caret()) : line);
      return;
    }
    case EM_LINELENGTH: {
      const auto index = static_cast<int>(static_cast<LONG>(w));
      // The parameter is a character index, not a line number: in "ab", CR LF, "cd", index 4
      // yields the length of the second line, 2.
      const Line& line =
          lines()[static_cast<std::size_t>(LineFromChar(index < 0 ? m_editor.caret() : index))];
      Message.Result = line.end - line.start;
      return;
    }
    case EM_REPLACESEL: {
      const auto* text = reinterpret_cast<LPCWSTR>(l);
      replace_selection(text == nullptr ? String() : String(text), false);
      return;
    }
    case EM_LIMITTEXT:
      SetMaxLength(static_cast<int>(w));
      return;
    case EM_GETLIMITTEXT:
      // Internally 0 stands for no limit, so a large number is reported in its place.
      Message.Result = m_max_length == 0 ? 0x7FFFFFFE : m_max_length;
      return;
    case EM_LINEFROMCHAR: {
      const auto index = static_cast<int>(static_cast<LONG>(w));
      Message.Result = LineFromChar(index < 0 ? m_editor.caret() : index);
      return;
    }
    case EM_GETFIRSTVISIBLELINE:
      Message.Result = m_top_line;
      return;
    case EM_SETREADONLY:
      SetReadOnly(w != 0);
      Message.Result = TRUE;
      return;
    case EM_SETPASSWORDCHAR:
      SetPasswordChar(static_cast<char16_t>(w));
      return;
    case EM_POSFROMCHAR: {
      const auto index = static_cast<int>(static_cast<LONG>(w));
      // An index equal to the size is valid and gives the place where the next character would go.
      if (index < 0 || index > size) {
        Message.Result = -1;
        return;
      }
      const TPoint p = PosFromChar(index);
      // Both coordinates are packed into 16-bit words; a position scrolled out to the left or top
      // is negative, so the words have to be read as signed.
      Message.Result = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(p.X), static_cast<WORD>(p.Y)));
      return;
    }
    case EM_CHARFROMPOS: {
      // The character index goes into the low word and its line into the high word.
      const int index = CharFromPos(point_of(l));
      Message.Result =
          static_cast<LRESULT>(MAKELONG(static_cast<WORD>(index), static_cast<WORD>(LineFromChar(index))));
      return;
    }
    default:
      return;
  }
}
