// TCustomRichEdit and TRichEdit: the document on screen, EM_FORMATRANGE onto any DC, the caret and the
// rich-edit messages.
#include "platform/vcl/rich_edit.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <numeric>

#include "platform/kernel/unicode.h"
#include "platform/user/text_control_messages.h"
#include "platform/user/winuser.h"
#include "platform/vcl/control_input.h"
#include "platform/vcl/control_paint.h"
#include "platform/vcl/sysutils.h"
#include "platform/vcl/view_paint.h"

// Keeps a rich text document on screen: it stores the text with one CR between paragraphs, lays it
// out into lines on demand, paints them and turns character indexes into points and back. Window
// messages arrive through the table below; keys, mouse and selection messages go to m_editor,
// which calls back into the control to measure lines, change text and scroll. The layout is a
// cache, so a change of text, format, size or zoom has to drop it through invalidate_layout before
// the next query. m_top_line is an index into that layout and ties scrolling, painting and hit
// testing together. Printing through EM_FORMATRANGE shares the document but builds its own fonts
// and lines for the target DC.
struct RichEditAccess : TCustomRichEdit {
  using TCustomRichEdit::EMFormatRange;
  using TCustomRichEdit::EMMessage;
  using TCustomRichEdit::WMChar;
  using TCustomRichEdit::WMGetText;
  using TCustomRichEdit::WMGetTextLength;
  using TCustomRichEdit::WMKeyDown;
  using TCustomRichEdit::WMLButtonDblClk;
  using TCustomRichEdit::WMLButtonDown;
  using TCustomRichEdit::WMLButtonUp;
  using TCustomRichEdit::WMMouseMove;
  using TCustomRichEdit::WMMouseWheel;
  using TCustomRichEdit::WMSetText;
  using TCustomRichEdit::WMVScroll;
};

/// The document laid out for the screen at the control's zoom.
struct TCustomRichEdit::ScreenLayout {
  // Screen text is measured at 96 pixels per inch times num/den. The lines are filled in
  // afterwards by layout(), since breaking them needs these fonts.
  ScreenLayout(const TRichDocument& document, int num, int den) : fonts(document, 96, num, den) {}
  vcl::RichFonts fonts;
  std::vector<vcl::RichLine> lines;
};

