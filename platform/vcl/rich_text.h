// The document of a rich edit: text in paragraphs, each character with its character format, each
// paragraph with its alignment; read from plain text or from a subset of RTF.
#pragma once

#include <string_view>
#include <vector>

#include "platform/vcl/graphics.h"
#include "platform/vcl/stdctrls.h"

/// How a run of characters looks. Size is in points; a format taken from a control's font keeps that
/// font's pixel height at 96 dpi in Height instead (0 otherwise), so it shows exactly as the font does.
struct TRichCharFormat {
  String Face = u"MS Sans Serif";
  int Size = 8;
  int Height = 0;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  TColor Color = clWindowText;
  friend bool operator==(const TRichCharFormat&, const TRichCharFormat&) = default;
};

/// Text with formats. Paragraphs end with a CR (one character index each, as the platform's rich edit
/// counts them); the last paragraph has no CR after it. Each character has an index into Formats, each
/// paragraph an alignment.
class TRichDocument {
 public:
  TRichDocument();

  const String& Text() const { return m_text; }
  const TRichCharFormat& FormatAt(int Index) const;
  /// The format index of a character (Formats()[i]).
  int FormatIndexAt(int Index) const { return m_char_formats[static_cast<std::size_t>(Index)]; }
  const std::vector<TRichCharFormat>& Formats() const { return m_formats; }
  int ParagraphCount() const { return static_cast<int>(m_alignments.size()); }
  TAlignment Alignment(int Paragraph) const { return m_alignments[static_cast<std::size_t>(Paragraph)]; }

  /// Replaces everything with plain text in one format (CR LF, CR and LF all break paragraphs).
  void SetPlainText(const String& Text, const TRichCharFormat& Format);
  /// Replaces everything with the document an RTF text describes; false (and the document unchanged) when
  /// the text does not start with "{\rtf".
  bool LoadRtf(std::string_view Rtf, const TRichCharFormat& Default);
  /// Appends text in a format; CRs in it break paragraphs, which take Alignment.
  void Append(const String& Text, const TRichCharFormat& Format, TAlignment Alignment = taLeftJustify);
  /// Replaces [From, To) with text in a format.
  void Replace(int From, int To, const String& Text, const TRichCharFormat& Format);
  /// Gives the characters [From, To) a format.
  void SetFormat(int From, int To, const TRichCharFormat& Format);
  void Clear();

 private:
  int format_index(const TRichCharFormat& Format);
  void recount_paragraphs(TAlignment Alignment);

  String m_text;
  std::vector<int> m_char_formats;
  std::vector<TRichCharFormat> m_formats;
  std::vector<TAlignment> m_alignments;
};
