// The rich edit: RTF read into runs and paragraphs, positions of wrapped lines, and EM_FORMATRANGE
// rendering at the target's resolution.
#include "platform/vcl/rich_edit.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/print/printers.h"
#include "platform/user/text_control_messages.h"
#include "platform/vcl/form_reader.h"
#include "tests/platform/vcl/paint_fixture.h"
#include "tests/platform/vcl/vcl_test.h"

namespace {

using vcl_test::Surface;
using RichEditTest = vcl_test::VclTest;

// The tests load plain text or RTF like this sample into a rich edit and check the document it
// becomes, the places of its wrapped lines, the caret and the output of EM_FORMATRANGE. Character
// indexes run through all of them: a paragraph break counts as one character in the document, and
// the line messages, the selection and the formatting calls use such indexes. form_with_rich_edit
// supplies the control on a form, PrinterTarget a device to measure for, and format_range one call
// that formats and then clears up.
constexpr std::string_view kRtf =
    R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}})"
    R"({\colortbl ;\red255\green0\blue0;\red0\green0\blue128;})"
    R"({\*\generator Some editor;}\pard\qc\f0\fs24 Plain {\b bold} {\i\cf1 red italic}\par)"
    R"(\pard\f1\fs32\ul Big\ulnone  caf\'e9 \u8364? end\par})";

// Hands the edit back through the reference while the form owns it, so the returned form must be
// kept for as long as the edit is used.
std::unique_ptr<TForm> form_with_rich_edit(TRichEdit*& edit, int width = 160, int height = 100) {
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  form->SetBounds(0, 0, 400, 300);
  edit = New<TRichEdit>(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(8, 8, width, height);
  return form;
}

TEST_F(RichEditTest, RtfBecomesRunsWithTheirOwnFontsAndParagraphsWithTheirAlignment) {
  TRichEdit* edit = nullptr;
  auto form = form_with_rich_edit(edit);
  edit->LoadFromBytes(kRtf);
  const TRichDocument& doc = edit->Document();
  EXPECT_EQ(doc.Text(), u"Plain bold red italic\rBig caf\u00e9 \u20ac end");
  ASSERT_EQ(doc.ParagraphCount(), 2);
  EXPECT_EQ(doc.Alignment(0), taCenter);
  EXPECT_EQ(doc.Alignment(1), taLeftJustify);
  struct Expect {
    int index;
    const char16_t* face;
    int size;
    bool bold, italic, underline;
    TColor color;
  };
  const Expect table[] = {
      {0, u"Arial", 12, false, false, false, clWindowText},
      {6, u"Arial", 12, true, false, false, clWindowText},
      {11, u"Arial", 12, false, true, false, static_cast<TColor>(RGB(255, 0, 0))},
      {22, u"Times New Roman", 16, false, false, true, clWindowText},
      {26, u"Times New Roman", 16, false, false, false, clWindowText},
  };
  for (const Expect& e : table) {
    SCOPED_TRACE(e.index);
    const TRichCharFormat& f = doc.FormatAt(e.index);
    EXPECT_EQ(f.Face, e.face);
    EXPECT_EQ(f.Size, e.size);
    EXPECT_EQ(f.Bold, e.bold);
    EXPECT_EQ(f.Italic, e.italic);
    EXPECT_EQ(f.Underline, e.underline);
    EXPECT_EQ(f.Color, e.color);
  }
  // Lines shows the paragraphs as plain text; text that is no RTF stays plain.
  ASSERT_EQ(edit->Lines()->Count(), 2);
  EXPECT_EQ(edit->Lines()->Strings(0), u"Plain bold red italic");
  // An opening brace alone doesn't make it RTF.
  edit->SetText(u"{not rtf}");
  EXPECT_EQ(edit->Document().Text(), u"{not rtf}");
}

TEST_F(RichEditTest, FormDescriptionLinesHoldingRtfAreReadAsRtf) {
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  // The three strings form one RTF document whose last brace closes the first, so they must be
  // joined before they are parsed. The breaks between the strings are not text; only \par makes a
  // new paragraph.
  ReadFormDescription(form.get(), R"(
object F: TForm
  object RichEdit1: TRichEdit
    Left = 0
    Top = 0
    Lines.Strings = (
      '{\rtf1{\fonttbl{\f0 Arial;}}'
      '\f0\fs20 One {\b two}\par'
      'three}')
  end
end
)");
  auto* edit = dynamic_cast<TRichEdit*>(form->FindComponent(u"RichEdit1"));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Document().Text(), u"One two\rthree");
  // Index 4 is the "t" of "two", the first bold character.
  EXPECT_TRUE(edit->Document().FormatAt(4).Bold);
  EXPECT_EQ(edit->Document().FormatAt(0).Size, 10);
}