namespace {

using vcl::contains;
using vcl::key_down;
using vcl::point_of;
using vcl::upper;

constexpr UINT EM_EXLINEFROMCHAR = 0x0400 + 54;
constexpr std::string_view kBorderStyleNames[] = {"bsNone", "bsSingle"};
constexpr std::string_view kScrollStyleNames[] = {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};

const TPropInfo kRichEditProps[] = {
    ClassProp<&TCustomRichEdit::Lines>("Lines"),
    BoolProp<&TCustomRichEdit::PlainText, &TCustomRichEdit::SetPlainText>("PlainText"),
    BoolProp<&TCustomRichEdit::WordWrap, &TCustomRichEdit::SetWordWrap>("WordWrap"),
    BoolProp<&TCustomRichEdit::ReadOnly, &TCustomRichEdit::SetReadOnly>("ReadOnly"),
    BoolProp<&TCustomRichEdit::HideSelection, &TCustomRichEdit::SetHideSelection>("HideSelection"),
    EnumProp<&TCustomRichEdit::ScrollBars, &TCustomRichEdit::SetScrollBars>("ScrollBars", kScrollStyleNames),
    EnumProp<&TCustomRichEdit::BorderStyle, &TCustomRichEdit::SetBorderStyle>("BorderStyle",
                                                                              kBorderStyleNames),
};

// The EM_ messages other than EM_FORMATRANGE share one handler that switches on the message
// number, so a new one needs both a row here and a case in EMMessage.
const TMessageEntry kRichEditMessages[] = {
    MessageHandler<&RichEditAccess::EMFormatRange>(EM_FORMATRANGE),
    MessageHandler<&RichEditAccess::EMMessage>(EM_GETRECT),
    MessageHandler<&RichEditAccess::EMMessage>(EM_POSFROMCHAR),
    MessageHandler<&RichEditAccess::EMMessage>(EM_CHARFROMPOS),
    MessageHandler<&RichEditAccess::EMMessage>(EM_LINEINDEX),
    MessageHandler<&RichEditAccess::EMMessage>(EM_LINEFROMCHAR),
    MessageHandler<&RichEditAccess::EMMessage>(EM_EXLINEFROMCHAR),
    MessageHandler<&RichEditAccess::EMMessage>(EM_GETLINECOUNT),
    MessageHandler<&RichEditAccess::EMMessage>(EM_SETSEL),
    MessageHandler<&RichEditAccess::EMMessage>(EM_GETSEL),
    MessageHandler<&RichEditAccess::EMMessage>(EM_EXSETSEL),
    MessageHandler<&RichEditAccess::EMMessage>(EM_EXGETSEL),
    MessageHandler<&RichEditAccess::EMMessage>(EM_GETFIRSTVISIBLELINE),
    MessageHandler<&RichEditAccess::WMChar>(WM_CHAR),
    MessageHandler<&RichEditAccess::WMKeyDown>(WM_KEYDOWN),
    MessageHandler<&RichEditAccess::WMLButtonDown>(WM_LBUTTONDOWN),
    MessageHandler<&RichEditAccess::WMLButtonDblClk>(WM_LBUTTONDBLCLK),
    MessageHandler<&RichEditAccess::WMLButtonUp>(WM_LBUTTONUP),
    MessageHandler<&RichEditAccess::WMMouseMove>(WM_MOUSEMOVE),
    MessageHandler<&RichEditAccess::WMMouseWheel>(WM_MOUSEWHEEL),
    MessageHandler<&RichEditAccess::WMVScroll>(WM_VSCROLL),
    MessageHandler<&RichEditAccess::WMSetText>(WM_SETTEXT),
    MessageHandler<&RichEditAccess::WMGetText>(WM_GETTEXT),
    MessageHandler<&RichEditAccess::WMGetTextLength>(WM_GETTEXTLENGTH),
};

// There are 1440 twips to the inch: 12240 twips at 600 ppi give 5100 pixels. The product is formed
// in 64 bits because large coordinates at printer resolutions can exceed 32, and the division
// truncates toward zero.
LONG pixels(LONG twips, int ppi) { return static_cast<LONG>(static_cast<std::int64_t>(twips) * ppi / 1440); }

// RTF is a text of bytes; a string given to the control carries them one per character.
std::string bytes_of(const String& text) {
  std::string bytes;
  bytes.reserve(text.size());
  // A character above 0xFF has no single byte to stand for it and becomes a question mark, so the
  // byte count equals the character count.
  for (char16_t c : text) bytes += c < 0x100 ? static_cast<char>(c) : '?';
  return bytes;
}

// A whole RTF document: "{\rtf" up to the brace that closes the first one.
bool is_whole_rtf(const String& text) {
  // Text that merely starts like RTF but never closes its first brace is answered with false, and
  // SetText then shows it literally. Whatever follows the closing brace is not looked at.
  if (text.compare(0, 5, u"{\\rtf") != 0) return false;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash takes the next character with it, so the escapes for a brace or a backslash do
    // not disturb the depth: in {\rtf1 a\}b} the first closing brace is skipped and the last one
    // brings the depth to 0.
    if (text[i] == u'\\') {
      ++i;
      continue;
    }
    if (text[i] == u'{') ++depth;
    if (text[i] == u'}' && --depth == 0) return true;
  }
  return false;
}

/// The paragraphs of a rich edit as plain strings.
class TRichStrings : public TStrings {
 public:
  explicit TRichStrings(TCustomRichEdit* edit) : m_edit(edit) {}
  // The text is split again on every call, as it is in Strings, so a loop over all lines costs a
  // full pass over the document per step.
  int Count() const override { return static_cast<int>(split().size()); }
  String Strings(int Index) const override {
    const auto lines = split();
    check_index(Index, static_cast<int>(lines.size()));
    return lines[static_cast<std::size_t>(Index)];
  }
  void SetStrings(int Index, const String& Value) override {
    // With extra 0 the index has to name an existing line.
    edit([&](auto& l) { l.at(Index) = Value; }, Index, 0);
  }
  void Insert(int Index, const String& Value) override {
    // With extra 1 an index equal to the count is accepted too, which appends.
    edit([&](auto& l) { l.insert(l.begin() + Index, Value); }, Index, 1);
  }
  void Delete(int Index) override {
    edit([&](auto& l) { l.erase(l.begin() + Index); }, Index, 0);
  }
  void Clear() override { m_edit->SetText(String()); }
  void SetText(const String& Value) override { m_edit->SetText(Value); }

