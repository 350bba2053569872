// Rich edits: TCustomRichEdit and TRichEdit, text in runs of their own font, size, style and colour.
#pragma once

#include <memory>
#include <string_view>

#include "platform/vcl/edit.h"
#include "platform/vcl/rich_layout.h"
#include "platform/vcl/string_list.h"
#include "platform/vcl/text_caret.h"

/// Formatted text in a sunken white box, wrapped at its width when WordWrap is on (the default). Lines
/// shows the paragraphs as plain text; text that is a whole RTF document ("{\rtf" ... "}", also given as
/// Lines in a form description) is read as RTF unless PlainText is set (the subset read is described in
/// rtf_reader.cpp). Text without formats takes the control's Font. The control's zoom follows ScaleBy,
/// so a scaled form shows its text scaled; EM_FORMATRANGE renders at the true point sizes at the target
/// DC's resolution, so text printed at 600 dpi is drawn with 600-dpi glyphs. Answers EM_FORMATRANGE,
/// EM_POSFROMCHAR (a POINT's address in WParam, the index in LParam), EM_CHARFROMPOS, EM_GETRECT,
/// EM_LINEINDEX, EM_LINEFROMCHAR, EM_EXLINEFROMCHAR, EM_GETLINECOUNT, EM_SETSEL, EM_GETSEL, EM_EXSETSEL,
/// EM_EXGETSEL, EM_GETFIRSTVISIBLELINE, WM_SETTEXT and WM_GETTEXT. Typing and the caret keys edit and
/// select as in a memo (a double click selects a word); typed text takes the format of the character before
/// it.
class TCustomRichEdit : public TWinControl, private vcl::TextCaretHost<TCustomRichEdit> {
  VCL_DECLARE_CLASS(TCustomRichEdit)
 public:
  explicit TCustomRichEdit(TComponent* AOwner);
  ~TCustomRichEdit() override;

  TRichDocument& Document() { return m_document; }
  const TRichDocument& Document() const { return m_document; }
  /// Call after changing Document() directly.
  void DocumentChanged();
  TStrings* Lines() const { return m_lines.get(); }
  /// The text with paragraphs ending in CR LF (none after the last).
  String Text() const;
  /// Plain text, or RTF when it is a whole RTF document and PlainText is off.
  void SetText(const String& Value);
  /// Reads RTF (or plain text when it is none, or PlainText is set) from bytes.
  void LoadFromBytes(std::string_view Bytes);
  /// Reads a file as LoadFromBytes; raises EFOpenError when it cannot be read.
  void LoadFromFile(const String& FileName);
  bool PlainText() const { return m_plain_text; }
  void SetPlainText(bool Value) { m_plain_text = Value; }
  bool WordWrap() const { return m_word_wrap; }
  void SetWordWrap(bool Value);
  bool ReadOnly() const { return m_read_only; }
  void SetReadOnly(bool Value) { m_read_only = Value; }
  TScrollStyle ScrollBars() const { return m_scroll_bars; }
  void SetScrollBars(TScrollStyle Value);
  TBorderStyle BorderStyle() const { return m_border_style; }
  void SetBorderStyle(TBorderStyle Value);
  bool HideSelection() const { return m_hide_selection; }
  void SetHideSelection(bool Value);

  int SelStart() const { return m_editor.sel_start(); }
  int SelLength() const { return m_editor.sel_length(); }
  /// Selects [Anchor, Caret) in either order; the caret is at Caret and is scrolled into view.
  void Select(int Anchor, int Caret) { m_editor.select(Anchor, Caret); }
  /// Gives the selected characters a format.
  void SetSelFormat(const TRichCharFormat& Format);

  /// The formatting rectangle in client coordinates (EM_GETRECT).
  TRect FormatRect() const;
  int LineCount() const;
  int LineIndex(int Line) const;
  int LineFromChar(int Index) const;
  TPoint PosFromChar(int Index) const;
  int CharFromPos(const TPoint& Point) const;
  int TopLine() const { return m_top_line; }
  void SetTopLine(int Value);

  bool ScrollBarState(bool Vertical, int& Range, int& Page, int& Position) const override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void PaintWindow(HDC DC) override;
  void FontChanged() override;
  void ChangeScale(int M, int D) override;
  /// The format text without one takes: the control's font.
  TRichCharFormat DefaultFormat() const;

  void EMFormatRange(TMessage& Message);
  void EMMessage(TMessage& Message);
  void WMChar(TMessage& Message);
  void WMKeyDown(TMessage& Message);
  void WMLButtonDown(TMessage& Message);
  void WMLButtonDblClk(TMessage& Message);
  void WMLButtonUp(TMessage& Message);
  void WMMouseMove(TMessage& Message);
  void WMMouseWheel(TMessage& Message);
  void WMVScroll(TMessage& Message);
  void WMSetText(TMessage& Message);
  void WMGetText(TMessage& Message);
  void WMGetTextLength(TMessage& Message);
  friend struct RichEditAccess;
  friend class vcl::TextCaretHost<TCustomRichEdit>;

 private:
  struct ScreenLayout;
  const ScreenLayout& layout() const;
  void invalidate_layout();
  int visible_lines() const;
  void scroll_into_view();
  void replace_selection(const String& Text);

  // The document and its layout as the caret sees them.
  int text_length() const override { return static_cast<int>(m_document.Text().size()); }
  char16_t char_at(int Index) const override { return m_document.Text()[static_cast<std::size_t>(Index)]; }
  int line_start(int Line) const override;
  int line_end(int Line) const override;
  int line_y(int Line) const override;
  int page_lines() const override { return visible_lines(); }
  void selection_moved() override;
  void type_text(const String& Value) override { replace_selection(Value); }
  bool multi_line() const override { return true; }
  String typed_line_break() const override { return u"\r"; }
  bool types_tabs() const override { return false; }

  TRichDocument m_document;
  std::unique_ptr<TStrings> m_lines;
  mutable std::unique_ptr<ScreenLayout> m_layout;
  bool m_plain_text = false;
  bool m_word_wrap = true;
  bool m_read_only = false;
  bool m_hide_selection = true;
  bool m_formatted = false;  // the document has formats of its own (RTF), not only the control's font
  TScrollStyle m_scroll_bars = ssNone;
  TBorderStyle m_border_style = bsSingle;
  vcl::TextCaret m_editor{*this};
  int m_top_line = 0;
  int m_zoom_num = 1;
  int m_zoom_den = 1;
};

class TRichEdit : public TCustomRichEdit {
  VCL_DECLARE_CLASS(TRichEdit)
 public:
  using TCustomRichEdit::TCustomRichEdit;
};
