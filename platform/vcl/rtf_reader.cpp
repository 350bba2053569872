// Reading RTF into a rich edit's document. The subset understood:
//   groups { } with their own character formats; \* and the destinations that hold no body text
//   (\fonttbl is read for its names, \colortbl for its colours, \stylesheet, \info, \pict, headers,
//   footers and the like are skipped);
//   characters: \fN (font of the table), \fsN (size in half points), \b \i \ul (with 0 to end them),
//   \ulnone, \cfN (colour of the table; 0 is the default colour), \plain;
//   paragraphs: \par and \line (both end a paragraph), \pard, \ql \qc \qr (\qj as left);
//   text: \tab, \'hh (a Windows-1252 byte), \uN with \ucN replacement characters, \~, \\ \{ \};
//   every other control word is ignored. The text's bytes outside escapes are Windows-1252.
// A final \par ends the last paragraph without starting an empty one, as the platform's rich edit reads it.
#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string>

#include "platform/vcl/rich_text.h"

namespace {

// Windows-1252 bytes 0x80-0x9F; the others are Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes outside 0x80-0x9F equal their code point, so 0xE9 becomes U+00E9; the rest are looked up
// in the table.
char16_t from_cp1252(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kCp1252High[byte - 0x80];
  return static_cast<char16_t>(byte);
}

// Where a group's characters go: into the document, into the font or colour being read, or
// nowhere.
enum class Destination { Body, FontTable, ColorTable, Skip };

// What an opening brace saves and its closing brace restores. The parser copies the top entry for
// each nested group, so a change made inside a group ends with it.
struct GroupState {
  TRichCharFormat format;
  TAlignment alignment = taLeftJustify;
  Destination destination = Destination::Body;
  int unicode_skip = 1;
};

// Control words that switch their whole group to Skip. The comparison is exact and case-sensitive,
// and nested groups inherit the Skip through the copied state.
constexpr std::string_view kSkippedDestinations[] = {"stylesheet",
                                                     "info",
                                                     "pict",
                                                     "header",
                                                     "footer",
                                                     "headerl",
                                                     "headerr",
                                                     "headerf",
                                                     "footerl",
                                                     "footerr",
                                                     "footerf",
                                                     "object",
                                                     "themedata",
                                                     "latentstyles",
                                                     "generator",
                                                     "listtable",
                                                     "listoverridetable",
                                                     "rsidtbl",
                                                     "xmlnstbl",
                                                     "mmathPr",
                                                     "datastore",
                                                     "colorschememapping",
                                                     "fldinst",
                                                     "filetbl",
                                                     "revtbl",
                                                     "pgdsctbl"};

// Parses in one pass, one token per step(). Characters pass through text(), which sends them where
// the current group's destination says; body characters gather in m_pending as a run of one format
// and alignment. flush() hands that run to the document, so it has to happen before the format or
// group changes. Fonts and colours must have been read from their tables before \f and \cf can
// find them. The reader keeps a view of the RTF, whose bytes must outlive it.
class RtfReader {
 public:
  RtfReader(std::string_view rtf, const TRichCharFormat& base) : m_rtf(rtf), m_base(base) {
    m_base.Size = 12;  // RTF's default size when the text names none
    // A non-zero Height would take the place of Size, and \fs sets Size.
    m_base.Height = 0;
  }

  TRichDocument read() {
    GroupState state;
    state.format = m_base;
    // The bottom entry stands for the level outside the braces. A closing brace too many pops it,
    // and that ends the loop.
    m_stack.push_back(state);
    while (m_pos < m_rtf.size() && !m_stack.empty()) step();
    // Hands over text still waiting when the input ends without a closing brace; it needs no group
    // state, so an empty stack does not matter.
    flush();
    return std::move(m_document);
  }

 private:
  GroupState& state() { return m_stack.back(); }

  void step() {
    const char c = m_rtf[m_pos++];
    switch (c) {
      case '{':
        flush();
        m_stack.push_back(state());
        return;
      case '}':
        flush();
        end_group();
        return;
      case '\\':
        control();
        return;
      case '\r':
      case '\n':
        // Line breaks in the RTF source are layout of the file, not text; paragraphs come from
        // \par, \line or an escaped line break.
        return;
      default:
        text(from_cp1252(static_cast<unsigned char>(c)));
    }
  }