 private:
  // An empty document has no lines here, although the screen layout gives it one. A closing CR
  // does count: "a\r" splits into "a" and an empty string.
  std::vector<String> split() const {
    const String& text = m_edit->Document().Text();
    if (text.empty()) return {};
    std::vector<String> lines(1);
    for (char16_t c : text) {
      if (c == u'\r') {
        lines.emplace_back();
      } else {
        lines.back() += c;
      }
    }
    return lines;
  }
  // Every change to one line rebuilds the whole text and passes it to SetText. That discards the
  // formats, the selection and the scroll position, and the joined text is read as RTF if it forms
  // a whole RTF document. The index is checked before the change runs, so a bad one leaves the
  // control as it was.
  template <typename F>
  void edit(F&& change, int index, int extra) {
    auto lines = split();
    check_index(index, static_cast<int>(lines.size()) + extra);
    change(lines);
    String text;
    // The separator goes between lines and not after the last: "a", "b" become "a\r\nb".
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? u"\r\n" : u"") + lines[i];
    m_edit->SetText(text);
    Changed();
  }
  // Not owned; the edit owns this list through m_lines.
  TCustomRichEdit* m_edit;
};

}  // namespace

VCL_DEFINE_CLASS(TCustomRichEdit, TWinControl, VCL_TABLE(Props, kRichEditProps),
                 VCL_TABLE(Messages, kRichEditMessages))
VCL_DEFINE_CLASS(TRichEdit, TCustomRichEdit, .Construct = &ConstructComponent<TRichEdit>)

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner)
    : TWinControl(AOwner), m_lines(std::make_unique<TRichStrings>(this)) {
  SetBounds(0, 0, 185, 89);
  SetTabStop(true);
  SetColor(clWindow);
  SetCursor(crIBeam);
  // Layout measures an empty document with format 0, so the document is given the control's font
  // before anything can ask for lines.
  m_document.SetPlainText(String(), DefaultFormat());
}

// Defined here because destroying m_layout needs the complete ScreenLayout, which the header only
// declares.
TCustomRichEdit::~TCustomRichEdit() = default;

// Height and Size are both copied; RichFonts goes by Height and turns to Size when Height is 0.
TRichCharFormat TCustomRichEdit::DefaultFormat() const {
  TRichCharFormat f;
  f.Face = Font()->Name();
  f.Height = Font()->Height();
  f.Size = Font()->Size();
  f.Bold = Font()->Style().Contains(fsBold);
  f.Italic = Font()->Style().Contains(fsItalic);
  f.Underline = Font()->Style().Contains(fsUnderline);
  f.Color = Font()->Color();
  return f;
}

// ---------------------------------------------------------------------------------------------
// Text

String TCustomRichEdit::Text() const {
  // Each CR grows to two characters, so offsets into this string are not document indexes: a
  // document of "a\rb" has 3 characters and gives 4 here. Selection and line methods count in
  // document indexes.
  String text;
  for (char16_t c : m_document.Text()) {
    if (c == u'\r') {
      text += u"\r\n";
    } else {
      text += c;
    }
  }
  return text;
}

void TCustomRichEdit::SetText(const String& Value) {
  // The order of the tests matters: LoadRtf is tried when PlainText is off and the braces match,
  // and if it fails the value is taken as plain text below.
  m_formatted = !m_plain_text && is_whole_rtf(Value) && m_document.LoadRtf(bytes_of(Value), DefaultFormat());
  if (!m_formatted) m_document.SetPlainText(Value, DefaultFormat());
  m_editor.reset();
  // The old top line may lie beyond the end of the new layout, and the measuring code indexes the
  // lines with it unchecked.
  m_top_line = 0;
  DocumentChanged();
}

