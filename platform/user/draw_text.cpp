// DrawTextW: lines, word breaks, alignment, DT_CALCRECT and '&' mnemonics over the DC's font.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/call_trace.h"
#include "platform/kernel/unicode.h"
#include "platform/user/draw.h"

namespace {

// Lays out text in a rectangle and paints it, or with DT_CALCRECT only measures it and writes the
// right and bottom edges back. DrawTextW passes its arguments to draw_text, which expands tabs,
// strips the '&' markers, cuts the text into Line records, wraps or shortens them and then paints
// them from top to bottom. Each Line carries its own mnemonic index, so a step that cuts or moves
// text must also rebase or clear that index. Widths come from extent, and therefore depend on the
// font selected into the DC.
struct Line {
  std::u16string text;
  int mnemonic = -1;  // index of the underlined character in `text`
};

int extent(HDC hdc, std::u16string_view s) {
  SIZE size{0, 0};
  if (!s.empty()) GetTextExtentPoint32W(hdc, s.data(), static_cast<int>(s.size()), &size);
  return size.cx;
}

/// Removes the '&' markers: "&&" shows one '&', "&x" underlines x. Returns the index of the underlined
/// character in the result, -1 when there is none.
int strip_prefixes(std::u16string& text) {
  std::u16string out;
  int mnemonic = -1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) {
      ++i;
      // The last marker wins: "&a&b" becomes "ab" with index 1. The index is the place the
      // character is about to take in `out`.
      if (text[i] != u'&') mnemonic = static_cast<int>(out.size());
    } else if (text[i] == u'&') {
      // A lone '&' at the very end has nothing to underline and is dropped.
      continue;
    }
    out.push_back(text[i]);
  }
  text = std::move(out);
  return mnemonic;
}

/// Splits into paragraph lines at CR, LF or CR LF, moving the mnemonic with its character.
std::vector<Line> split_lines(const std::u16string& text, int mnemonic) {
  // Starting with one line means empty text yields one empty line, and "a\n" yields "a" and "".
  std::vector<Line> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      lines.emplace_back();
      continue;
    }
    // Checked before the push, while the line's size is still this character's index: in "ab\ncd",
    // mnemonic 4 becomes index 1 of the second line.
    if (static_cast<int>(i) == mnemonic) lines.back().mnemonic = static_cast<int>(lines.back().text.size());
    lines.back().text.push_back(c);
  }
  return lines;
}

/// Breaks a line between words so that each piece fits `width`; a word wider than that stays whole.
void wrap(HDC hdc, const Line& line, int width, std::vector<Line>& out) {
  const std::u16string& t = line.text;
  std::size_t start = 0;
  // The loop below would emit nothing for an empty line, and a blank paragraph would lose its
  // height.
  if (t.empty()) {
    out.push_back(line);
    return;
  }
  while (start < t.size()) {
    std::size_t end = start;  // end of the longest fitting run of whole words
    std::size_t pos = start;
    while (pos < t.size()) {
      std::size_t word_end = t.find(u' ', pos);
      if (word_end == std::u16string::npos) word_end = t.size();
      // The first word is accepted without measuring, so an overlong word still makes progress. If
      // five equally wide characters fit, "aa bb cc" gives "aa bb", then "cc".
      if (end > start && extent(hdc, std::u16string_view(t).substr(start, word_end - start)) > width) break;
      end = word_end;
      pos = word_end;
      while (pos < t.size() && t[pos] == u' ') ++pos;
    }
    // Happens when the line holds nothing but spaces; taking them all keeps the outer loop from
    // standing still.
    if (end == start) end = t.size();
    Line piece;
    piece.text = t.substr(start, end - start);
    if (line.mnemonic >= static_cast<int>(start) && line.mnemonic < static_cast<int>(end)) {
      piece.mnemonic = line.mnemonic - static_cast<int>(start);
    }
    out.push_back(std::move(piece));
    start = end;
    while (start < t.size() && t[start] == u' ') ++start;  // spaces at a break are dropped
  }
}

/// Shortens a line with "..." until it fits `width`.
void add_ellipsis(HDC hdc, Line& line, int width) {
  if (extent(hdc, line.text) <= width) return;
  std::u16string base = line.text;
  while (!base.empty() && extent(hdc, base + u"...") > width) base.pop_back();
  // When not even the dots fit, `base` ends up empty and the line is "..." although it is wider
  // than `width`.
  line.text = base + u"...";
  // A mnemonic in the part cut off would otherwise underline a dot.
  if (line.mnemonic >= static_cast<int>(base.size())) line.mnemonic = -1;
}