  void end_group() {
    // Tests the group that is closing, before it is popped, so a skipped group nested in a font
    // entry does not end that entry.
    if (state().destination == Destination::FontTable && m_font_number >= 0) {
      // A font entry ends with ';' usually; one that ends with its group keeps what was read.
      finish_font_name();
    }
    m_stack.pop_back();
  }

  void control() {
    if (m_pos >= m_rtf.size()) return;
    const char c = m_rtf[m_pos];
    // A backslash before a non-letter is a control symbol of exactly one character, with no number
    // and no delimiting space.
    if (std::isalpha(static_cast<unsigned char>(c)) == 0) {
      ++m_pos;
      control_symbol(c);
      return;
    }
    std::string word;
    while (m_pos < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_pos])) != 0)
      word += m_rtf[m_pos++];
    bool has_param = false;
    long param = 0;
    bool negative = false;
    if (m_pos < m_rtf.size() && m_rtf[m_pos] == '-') {
      negative = true;
      ++m_pos;
    }
    while (m_pos < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_pos])) != 0) {
      has_param = true;
      // Stops taking digits once the value has nine of them, so it stays at or below 999999999 and
      // fits an int; further digits are still consumed.
      if (param < 100000000) param = param * 10 + (m_rtf[m_pos] - '0');
      ++m_pos;
    }
    if (negative) param = -param;
    // One space after a control word belongs to the word. In "\b  x" the second space is text.
    if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ') ++m_pos;
    control_word(word, has_param, static_cast<int>(param));
  }

  void control_symbol(char c) {
    switch (c) {
      case '\\':
      case '{':
      case '}':
        return text(static_cast<char16_t>(c));
      case '~':
        return text(u'\u00A0');
      case '*':
        // Skips the group unless a following \fonttbl or \colortbl gives it a destination this
        // reader knows.
        state().destination = Destination::Skip;
        return;
      case '\'': {
        if (m_pos + 2 > m_rtf.size()) return;
        const std::string hex(m_rtf.substr(m_pos, 2));
        m_pos += 2;
        if (m_pending_skip > 0) {
          --m_pending_skip;
          return;
        }
        text(from_cp1252(static_cast<unsigned char>(std::stoi(hex, nullptr, 16))));
        return;
      }
      case '\r':
      case '\n':
        // An escaped line break means \par. Of an escaped CR LF the CR ends the paragraph and
        // step() drops the LF.
        return paragraph();
      default:
        return;
    }
  }

  // The order of the tests matters: destination words come first, then the tables take the words
  // they need, and only body groups reach the formatting words below.
  void control_word(const std::string& word, bool has_param, int param) {
    GroupState& s = state();
    if (word == "fonttbl") {
      s.destination = Destination::FontTable;
      return;
    }
    if (word == "colortbl") {
      s.destination = Destination::ColorTable;
      m_red = m_green = m_blue = 0;
      return;
    }
    for (std::string_view skipped : kSkippedDestinations) {
      if (word == skipped) {
        s.destination = Destination::Skip;
        return;
      }
    }
    if (s.destination == Destination::FontTable) {
      // Other words of a font entry, such as \fswiss, are ignored here; \f opens an entry instead
      // of choosing a font.
      if (word == "f") {
        m_font_number = param;
        m_font_name.clear();
      }
      return;
    }
    if (s.destination == Destination::ColorTable) {
      if (word == "red") m_red = param;
      if (word == "green") m_green = param;
      if (word == "blue") m_blue = param;
      return;
    }
    if (s.destination == Destination::Skip) return;
    // A toggle without a number switches on: \b and \b1 set bold, \b0 ends it.
    const bool on = !has_param || param != 0;
    if (word == "par" || word == "line") return paragraph();
    if (word == "tab") return text(u'\t');
    if (word == "u") {
      // RTF writes the number as a signed 16-bit value, so units above 32767 come negative: -10179
      // + 65536 = 55357, which is 0xD83D.
      text(static_cast<char16_t>(param < 0 ? param + 65536 : param));
      // Set after text(), which would otherwise swallow the character itself as a replacement.
      m_pending_skip = s.unicode_skip;
      return;
    }
    // The waiting run must go out in its old format and alignment before any word below changes
    // them.
    flush();
    if (word == "uc") s.unicode_skip = std::max(param, 0);
    if (word == "deff") m_default_font = param;
    if (word == "plain") {
      s.format = m_base;
      // Looked up at \plain and not at \deff, because \deff stands before the font table in the
      // text.
      if (const auto f = m_fonts.find(m_default_font); f != m_fonts.end()) s.format.Face = f->second;
    }
    if (word == "f") {
      if (const auto f = m_fonts.find(param); f != m_fonts.end()) s.format.Face = f->second;
    }
    // Half points, rounded down but at least 1: \fs24 gives 12 points, \fs25 also 12, \fs1 gives
    // 1.
    if (word == "fs" && param > 0) s.format.Size = std::max(param / 2, 1);
    if (word == "b") s.format.Bold = on;
    if (word == "i") s.format.Italic = on;
    if (word == "ul") s.format.Underline = on;
    if (word == "ulnone") s.format.Underline = false;
    if (word == "cf") {
      // Colour 0 and numbers beyond the table fall back to the default format's colour.
      s.format.Color = param > 0 && param < static_cast<int>(m_colors.size())
                           ? m_colors[static_cast<std::size_t>(param)]
                           : m_base.Color;
    }
    if (word == "pard") s.alignment = taLeftJustify;
    if (word == "ql" || word == "qj") s.alignment = taLeftJustify;
    if (word == "qc") s.alignment = taCenter;
    if (word == "qr") s.alignment = taRightJustify;
  }

  void text(char16_t c) {
    GroupState& s = state();
    if (m_pending_skip > 0) {
      --m_pending_skip;
      return;
    }
    switch (s.destination) {
      case Destination::Skip:
        return;
      case Destination::FontTable:
        if (c == u';') return finish_font_name();
        m_font_name += c;
        return;
      case Destination::ColorTable:
        if (c == u';') {
          // The first entry is usually empty: the default ("auto") colour.
          m_colors.push_back(m_colors.empty() && m_red == 0 && m_green == 0 && m_blue == 0
                                 ? m_base.Color
                                 : static_cast<TColor>(RGB(m_red, m_green, m_blue)));
          m_red = m_green = m_blue = 0;
        }
        return;
      case Destination::Body:
        m_pending += c;
        // One format holds for the whole of m_pending, which is why a run is flushed before its
        // format can change.
        m_pending_format = s.format;
        m_pending_alignment = s.alignment;
        return;
    }
  }

  // Stores the gathered name under its number and closes the entry. With no entry open it does
  // nothing, so a second ';' cannot overwrite a name.
  void finish_font_name() {
    if (m_font_number < 0) return;
    String name = m_font_name;
    while (!name.empty() && name.front() == u' ') name.erase(name.begin());
    m_fonts[m_font_number] = name;
    m_font_number = -1;
    m_font_name.clear();
  }

  // The CR carries the format and alignment in force at the paragraph's end. As Append gives its
  // alignment to the paragraph it continues, a \qc anywhere before \par centres the whole
  // paragraph.
  void paragraph() {
    if (state().destination != Destination::Body) return;
    m_pending_format = state().format;
    m_pending_alignment = state().alignment;
    m_pending += u'\r';
    flush();
  }

  void flush() {
    if (m_pending.empty()) return;
    m_document.Append(m_pending, m_pending_format, m_pending_alignment);
    m_pending.clear();
  }

  std::string_view m_rtf;
  std::size_t m_pos = 0;
  TRichCharFormat m_base;
  std::vector<GroupState> m_stack;
  TRichDocument m_document;
  String m_pending;
  TRichCharFormat m_pending_format;
  TAlignment m_pending_alignment = taLeftJustify;
  int m_pending_skip = 0;
  std::map<int, String> m_fonts;
  int m_default_font = 0;
  // Number of the font entry being read, -1 between entries.
  int m_font_number = -1;
  String m_font_name;
  std::vector<TColor> m_colors;
  int m_red = 0;
  int m_green = 0;
  int m_blue = 0;
};

}  // namespace

// Builds the new document aside and moves it in at the end, so a text refused by the header test
// leaves this one untouched.
bool TRichDocument::LoadRtf(std::string_view Rtf, const TRichCharFormat& Default) {
  if (Rtf.substr(0, 5) != "{\\rtf") return false;
  TRichDocument read = RtfReader(Rtf, Default).read();
  // A final paragraph mark closes the last paragraph; it does not open an empty one.
  if (!read.m_text.empty() && read.m_text.back() == u'\r') {
    // Text, formats and alignments shrink together, which keeps one format per character and one
    // alignment per paragraph.
    read.m_text.pop_back();
    read.m_char_formats.pop_back();
    read.m_alignments.pop_back();
  }
  *this = std::move(read);
  return true;
}