void TCustomRichEdit::LoadFromBytes(std::string_view Bytes) {
  // Unlike SetText there is no check for a closing brace; the result of LoadRtf alone decides
  // between RTF and plain text.
  m_formatted = !m_plain_text && m_document.LoadRtf(Bytes, DefaultFormat());
  if (!m_formatted) {
    String text;
    // The step through unsigned char keeps bytes above 0x7F from being sign-extended: 0xE9 becomes
    // U+00E9 and not U+FFE9.
    for (char c : Bytes) text += static_cast<char16_t>(static_cast<unsigned char>(c));
    m_document.SetPlainText(text, DefaultFormat());
  }
  m_editor.reset();
  m_top_line = 0;
  DocumentChanged();
}

void TCustomRichEdit::LoadFromFile(const String& FileName) {
  // Binary mode hands the bytes over without newline translation.
  std::ifstream in(kernel::to_utf8(FileName), std::ios::binary);
  if (!in) throw EFOpenError(u"Cannot open file \"" + FileName + u"\"");
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LoadFromBytes(bytes);
}

void TCustomRichEdit::DocumentChanged() {
  m_editor.clamp_to_text();
  invalidate_layout();
}

// PaintWindow draws both caret and selection, so a move of either needs a repaint even when
// nothing scrolls.
void TCustomRichEdit::selection_moved() {
  scroll_into_view();
  Invalidate();
}

void TCustomRichEdit::SetSelFormat(const TRichCharFormat& Format) {
  m_document.SetFormat(SelStart(), SelStart() + SelLength(), Format);
  // From here on a change of the control's font leaves the document's formats alone, and the
  // layout uses the zoom.
  m_formatted = true;
  invalidate_layout();
}

void TCustomRichEdit::SetWordWrap(bool Value) {
  m_word_wrap = Value;
  invalidate_layout();
}

void TCustomRichEdit::SetScrollBars(TScrollStyle Value) {
  m_scroll_bars = Value;
  UpdateWindowStyle();
  // A vertical scroll bar narrows the client area, which moves the wrap positions.
  invalidate_layout();
}

void TCustomRichEdit::SetBorderStyle(TBorderStyle Value) {
  // Any style other than bsNone counts as bsSingle, the value CreateParams tests for.
  m_border_style = Value == bsNone ? bsNone : bsSingle;
  UpdateWindowStyle();
  invalidate_layout();
}

void TCustomRichEdit::SetHideSelection(bool Value) {
  // This affects painting alone, so the layout is kept.
  m_hide_selection = Value;
  Invalidate();
}

void TCustomRichEdit::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  if (m_border_style == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
  if (m_scroll_bars == ssVertical || m_scroll_bars == ssBoth) Params.Style |= WS_VSCROLL;
  if (m_scroll_bars == ssHorizontal || m_scroll_bars == ssBoth) Params.Style |= WS_HSCROLL;
}

// A double click selects a word: the class takes double clicks.
void TCustomRichEdit::CreateWnd() {
  // The parameters are worked out here just for the class name, which has to be registered before
  // the inherited CreateWnd makes the window.
  TCreateParams p;
  CreateParams(p);
  vcl::register_double_click_class(p.WinClassName);
  TWinControl::CreateWnd();
}

void TCustomRichEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Compared before the inherited call stores the new size. A mere move keeps the layout.
  const bool resized = AWidth != Width() || AHeight != Height();
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (resized) invalidate_layout();
}

// Text in the control's own font follows it; formatted text keeps its sizes.
void TCustomRichEdit::FontChanged() {
  TWinControl::FontChanged();
  if (!m_formatted) m_document.SetFormat(0, static_cast<int>(m_document.Text().size()), DefaultFormat());
  invalidate_layout();
}