TEST_F(RichEditTest, LineIndexAndPosFromCharFollowTheWrappedLines) {
  TRichEdit* edit = nullptr;
  // Narrow enough to force wrapping, and tall to give the wrapped lines room.
  auto form = form_with_rich_edit(edit, 120, 200);
  edit->SetText(u"Words that wrap over several lines of a narrow rich edit\r\nNext");
  HWND h = edit->Handle();
  RECT format{};
  // The text starts at the left of this rectangle, not at the edge of the window, so the positions
  // below are compared with it.
  SendMessageW(h, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  const auto lines = static_cast<int>(SendMessageW(h, EM_GETLINECOUNT, 0, 0));
  // "Next" takes one line, so at least three come from the first paragraph.
  ASSERT_GE(lines, 4) << "the first paragraph wraps";
  // Below any valid y, so the first line passes even when it starts at 0.
  int previous_y = -1;
  for (int line = 0; line < lines; ++line) {
    SCOPED_TRACE(line);
    const auto start = static_cast<LPARAM>(SendMessageW(h, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    ASSERT_GE(start, 0);
    POINT p{};
    // A rich edit takes the point in WParam and the index in LParam, unlike a plain edit, which
    // returns the point.
    ASSERT_EQ(SendMessageW(h, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), start), 0);
    EXPECT_EQ(p.x, format.left) << "a left-aligned line starts at the format rectangle's left";
    EXPECT_GT(p.y, previous_y);
    previous_y = p.y;
    // The way back must give the same index; at a wrap, the end of the line above would be the
    // wrong answer.
    EXPECT_EQ(SendMessageW(h, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&p)), start);
    if (line > 0) {
      POINT before{};
      SendMessageW(h, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&before), start - 1);
      EXPECT_LT(before.y, p.y) << "the character before a line's start is on the line above";
      EXPECT_LE(before.x, format.right);
    }
  }
  // Lines count from 0, so the index equal to the count is the first one that doesn't exist.
  EXPECT_EQ(SendMessageW(h, EM_LINEINDEX, static_cast<WPARAM>(lines), 0), -1);
  const auto next = static_cast<int>(SendMessageW(h, EM_LINEINDEX, static_cast<WPARAM>(lines - 1), 0));
  // The last line starts right after the break, so the rest of the text is exactly "Next".
  EXPECT_EQ(edit->Document().Text().substr(static_cast<std::size_t>(next)), u"Next");
}

