// Edit controls: TCustomEdit, the text editor behind single-line edits and memos, and TEdit.
#pragma once

#include <vector>

#include "platform/vcl/forms.h"
#include "platform/vcl/grids.h"  // TScrollStyle, which grids and memos share
#include "platform/vcl/text_caret.h"

/// Editable text in a sunken white box. The text is kept with CR LF line breaks (a single-line edit has
/// none); character indexes count both of them. Typing (WM_CHAR) replaces the selection; the arrow keys,
/// Home and End move the caret, with Shift they extend the selection; Delete and Backspace remove; a click
/// places the caret, a drag selects and a double click selects a word. The focused control shows its caret
/// and selection (an unfocused one its selection only when HideSelection is off). Answers the platform's edit
/// messages (EM_SETSEL, EM_GETSEL, EM_REPLACESEL, EM_LINEINDEX, EM_LINEFROMCHAR, EM_GETLINECOUNT,
/// EM_POSFROMCHAR, EM_CHARFROMPOS, EM_GETRECT, EM_LIMITTEXT, EM_SETREADONLY, ...) and WM_SETTEXT /
/// WM_GETTEXT.
class TCustomEdit : public TWinControl, private vcl::TextCaretHost<TCustomEdit> {
  VCL_DECLARE_CLASS(TCustomEdit)
 public:
  explicit TCustomEdit(TComponent* AOwner);
  ~TCustomEdit() override;

  const String& Text() const { return m_text; }
  /// Replaces the whole text (cut to MaxLength); the caret goes to its start, OnChange runs.
  virtual void SetText(const String& Value);
  /// The most characters typing may give the text; 0 for no limit.
  int MaxLength() const { return m_max_length; }
  void SetMaxLength(int Value);
  bool ReadOnly() const { return m_read_only; }
  void SetReadOnly(bool Value);
  TBorderStyle BorderStyle() const { return m_border_style; }
  void SetBorderStyle(TBorderStyle Value);
  /// Shown for every character instead of the text when not 0.
  char16_t PasswordChar() const { return m_password_char; }
  void SetPasswordChar(char16_t Value);
  int PasswordCharCode() const { return m_password_char; }
  void SetPasswordCharCode(int Value) { SetPasswordChar(static_cast<char16_t>(Value)); }
  /// A single-line edit selects all its text when it takes the focus.
  bool AutoSelect() const { return m_auto_select; }
  void SetAutoSelect(bool Value) { m_auto_select = Value; }
  bool HideSelection() const { return m_hide_selection; }
  void SetHideSelection(bool Value);
  bool Modified() const { return m_modified; }
  void SetModified(bool Value) { m_modified = Value; }

  int SelStart() const { return m_editor.sel_start(); }
  void SetSelStart(int Value) { select(Value, Value); }
  int SelLength() const { return m_editor.sel_length(); }
  void SetSelLength(int Value) { select(SelStart(), SelStart() + Value); }
  String SelText() const;
  /// Replaces the selection, as typing does, but also in a read-only edit.
  void SetSelText(const String& Value);
  void SelectAll() { select(0, static_cast<int>(m_text.size())); }
  void ClearSelection() { SetSelText(String()); }
  void Clear() { SetText(String()); }

  const TNotifyEvent& OnChange() const { return m_on_change; }
  void SetOnChange(const TNotifyEvent& Value) { m_on_change = Value; }

  /// The area the text is laid out in, in client coordinates (EM_GETRECT).
  virtual TRect FormatRect() const;
  /// The number of (wrapped) lines, at least 1.
  int LineCount() const;
  /// The index of the first character of a line, or -1 past the last line.
  int LineIndex(int Line) const;
  /// The line that holds a character index (an index past the end is on the last line).
  int LineFromChar(int Index) const;
  /// The top-left corner of a character's cell in client coordinates; the index just past the text is
  /// where the next character would go.
  TPoint PosFromChar(int Index) const;
  /// The character index nearest to a client point, never past the end of the line it is on.
  int CharFromPos(const TPoint& Point) const;
  /// The first line shown at the top.
  int TopLine() const { return m_top_line; }
  void SetTopLine(int Value);

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  bool ScrollBarState(bool Vertical, int& Range, int& Page, int& Position) const override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void PaintWindow(HDC DC) override;
  void FontChanged() override;
  virtual void Change();

  /// Whether the text may hold line breaks (typed with Return) and is shown on many lines.
  virtual bool MultiLine() const { return false; }
  /// The width text wraps at, or 0 when lines only break at line breaks.
  virtual int WrapWidth() const { return 0; }
  virtual bool WantReturns() const { return false; }
  virtual bool WantTabs() const { return false; }
  virtual TScrollStyle ScrollBarsShown() const { return ssNone; }
  /// The text laid out again (after a change of text, font or size).
  void InvalidateLayout();

  /// Selects [Anchor, Caret) in either order; the caret is at Caret and is scrolled into view.
  void select(int Anchor, int Caret) { m_editor.select(Anchor, Caret); }
  /// Replaces the selection with Value (cut to MaxLength), leaving the caret after it.
  void replace_selection(const String& Value, bool Typed);

  void WMChar(TMessage& Message);
  void WMKeyDown(TMessage& Message);
  void WMLButtonDown(TMessage& Message);
  void WMLButtonDblClk(TMessage& Message);
  void WMLButtonUp(TMessage& Message);
  void WMMouseMove(TMessage& Message);
  void WMMouseWheel(TMessage& Message);
  void WMVScroll(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMSetText(TMessage& Message);
  void WMGetText(TMessage& Message);
  void WMGetTextLength(TMessage& Message);
  void EMMessage(TMessage& Message);
  friend struct EditAccess;
  friend class vcl::TextCaretHost<TCustomEdit>;

 private:
  struct Line {
    int start;
    int end;  // the end of its characters, before a line break
  };
  const std::vector<Line>& lines() const;
  int line_height() const;
  int visible_lines() const;
  String shown(int from, int to) const;
  int x_of(int index) const;
  void scroll_into_view();
  void paint_scroll_bars(HDC DC);

  // The text and its layout as the caret sees them.
  int text_length() const override { return static_cast<int>(m_text.size()); }
  char16_t char_at(int Index) const override { return m_text[static_cast<std::size_t>(Index)]; }
  int line_start(int Line) const override;
  int line_end(int Line) const override;
  int line_y(int Line) const override;
  int page_lines() const override { return visible_lines(); }
  void selection_moved() override;
  void type_text(const String& Value) override { replace_selection(Value, true); }
  bool multi_line() const override { return MultiLine(); }
  String typed_line_break() const override;
  bool types_tabs() const override { return MultiLine() && WantTabs(); }

  String m_text;
  vcl::TextCaret m_editor{*this};
  int m_max_length = 0;
  bool m_read_only = false;
  TBorderStyle m_border_style = bsSingle;
  char16_t m_password_char = 0;
  bool m_auto_select = true;
  bool m_hide_selection = true;
  bool m_modified = false;
  int m_top_line = 0;
  int m_scroll_x = 0;
  mutable std::vector<Line> m_lines;
  mutable bool m_layout_valid = false;
  mutable int m_line_height = 0;
  TNotifyEvent m_on_change;
};

/// A single-line edit.
class TEdit : public TCustomEdit {
  VCL_DECLARE_CLASS(TEdit)
 public:
  using TCustomEdit::TCustomEdit;
};