// A scaled form shows formatted text scaled too; the font of plain text is scaled with the control's.
void TCustomRichEdit::ChangeScale(int M, int D) {
  TWinControl::ChangeScale(M, D);
  // A factor of zero or less would leave the zoom without a usable fraction, so it is not
  // multiplied in.
  if (M <= 0 || D <= 0) return;
  m_zoom_num *= M;
  m_zoom_den *= D;
  // Reducing the fraction keeps repeated scaling exact and the numbers small: 1/1 scaled by 120/96
  // becomes 5/4, and scaling back by 96/120 gives 480/480, hence 1/1. The zoom is tracked for
  // plain text too, so RTF loaded later appears at the form's scale.
  const int g = std::gcd(m_zoom_num, m_zoom_den);
  m_zoom_num /= g;
  m_zoom_den /= g;
  invalidate_layout();
}

// ---------------------------------------------------------------------------------------------
// Layout on screen

void TCustomRichEdit::invalidate_layout() {
  // Nothing is laid out here; the next call of layout() rebuilds, so several changes in a row cost
  // one layout.
  m_layout.reset();
  Invalidate();
}

TRect TCustomRichEdit::FormatRect() const {
  const TRect c = ClientRect();
  // One pixel is left free at the left, top and right: a client area of 100 by 50 gives (1, 1, 99,
  // 50). The maximum keeps the width from going negative in a very narrow control.
  return TRect(c.Left + 1, c.Top + 1, std::max(c.Left + 1, c.Right - 1), c.Bottom);
}

const TCustomRichEdit::ScreenLayout& TCustomRichEdit::layout() const {
  if (m_layout != nullptr) return *m_layout;
  // The zoom applies to formatted text alone; plain text already carries the scaled font and would
  // be enlarged twice.
  const int num = m_formatted ? m_zoom_num : 1;
  const int den = m_formatted ? m_zoom_den : 1;
  m_layout = std::make_unique<ScreenLayout>(m_document, num, den);
  // Width 0 tells layout_rich_text not to wrap, so a control too narrow for text asks for 1
  // instead.
  const int width = m_word_wrap ? std::max(FormatRect().Width(), 1) : 0;
  m_layout->lines = vcl::layout_rich_text(m_document, m_layout->fonts, width);
  return *m_layout;
}

// At least 1, since an empty text is laid out as one empty line.
int TCustomRichEdit::LineCount() const { return static_cast<int>(layout().lines.size()); }

int TCustomRichEdit::LineIndex(int Line) const {
  const auto& lines = layout().lines;
  if (Line < 0 || Line >= static_cast<int>(lines.size())) return -1;
  return lines[static_cast<std::size_t>(Line)].Start;
}

int TCustomRichEdit::LineFromChar(int Index) const {
  const auto& lines = layout().lines;
  int line = 0;
  for (int i = 1; i < static_cast<int>(lines.size()); ++i) {
    if (lines[static_cast<std::size_t>(i)].Start > Index) break;
    line = i;
  }
  return line;
}

// Counts the lines that fit completely from the top line down; heights vary with the fonts, so the
// answer depends on m_top_line. Three lines of 20 pixels in a height of 50 give 2. The minimum of
// 1 keeps paging moving when even the top line is too tall.
int TCustomRichEdit::visible_lines() const {
  const auto& lines = layout().lines;
  const int height = FormatRect().Height();
  const int top = lines[static_cast<std::size_t>(m_top_line)].Top;
  int n = 0;
  for (std::size_t i = static_cast<std::size_t>(m_top_line); i < lines.size(); ++i) {
    if (lines[i].Top + lines[i].Height - top > height) break;
    ++n;
  }
  return std::max(n, 1);
}

// The answer is in client coordinates relative to the top line, so a character scrolled off above
// has a Y before the rectangle. The index just past the last character is valid and gives the
// caret place at the end of the text.
TPoint TCustomRichEdit::PosFromChar(int Index) const {
  const ScreenLayout& l = layout();
  Index = std::clamp(Index, 0, static_cast<int>(m_document.Text().size()));
  const vcl::RichLine& line = l.lines[static_cast<std::size_t>(LineFromChar(Index))];
  const TRect f = FormatRect();
  // Measuring creates fonts on first use and so changes the cache, hence the cast in this const
  // method.
  const int x = line.X + const_cast<vcl::RichFonts&>(l.fonts).width(line.Start, std::min(Index, line.End));
  return TPoint(f.Left + x, f.Top + line.Top - l.lines[static_cast<std::size_t>(m_top_line)].Top);
}

