// Laying a rich edit's document out in lines at one resolution, and drawing those lines: the same code
// serves the screen (at the control's zoom) and EM_FORMATRANGE (at the target DC's LOGPIXELS).
#pragma once

#include <vector>

#include "platform/vcl/rich_text.h"

namespace vcl {

/// The GDI fonts of a document's character formats at one resolution: a format of S points is
/// S × PixelsPerInch / 72 pixels high, times Zoom. Created on first use, deleted with the set.
class RichFonts {
 public:
  RichFonts(const TRichDocument& Document, int PixelsPerInch, int ZoomNumerator = 1, int ZoomDenominator = 1);
  ~RichFonts();
  RichFonts(const RichFonts&) = delete;
  RichFonts& operator=(const RichFonts&) = delete;

  HFONT font(int Format);
  const TEXTMETRICW& metrics(int Format);
  /// The width of [From, To) of the document's text in its own fonts (tabs as blanks).
  int width(int From, int To);

 private:
  struct Entry {
    HFONT font = nullptr;
    TEXTMETRICW metrics{};
  };
  Entry& entry(int Format);
  const TRichDocument& m_document;
  int m_ppi;
  int m_zoom_num;
  int m_zoom_den;
  HDC m_dc = nullptr;
  std::vector<Entry> m_entries;
};

/// One line of laid-out text. Characters [Start, End) are shown; Next is where the next line starts
/// (after the paragraph's CR for the last line of a paragraph). Top and Height in pixels from the top of
/// the layout; Ascent is the baseline's distance from Top; X the line's indent from its alignment.
struct RichLine {
  int Start = 0;
  int End = 0;
  int Next = 0;
  int Top = 0;
  int Height = 0;
  int Ascent = 0;
  int X = 0;
};

/// Lays out the paragraphs that hold the characters [From, To) (To -1: to the end), starting at the line
/// that holds From, in lines no wider than Width (0: lines break only at paragraph ends). The first line
/// has Top 0. There is always at least one line, also for an empty document.
std::vector<RichLine> layout_rich_text(const TRichDocument& Document, RichFonts& Fonts, int Width,
                                       int From = 0, int To = -1);

/// Draws one line with its left edge at X0 and its top at Y0; the characters [SelFrom, SelTo) in the
/// highlight colours.
void draw_rich_line(HDC DC, const TRichDocument& Document, RichFonts& Fonts, const RichLine& Line, int X0,
                    int Y0, int SelFrom = 0, int SelTo = 0);

}  // namespace vcl