void expand_tabs(std::u16string& text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c == u'\t') {
      // Fills up to the next multiple of eight characters: after 3 characters a tab adds 5 spaces,
      // after 8 it adds 8.
      out.append(8 - out.size() % 8, u' ');
    } else {
      out.push_back(c);
    }
  }
  text = std::move(out);
}

int draw_text(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format);

}  // namespace

int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format) {
  return gdi::traced(hdc, "DrawTextW", {gdi::arg(hdc), gdi::arg(lpchText), cchText, gdi::arg(lprc), format},
                     0, [&](gdi::Dc&) { return draw_text(hdc, lpchText, cchText, lprc, format); });
}

namespace {

int draw_text(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format) {
  // Null text is accepted only with a count of zero, and then counts as empty text.
  if (!lprc || (!lpchText && cchText != 0)) return 0;
  const std::size_t length = cchText < 0 ? kernel::wide_length(lpchText) : static_cast<std::size_t>(cchText);
  std::u16string text = lpchText ? std::u16string(lpchText, length) : std::u16string();
  TEXTMETRICW tm{};
  if (!GetTextMetricsW(hdc, &tm)) return 0;
  // Tabs go first, because expanding them later would shift the mnemonic index.
  if (format & DT_EXPANDTABS) expand_tabs(text);
  const int mnemonic = (format & DT_NOPREFIX) ? -1 : strip_prefixes(text);

  const bool single = format & DT_SINGLELINE;
  std::vector<Line> lines;
  if (single) {
    lines.push_back(Line{text, mnemonic});
  } else {
    for (const Line& l : split_lines(text, mnemonic)) {
      if (format & DT_WORDBREAK) {
        wrap(hdc, l, lprc->right - lprc->left, lines);
      } else {
        lines.push_back(l);
      }
    }
  }
  // Empty text still produced one empty line above; without this it would report a line's height
  // instead of 0.
  if (text.empty()) lines.clear();
  // Measuring skips the ellipsis so that it reports the width the full text needs.
  if ((format & DT_END_ELLIPSIS) && !(format & DT_CALCRECT)) {
    for (Line& l : lines) add_ellipsis(hdc, l, lprc->right - lprc->left);
  }

  const int line_height = tm.tmHeight;
  const int height = line_height * static_cast<int>(lines.size());
  // The incoming width has already decided the word breaks; here left and top stay, and nothing is
  // painted.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, extent(hdc, l.text));
    lprc->right = lprc->left + widest;
    lprc->bottom = lprc->top + height;
    return height;
  }

  int y = lprc->top;
  // With top 10, bottom 50 and a 16 high line, y is 10 + (40 - 16) / 2 = 22. DT_BOTTOM, tested
  // next, overrides this.
  if (single && (format & DT_VCENTER)) y = lprc->top + (lprc->bottom - lprc->top - line_height) / 2;
  if (single && (format & DT_BOTTOM)) y = lprc->bottom - line_height;
  const int first_y = y;
  // The x and y below are top-left corners, so the caller's alignment is replaced and put back
  // after the loop.
  const UINT old_align = SetTextAlign(hdc, TA_LEFT | TA_TOP);
  const UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
  for (const Line& l : lines) {
    const int w = extent(hdc, l.text);
    int x = lprc->left;
    if (format & DT_CENTER) x = lprc->left + (lprc->right - lprc->left - w) / 2;
    if (format & DT_RIGHT) x = lprc->right - w;
    ExtTextOutW(hdc, x, y, options, lprc, l.text.data(), static_cast<UINT>(l.text.size()), nullptr);
    if (l.mnemonic >= 0 && l.mnemonic < static_cast<int>(l.text.size())) {
      // The mnemonic's underline: one pixel below the baseline, as wide as its character.
      const std::u16string_view view(l.text);
      const int ux = x + extent(hdc, view.substr(0, static_cast<std::size_t>(l.mnemonic)));
      const int uw = extent(hdc, view.substr(static_cast<std::size_t>(l.mnemonic), 1));
      RECT underline{ux, y + tm.tmAscent + 1, ux + uw, y + tm.tmAscent + 2};
      // ETO_CLIPPED covers only the text call, so the underline is cut to the rectangle by hand.
      if (!(format & DT_NOCLIP)) IntersectRect(&underline, &underline, lprc);
      HBRUSH brush = CreateSolidBrush(GetTextColor(hdc));
      FillRect(hdc, &underline, brush);
      DeleteObject(brush);
    }
    y += line_height;
  }
  SetTextAlign(hdc, old_align);
  // The offset from the rectangle's top to the line's bottom: 28 in the example with y 22.
  if (single && (format & (DT_VCENTER | DT_BOTTOM))) return first_y - lprc->top + line_height;
  return height;
}

}  // namespace