// The caret keys and the mouse act as in a memo: an arrow collapses a selection to its edge, Page Down
// turns a page, a double click selects a word, and a read-only rich edit neither deletes nor selects on
// Backspace.
TEST_F(RichEditTest, CaretKeysAndDoubleClickActAsInAMemo) {
  TRichEdit* edit = nullptr;
  auto form = form_with_rich_edit(edit, 160, 60);
  String text = u"alpha beta gamma";
  // Twenty more lines are far more than a control 60 pixels high can show, which Page Down needs.
  for (int i = 0; i < 20; ++i) text += u"\r\nline";
  edit->SetText(text);
  // Start and end, not start and length: this selects "beta", from 6 up to 10.
  edit->Select(6, 10);
  edit->Perform(WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(edit->SelStart(), 6);
  EXPECT_EQ(edit->SelLength(), 0);
  edit->Select(6, 10);
  edit->Perform(WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(edit->SelStart(), 10);
  EXPECT_EQ(edit->SelLength(), 0);

  // Character 12 is inside "gamma", which runs from 11 to 15; the small offset below puts the
  // mouse on the character and not on its edge.
  const TPoint p = edit->PosFromChar(12);
  edit->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELONG(p.X + 1, p.Y + 2));
  edit->Perform(WM_LBUTTONUP, 0, MAKELONG(p.X + 1, p.Y + 2));
  EXPECT_EQ(edit->SelStart(), 11);
  EXPECT_EQ(edit->SelLength(), 5) << "gamma";

  edit->SetReadOnly(true);
  edit->Select(3, 3);
  // Character 8 is Backspace. It must neither delete the character before 3 nor leave it selected.
  edit->Perform(WM_CHAR, 8, 0);
  edit->Perform(WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(edit->Text(), text);
  EXPECT_EQ(edit->SelStart(), 3);
  EXPECT_EQ(edit->SelLength(), 0);

  edit->Select(0, 0);
  edit->Perform(WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_GT(edit->TopLine(), 1);
  // The caret was on the top line before the key, so it must be on the top line after it.
  EXPECT_EQ(edit->LineFromChar(edit->SelStart()), edit->TopLine())
      << "the view turned a page with the caret, which keeps its place in it";
}

// A 600-dpi printer DC to format for; the bitmap DC renders what it lays out.
struct PrinterTarget {
  PrinterTarget() {
    // A copy, so setting 600 dpi leaves the registered printer as it is. The lookup must succeed,
    // since its result is used without a check.
    print::PrinterInfo info = *print::find_printer("Memory");
    info.model.dpi_x = info.model.dpi_y = 600;
    printer = std::make_unique<print::Printer>(info);
    dc = printer->create_dc();
  }
  // This body runs before the members are destroyed, so the DC goes while its printer still
  // exists.
  ~PrinterTarget() { DeleteDC(dc); }
  std::unique_ptr<print::Printer> printer;
  HDC dc = nullptr;
};

// Renders the whole document with EM_FORMATRANGE into a white bitmap; returns the next index.
LRESULT format_range(TRichEdit* edit, HDC target, const Surface& into, RECT twips, LONG from = 0,
                     LONG to = -1, WPARAM render = 1) {
  FORMATRANGE range{};
  // The text is drawn on hdc but measured for hdcTarget, which decides the line breaks and the
  // size of the glyphs.
  range.hdc = into.dc();
  range.hdcTarget = target;
  // Twips are 1/1440 inch, whatever the resolution of either device.
  range.rc = twips;
  range.rcPage = twips;
  // An end of -1 means up to the end of the text.
  range.chrg = CHARRANGE{from, to};
  const LRESULT next = edit->Perform(EM_FORMATRANGE, render, reinterpret_cast<LPARAM>(&range));
  // A call without a range releases what the control has kept for formatting, so the next call
  // with another device or range starts afresh.
  edit->Perform(EM_FORMATRANGE, 0, 0);
  return next;
}

TEST_F(RichEditTest, FormatRangeRendersWithGlyphsOfTheTargetResolution) {
  TRichEdit* edit = nullptr;
  auto form = form_with_rich_edit(edit);
  edit->LoadFromBytes(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs20 Il1})");
  PrinterTarget printer;
  ASSERT_NE(printer.dc, nullptr);
  ASSERT_EQ(GetDeviceCaps(printer.dc, LOGPIXELSY), 600);
  Surface rendered(600, 200, 24, RGB(255, 255, 255));
  // 1440 twips are one inch, 600 pixels at this resolution, and the result 3 says that all three
  // characters fitted.
  EXPECT_EQ(format_range(edit, printer.dc, rendered, RECT{0, 0, 1440, 1440}), 3);

  // The same text drawn directly in a 10-point font at 600 dpi: 83 pixels high, not 13 screen pixels
  // enlarged.
  Surface expected(600, 200, 24, RGB(255, 255, 255));
  LOGFONTW lf{};
  // 10 * 600 / 72 is 83 in whole numbers; the minus sign asks for the height of the characters
  // instead of the whole cell.
  lf.lfHeight = -(10 * 600 / 72);
  // Without smoothing a pixel is either ink or background, so the two bitmaps can be compared
  // exactly.
  lf.lfQuality = NONANTIALIASED_QUALITY;
  // Five letters and the closing zero.
  std::copy_n(u"Arial", 6, lf.lfFaceName);
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(expected.dc(), font);
  SetBkMode(expected.dc(), TRANSPARENT);
  SetTextColor(expected.dc(), GetSysColor(COLOR_WINDOWTEXT));
  TextOutW(expected.dc(), 0, 0, u"Il1", 3);
  // The font must be out of the DC before it is deleted.
  SelectObject(expected.dc(), old);
  DeleteObject(font);

  int ink = 0;
  int differing = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 600; ++x) {
      ink += rendered.at(x, y) != RGB(255, 255, 255) ? 1 : 0;
      differing += rendered.at(x, y) != expected.at(x, y) ? 1 : 0;
    }
  }
  // Two empty bitmaps would also agree, so the amount of ink has to be checked as well.
  EXPECT_GT(ink, 1000) << "the glyphs are printer-sized";
  EXPECT_EQ(differing, 0);

  // The stem of the I: at 600 dpi several pixels wide, and not the 6.25-fold of a screen pixel's width
  // that an enlarged screen rendering would give (6 or 7).
  int row = 40;
  int first = -1;
  int last = -1;
  for (int x = 0; x < 100; ++x) {
    if (rendered.at(x, row) == RGB(255, 255, 255)) continue;
    if (first < 0) first = x;
    // Ends the scan at the first ink after a gap, so only the first stem counts: with ink at 8 to
    // 14 and again at 25, last stays 14 and the width is 7.
    if (last >= 0 && x > last + 1) break;
    last = x;
  }
  ASSERT_GE(first, 0);
  const int stem = last - first + 1;
  EXPECT_GE(stem, 4);
  EXPECT_LE(stem, 12);
}

