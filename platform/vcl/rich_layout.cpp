// Rich text in lines: fonts per format at a resolution, word wrapping over runs of several fonts, and
// drawing runs on a common baseline.
#include "platform/vcl/rich_layout.h"

#include <algorithm>

#include "platform/user/winuser.h"
#include "platform/vcl/control_paint.h"
#include "platform/vcl/text_metrics.h"

namespace vcl {

namespace {

// Turns a range of formatted text into positioned lines and draws them, measuring with fonts
// created per format on first use. layout_rich_text walks whole paragraphs, wraps them and records
// each line's range, height and offset; draw_rich_line later paints one such line. Both split text
// into runs of one format and replace tabs by blanks in the same way, so measured widths match
// what is drawn. The same RichFonts should serve for layout and drawing, as it fixes resolution
// and zoom.
String shown_text(const String& text, int from, int to) {
  String s = text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  std::replace(s.begin(), s.end(), u'\t', u' ');
  return s;
}

// Calls f(from, to, format) for each run of one format inside [from, to).
template <typename F>
void for_each_run(const TRichDocument& doc, int from, int to, F&& f) {
  // Formats 0, 0, 1, 1 over four characters give two calls, (0, 2) and (2, 4). An empty range
  // gives none.
  int run = from;
  while (run < to) {
    const int format = doc.FormatIndexAt(run);
    int end = run + 1;
    while (end < to && doc.FormatIndexAt(end) == format) ++end;
    f(run, end, format);
    run = end;
  }
}

}  // namespace

RichFonts::RichFonts(const TRichDocument& Document, int PixelsPerInch, int ZoomNumerator, int ZoomDenominator)
    : m_document(Document),
      m_ppi(PixelsPerInch > 0 ? PixelsPerInch : 96),
      m_zoom_num(ZoomNumerator > 0 ? ZoomNumerator : 1),
      m_zoom_den(ZoomDenominator > 0 ? ZoomDenominator : 1),
      m_dc(CreateCompatibleDC(nullptr)) {}

RichFonts::~RichFonts() {
  // The DC goes first, since a font must not be deleted while a DC has it selected.
  if (m_dc != nullptr) DeleteDC(m_dc);
  for (Entry& e : m_entries) {
    if (e.font != nullptr) DeleteObject(e.font);
  }
}

// Entries are indexed by format number and filled when first asked for. Growing the table may move
// them, so don't hold a reference across a call for another format.
RichFonts::Entry& RichFonts::entry(int Format) {
  if (static_cast<std::size_t>(Format) >= m_entries.size())
    m_entries.resize(static_cast<std::size_t>(Format) + 1);
  Entry& e = m_entries[static_cast<std::size_t>(Format)];
  // A cached font is not compared with its format again; after a format changes, a new RichFonts
  // is needed.
  if (e.font != nullptr) return e;
  const TRichCharFormat& f = m_document.Formats()[static_cast<std::size_t>(Format)];
  LOGFONTW lf{};
  // Height counts pixels at 96 per inch, Size counts points at 72. Height -13 at zoom 5/4 on a
  // 96-ppi screen gives 16; Size 10 at 600 ppi gives 83.
  const std::int64_t pixels =
      f.Height != 0 ? static_cast<std::int64_t>(f.Height < 0 ? -f.Height : f.Height) * m_ppi * m_zoom_num /
                          (96LL * m_zoom_den)
                    : static_cast<std::int64_t>(f.Size) * m_ppi * m_zoom_num / (72LL * m_zoom_den);
  // A negative height asks for the character height without internal leading. The lower bound
  // matters because 0 would select a default size.
  lf.lfHeight = -static_cast<LONG>(std::clamp<std::int64_t>(pixels, 1, 4096));
  lf.lfWeight = f.Bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = f.Italic ? 1 : 0;
  lf.lfUnderline = f.Underline ? 1 : 0;
  lf.lfQuality = NONANTIALIASED_QUALITY;
  // One place stays free for the terminating zero, already there from the zeroed structure.
  const std::size_t n = std::min<std::size_t>(f.Face.size(), LF_FACESIZE - 1);
  std::copy_n(f.Face.begin(), n, lf.lfFaceName);
  e.font = CreateFontIndirectW(&lf);
  if (m_dc != nullptr) {
    const FontSelection selection(m_dc, e.font);
    GetTextMetricsW(m_dc, &e.metrics);
  }
  return e;
}

HFONT RichFonts::font(int Format) { return entry(Format).font; }
const TEXTMETRICW& RichFonts::metrics(int Format) { return entry(Format).metrics; }

int RichFonts::width(int From, int To) {
  int total = 0;
  for_each_run(m_document, From, To, [&](int a, int b, int format) {
    const FontSelection selection(m_dc, font(format));
    total += text_width(m_dc, shown_text(m_document.Text(), a, b));
  });
  return total;
}

std::vector<RichLine> layout_rich_text(const TRichDocument& Document, RichFonts& Fonts, int Width, int From,
                                       int To) {
  const String& text = Document.Text();
  const int size = static_cast<int>(text.size());
  From = std::clamp(From, 0, size);
  To = To < 0 ? size : std::clamp(To, From, size);
  // Goes back to the start of the paragraph, because where its lines break depends on all the text
  // before From in it.
  int start = From;
  while (start > 0 && text[static_cast<std::size_t>(start) - 1] != u'\r') --start;
  int paragraph = static_cast<int>(std::count(text.begin(), text.begin() + start, u'\r'));

  std::vector<RichLine> lines;
  int top = 0;
  for (;;) {
    int end = start;
    while (end < size && text[static_cast<std::size_t>(end)] != u'\r') ++end;
    std::vector<int> breaks;
    if (Width > 0) {
      breaks = wrap_paragraph(std::u16string_view(text).substr(static_cast<std::size_t>(start),
                                                               static_cast<std::size_t>(end - start)),
                              Width, [&](int a, int b) { return Fonts.width(start + a, start + b); });
    }
    breaks.push_back(end - start);
    int line_start = start;
    for (int b : breaks) {
      RichLine line;
      line.Start = line_start;
      line.End = start + b;
      // The last line of a paragraph skips the CR; a wrapped line goes on right at its end.
      line.Next = line.End == end ? std::min(end + 1, size) : line.End;
      // The line is as high as its tallest font; an empty line takes the format of its paragraph mark.
      int ascent = 0;
      int descent = 0;
      const auto measure = [&](int format) {
        const TEXTMETRICW& tm = Fonts.metrics(format);
        ascent = std::max<int>(ascent, tm.tmAscent);
        descent = std::max<int>(descent, tm.tmDescent);
      };
      if (line.End > line.Start) {
        for_each_run(Document, line.Start, line.End, [&](int, int, int format) { measure(format); });
      } else {
        // After a final CR the empty last line starts at the text's end, where there is no
        // character, so it takes the format of that CR.
        measure(size == 0 ? 0 : Document.FormatIndexAt(std::min(line.Start, size - 1)));
      }
      line.Top = top;
      line.Ascent = ascent;
      line.Height = ascent + descent;
      // Alignment leaves the blanks at a wrapped line's end out of its width.
      int visible_end = line.End;
      while (visible_end > line.Start && text[static_cast<std::size_t>(visible_end) - 1] == u' ')
        --visible_end;
      const int used = Fonts.width(line.Start, visible_end);
      const TAlignment alignment =
          paragraph < Document.ParagraphCount() ? Document.Alignment(paragraph) : taLeftJustify;
      // With Width 200 and 60 used, centring gives 70 and right alignment 140. A line that is too
      // wide starts at 0.
      if (Width > 0 && alignment == taCenter) line.X = std::max((Width - used) / 2, 0);
      if (Width > 0 && alignment == taRightJustify) line.X = std::max(Width - used, 0);
      // Lines wholly before From are dropped and add no height, so Top counts from the first line
      // returned. The second test keeps an empty line at the very end of the text.
      if (line.Next > From || line.Start >= From) {
        if (lines.empty()) top = 0, line.Top = 0;
        lines.push_back(line);
        top += line.Height;
      }
      line_start = line.End;
    }
    // A paragraph starting exactly at To is still laid out, so callers with an upper limit must
    // check Start themselves, as EMFormatRange does.
    if (end >= size || end + 1 > To) break;
    start = end + 1;
    ++paragraph;
  }
  return lines;
}

void draw_rich_line(HDC DC, const TRichDocument& Document, RichFonts& Fonts, const RichLine& Line, int X0,
                    int Y0, int SelFrom, int SelTo) {
  // Without this, each piece of text would paint its own background over the highlight.
  const int old_mode = SetBkMode(DC, TRANSPARENT);
  const COLORREF old_color = GetTextColor(DC);
  int x = X0 + Line.X;
  // Runs share one baseline: with ascents of 20 and 12, the smaller text starts 8 pixels lower.
  const int baseline = Y0 + Line.Ascent;
  for_each_run(Document, Line.Start, Line.End, [&](int a, int b, int format) {
    const FontSelection selection(DC, Fonts.font(format));
    const TEXTMETRICW& tm = Fonts.metrics(format);
    const TRichCharFormat& f = Document.Formats()[static_cast<std::size_t>(format)];
    // Up to three pieces of the run: before, inside and after the selection.
    const int cuts[4] = {a, std::clamp(SelFrom, a, b), std::clamp(SelTo, a, b), b};
    for (int piece = 0; piece < 3; ++piece) {
      // For a run from 10 to 20 and a selection from 13 to 15 the cuts are 10, 13, 15, 20. A
      // selection beyond the run leaves just the first piece.
      if (cuts[piece + 1] <= cuts[piece]) continue;
      const String s = shown_text(Document.Text(), cuts[piece], cuts[piece + 1]);
      const int w = text_width(DC, s);
      const bool selected = piece == 1 && SelTo > SelFrom;
      // The highlight takes the full line height, so it stays even across runs of different sizes.
      if (selected) fill(DC, RECT{x, Y0, x + w, Y0 + Line.Height}, clHighlight);
      SetTextColor(DC, ColorToRGB(selected ? clHighlightText : f.Color));
      TextOutW(DC, x, baseline - tm.tmAscent, s.c_str(), static_cast<int>(s.size()));
      x += w;
    }
  });
  SetTextColor(DC, old_color);
  SetBkMode(DC, old_mode);
}

}  // namespace vcl