int TCustomRichEdit::CharFromPos(const TPoint& Point) const {
  const ScreenLayout& l = layout();
  const TRect f = FormatRect();
  const int y = Point.Y - f.Top + l.lines[static_cast<std::size_t>(m_top_line)].Top;
  std::size_t n = 0;
  while (n + 1 < l.lines.size() && l.lines[n + 1].Top <= y) ++n;
  const vcl::RichLine& line = l.lines[n];
  const int x = Point.X - f.Left - line.X;
  auto& fonts = const_cast<vcl::RichFonts&>(l.fonts);
  int previous = 0;
  for (int i = line.Start + 1; i <= line.End; ++i) {
    const int w = fonts.width(line.Start, i);
    // The border between two caret places is the middle of the character. For one reaching from 10
    // to 17 pixels it is (10 + 17 + 1) / 2 = 14: x 13 answers the place before it, x 14 goes on to
    // the next.
    if (x < (previous + w + 1) / 2) return i - 1;
    previous = w;
  }
  return line.End;
}

// No range check here or in the next two methods, unlike LineIndex: Line must be from 0 to
// LineCount() - 1.
int TCustomRichEdit::line_start(int Line) const {
  return layout().lines[static_cast<std::size_t>(Line)].Start;
}
int TCustomRichEdit::line_end(int Line) const { return layout().lines[static_cast<std::size_t>(Line)].End; }

int TCustomRichEdit::line_y(int Line) const {
  const auto& lines = layout().lines;
  return FormatRect().Top + lines[static_cast<std::size_t>(Line)].Top -
         lines[static_cast<std::size_t>(m_top_line)].Top;
}

void TCustomRichEdit::SetTopLine(int Value) {
  // The limit is the last line itself, so the text can be scrolled until that line stands at the
  // top.
  const int top = std::clamp(Value, 0, std::max(LineCount() - 1, 0));
  if (top == m_top_line) return;
  m_top_line = top;
  Invalidate();
}

void TCustomRichEdit::scroll_into_view() {
  const int line = LineFromChar(m_editor.caret());
  if (line < m_top_line) m_top_line = line;
  while (line >= m_top_line + visible_lines() && m_top_line < line) ++m_top_line;
}