TEST_F(RichEditTest, FormatRangeContinuesWhereTheLastCallStopped) {
  TRichEdit* edit = nullptr;
  auto form = form_with_rich_edit(edit);
  edit->SetText(u"one two three four five six seven eight nine ten eleven twelve");
  PrinterTarget printer;
  Surface page(1200, 400, 24, RGB(255, 255, 255));
  // A column one inch wide and about two lines high: each call renders two lines and answers where the next
  // call starts, until the text is used up.
  const RECT column{0, 0, 1440, 400};
  LONG from = 0;
  const LONG size = static_cast<LONG>(edit->Document().Text().size());
  int calls = 0;
  std::vector<LONG> starts;
  // The limit of 50 calls ends the loop even if the index advances by very little each time.
  while (from < size && calls < 50) {
    starts.push_back(from);
    // Rendering is 0, so the call only measures and answers where the next one starts; nothing is
    // drawn on the page.
    const auto next = static_cast<LONG>(format_range(edit, printer.dc, page, column, from, -1, 0));
    // An answer that doesn't move on would repeat the same call, so the test stops here.
    ASSERT_GT(next, from);
    from = next;
    ++calls;
  }
  EXPECT_EQ(from, size);
  EXPECT_GT(calls, 1) << "the column holds only part of the text";
  // Every call starts at a word.
  for (LONG s : starts) {
    // The first start has no character before it; for the others a space there shows that no word
    // was split.
    if (s > 0) {
      EXPECT_EQ(edit->Document().Text()[static_cast<std::size_t>(s) - 1], u' ') << s;
    }
  }
}

}  // namespace
