// TRichDocument: text, character formats and paragraph alignments.
#include "platform/vcl/rich_text.h"

#include <algorithm>

// Stores text as parallel vectors: m_char_formats holds one index into m_formats for each
// character, and m_alignments one entry for each CR-separated paragraph. Edits go through
// format_index to get such an index, change text and indexes together, and then let
// recount_paragraphs match the alignments to the CR count. Clear leaves one format and one
// alignment behind, so front() and back() have an element to return even for empty text.
TRichDocument::TRichDocument() { Clear(); }

void TRichDocument::Clear() {
  m_text.clear();
  m_char_formats.clear();
  m_formats.assign(1, TRichCharFormat{});
  m_alignments.assign(1, taLeftJustify);
}

// Empty text answers with the first format, and an index outside the text is clamped to the
// nearest character, so a caret after the last character gets that character's format.
const TRichCharFormat& TRichDocument::FormatAt(int Index) const {
  if (m_char_formats.empty()) return m_formats.front();
  Index = std::clamp(Index, 0, static_cast<int>(m_char_formats.size()) - 1);
  return m_formats[static_cast<std::size_t>(m_char_formats[static_cast<std::size_t>(Index)])];
}

// Equal formats share one entry. New ones go at the end, which keeps the indexes already stored in
// m_char_formats valid.
int TRichDocument::format_index(const TRichCharFormat& Format) {
  const auto at = std::find(m_formats.begin(), m_formats.end(), Format);
  if (at != m_formats.end()) return static_cast<int>(at - m_formats.begin());
  m_formats.push_back(Format);
  return static_cast<int>(m_formats.size()) - 1;
}

// Keeps one alignment per paragraph after the text changed: new paragraphs take the given one.
void TRichDocument::recount_paragraphs(TAlignment Alignment) {
  const auto count = static_cast<std::size_t>(std::count(m_text.begin(), m_text.end(), u'\r')) + 1;
  m_alignments.resize(count, Alignment);
}

void TRichDocument::SetPlainText(const String& Text, const TRichCharFormat& Format) {
  Clear();
  // Makes Format entry 0, so that FormatAt returns it even when Text is empty.
  m_formats.assign(1, Format);
  Append(Text, Format);
}

void TRichDocument::Append(const String& Text, const TRichCharFormat& Format, TAlignment Alignment) {
  const int f = format_index(Format);
  // The paragraph that the text continues takes the alignment too, as an RTF paragraph's alignment
  // belongs to the whole paragraph.
  m_alignments.back() = Alignment;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    char16_t c = Text[i];
    if (c == u'\n') {
      // CR LF becomes a single CR: "a\r\nb" is stored as three characters.
      if (i > 0 && Text[i - 1] == u'\r') continue;
      c = u'\r';
    }
    m_text += c;
    m_char_formats.push_back(f);
  }
  recount_paragraphs(Alignment);
}

void TRichDocument::Replace(int From, int To, const String& Text, const TRichCharFormat& Format) {
  const int size = static_cast<int>(m_text.size());
  From = std::clamp(From, 0, size);
  // Clamping To against the already clamped From makes a reversed range empty.
  To = std::clamp(To, From, size);
  const int f = format_index(Format);
  String insert;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == u'\n' && i > 0 && Text[i - 1] == u'\r') continue;
    insert += Text[i] == u'\n' ? u'\r' : Text[i];
  }
  m_text.replace(static_cast<std::size_t>(From), static_cast<std::size_t>(To - From), insert);
  m_char_formats.erase(m_char_formats.begin() + From, m_char_formats.begin() + To);
  m_char_formats.insert(m_char_formats.begin() + From, insert.size(), f);
  recount_paragraphs(m_alignments.back());
}

void TRichDocument::SetFormat(int From, int To, const TRichCharFormat& Format) {
  const int size = static_cast<int>(m_text.size());
  From = std::clamp(From, 0, size);
  To = std::clamp(To, From, size);
  const int f = format_index(Format);
  std::fill(m_char_formats.begin() + From, m_char_formats.begin() + To, f);
}