bool TCustomRichEdit::ScrollBarState(bool Vertical, int& Range, int& Page, int& Position) const {
  if (!Vertical) return false;
  // Range, page and position count lines, not pixels.
  Range = LineCount();
  Page = visible_lines();
  Position = m_top_line;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Painting and printing

void TCustomRichEdit::PaintWindow(HDC DC) {
  vcl::fill(DC, ClientRect(), Color());
  const ScreenLayout& l = layout();
  const TRect f = FormatRect();
  const int saved = SaveDC(DC);
  // The last line may be cut by the lower edge; the clip keeps it inside the formatting rectangle
  // until RestoreDC lifts it.
  IntersectClipRect(DC, f.Left, f.Top, f.Right, f.Bottom);
  const bool focused = Focused();
  const bool show_selection = focused || !m_hide_selection;
  const int top = l.lines[static_cast<std::size_t>(m_top_line)].Top;
  auto& fonts = const_cast<vcl::RichFonts&>(l.fonts);
  for (std::size_t i = static_cast<std::size_t>(m_top_line); i < l.lines.size(); ++i) {
    const int y = f.Top + l.lines[i].Top - top;
    if (y >= f.Bottom) break;
    // Equal bounds mean no selection, so 0 and 0 are passed when it is hidden.
    vcl::draw_rich_line(DC, m_document, fonts, l.lines[i], f.Left, y, show_selection ? SelStart() : 0,
                        show_selection ? SelStart() + SelLength() : 0);
  }
  if (focused) {
    const TPoint p = PosFromChar(m_editor.caret());
    const vcl::RichLine& line = l.lines[static_cast<std::size_t>(LineFromChar(m_editor.caret()))];
    // The caret is painted as a bar one pixel wide and as high as its line, after the text so that
    // it stays on top.
    vcl::fill(DC, RECT{p.X, p.Y, p.X + 1, p.Y + line.Height}, clWindowText);
  }
  RestoreDC(DC, saved);
}

// Renders the characters from cpMin into rc (twips of the target DC) at the target's resolution, as many
// whole lines as fit, and answers the index of the first character not rendered. WParam 0 measures only;
// LParam 0 releases cached formatting (none is kept here).
void TCustomRichEdit::EMFormatRange(TMessage& Message) {
  auto* range = reinterpret_cast<FORMATRANGE*>(Message.LParam);
  Message.Result = 0;
  if (range == nullptr) return;
  // Line breaks follow the target device even when drawing goes to another DC; without a target,
  // hdc serves for both.
  HDC target = range->hdcTarget != nullptr ? range->hdcTarget : range->hdc;
  if (target == nullptr) return;
  const int ppi_x = std::max(GetDeviceCaps(target, LOGPIXELSX), 1);
  const int ppi_y = std::max(GetDeviceCaps(target, LOGPIXELSY), 1);
  const RECT rc{pixels(range->rc.left, ppi_x), pixels(range->rc.top, ppi_y), pixels(range->rc.right, ppi_x),
                pixels(range->rc.bottom, ppi_y)};
  const int size = static_cast<int>(m_document.Text().size());
  const int from = std::clamp(static_cast<int>(range->chrg.cpMin), 0, size);
  // A negative cpMax means the end of the text. One below cpMin is raised to it, which makes the
  // range empty.
  const int to = range->chrg.cpMax < 0 ? size : std::clamp(static_cast<int>(range->chrg.cpMax), from, size);
  vcl::RichFonts fonts(m_document, ppi_y);
  const int width = m_word_wrap ? std::max<int>(rc.right - rc.left, 1) : 0;
  const auto lines = vcl::layout_rich_text(m_document, fonts, width, from, to);
  const bool render = Message.WParam != 0 && range->hdc != nullptr;
  const int saved = render ? SaveDC(range->hdc) : 0;
  if (render) IntersectClipRect(range->hdc, rc.left, rc.top, rc.right, rc.bottom);
  // The answer when the range is empty: the start comes back unchanged.
  int next = from;
  bool rendered_any = false;
  for (const vcl::RichLine& line : lines) {
    if (line.Start >= to) break;
    // Whole lines only, but always at least one, so that a caller looping over pages gets on.
    if (rendered_any && rc.top + line.Top + line.Height > rc.bottom) break;
    // Layout works in whole paragraphs and can run past the range, so a copy of the line is cut at
    // its end.
    vcl::RichLine shown = line;
    shown.End = std::min(line.End, to);
    if (render) vcl::draw_rich_line(range->hdc, m_document, fonts, shown, rc.left, rc.top + line.Top);
    rendered_any = true;
    // Next steps over the paragraph mark. For "ab\rcd" with room for one line the answer is 3, and
    // the following page starts at "c".
    next = std::min(line.Next, to);
  }
  if (render) RestoreDC(range->hdc, saved);
  Message.Result = next;
}

// ---------------------------------------------------------------------------------------------
// Editing, keys and mouse

void TCustomRichEdit::replace_selection(const String& Text) {
  if (m_read_only) return;
  const int start = SelStart();
  // New text takes the format of the character before the selection, or of the first character
  // when there is none before. This is looked up ahead of Replace, which may remove that first
  // character.
  const TRichCharFormat format = start > 0
                                     ? m_document.FormatAt(start - 1)
                                     : (m_document.Text().empty() ? DefaultFormat() : m_document.FormatAt(0));
  m_document.Replace(start, start + SelLength(), Text, format);
  // Has to come before Select, which scrolls the caret into view and would otherwise measure the
  // old lines.
  invalidate_layout();
  const int caret = start + static_cast<int>(Text.size());
  Select(caret, caret);
}

void TCustomRichEdit::WMChar(TMessage& Message) { m_editor.char_message(Message); }

void TCustomRichEdit::WMKeyDown(TMessage& Message) {
  if (!m_editor.key_message(Message)) TWinControl::WMKeyDown(Message);
}

void TCustomRichEdit::WMLButtonDown(TMessage& Message) { m_editor.mouse_down(*this, Message); }
void TCustomRichEdit::WMLButtonDblClk(TMessage& Message) { m_editor.double_click(*this, Message); }
void TCustomRichEdit::WMLButtonUp(TMessage&) { m_editor.mouse_up(*this); }

void TCustomRichEdit::WMMouseMove(TMessage& Message) {
  m_editor.mouse_move(Message);
  TWinControl::WMMouseMove(Message);
}

void TCustomRichEdit::WMMouseWheel(TMessage& Message) { m_editor.wheel_message(Message); }
void TCustomRichEdit::WMVScroll(TMessage& Message) { m_editor.vscroll_message(Message); }

// ---------------------------------------------------------------------------------------------
// Messages

void TCustomRichEdit::WMSetText(TMessage& Message) {
  const auto* text = reinterpret_cast<LPCWSTR>(Message.LParam);
  // A null pointer empties the control.
  SetText(text == nullptr ? String() : String(text));
  Message.Result = TRUE;
}

void TCustomRichEdit::WMGetText(TMessage& Message) { vcl::copy_window_text(Message, Text()); }

void TCustomRichEdit::WMGetTextLength(TMessage& Message) {
  // Counts CR LF pairs as two, in step with what WM_GETTEXT copies.
  Message.Result = static_cast<LRESULT>(Text().size());
}

void TCustomRichEdit::EMMessage(TMessage& Message) {
  const auto w = Message.WParam;
  const auto l = Message.LParam;
  const int size = static_cast<int>(m_document.Text().size());
  switch (Message.Msg) {
    case EM_GETRECT:
      if (l != 0) *reinterpret_cast<RECT*>(l) = FormatRect();
      return;
    case EM_POSFROMCHAR: {
      // The rich edit's form: the point's address in WParam, the character in LParam.
      const auto index = static_cast<int>(static_cast<LONG>(l));
      // An index equal to the size is accepted as the place after the last character.
      if (w == 0 || index < 0 || index > size) {
        Message.Result = -1;
        return;
      }
      const TPoint p = PosFromChar(index);
      *reinterpret_cast<POINT*>(w) = POINT{p.X, p.Y};
      Message.Result = 0;
      return;
    }
    case EM_CHARFROMPOS:
      if (l == 0) return;
      Message.Result = CharFromPos(TPoint(*reinterpret_cast<const POINT*>(l)));
      return;
    case EM_LINEINDEX: {
      // WParam is unsigned and may be 64 bits wide; the cast to LONG brings back a caller's -1,
      // which asks for the caret's line.
      const auto line = static_cast<int>(static_cast<LONG>(w));
      Message.Result = LineIndex(line < 0 ? LineFromChar(m_editor.caret()) : line);
      return;
    }
    case EM_LINEFROMCHAR:
    case EM_EXLINEFROMCHAR: {
      // The two messages differ in where the index travels: WParam for EM_LINEFROMCHAR, LParam for
      // the other. A negative index means the caret.
      const auto index = static_cast<int>(static_cast<LONG>(Message.Msg == EM_LINEFROMCHAR ? w : l));
      Message.Result = LineFromChar(index < 0 ? m_editor.caret() : index);
      return;
    }
    case EM_GETLINECOUNT:
      Message.Result = LineCount();
      return;
    case EM_SETSEL:
    case EM_GETSEL:
      return m_editor.selection_message(Message);
    case EM_EXSETSEL:
      if (l != 0) {
        const auto* range = reinterpret_cast<const CHARRANGE*>(l);
        // A negative cpMax reaches to the end, so the range 0 to -1 selects everything.
        Select(range->cpMin, range->cpMax < 0 ? size : static_cast<int>(range->cpMax));
      }
      Message.Result = SelStart() + SelLength();
      return;
    case EM_EXGETSEL:
      if (l != 0) *reinterpret_cast<CHARRANGE*>(l) = CHARRANGE{SelStart(), SelStart() + SelLength()};
      return;
    case EM_GETFIRSTVISIBLELINE:
      Message.Result = m_top_line;
      return;
    default:
      return;
  }
}
