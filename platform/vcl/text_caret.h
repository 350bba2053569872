// The caret and selection of the editable text controls: where keys, clicks and drags put them, and the
// editing keys, over whatever text model and layout the control keeps.
#pragma once

#include <algorithm>

#include "platform/vcl/controls.h"
#include "platform/vcl/types.h"

namespace vcl {

/// A caret and the anchor of its selection in a text control, and the keys and mouse that move them.
/// The control keeps its text and lays it out; the caret asks it through Host. Character indexes count
/// every character of the text, line breaks included.
class TextCaret {
 public:
  /// What the caret needs from the control it serves.
  class Host {
   public:
    virtual int text_length() const = 0;
    virtual char16_t char_at(int Index) const = 0;
    virtual int line_count() const = 0;
    virtual int line_of(int Index) const = 0;
    /// A line's first character and the end of its characters (before its break).
    virtual int line_start(int Line) const = 0;
    virtual int line_end(int Line) const = 0;
    /// The client y of a line's top (outside the client area for a line out of view).
    virtual int line_y(int Line) const = 0;
    /// The top-left corner of a character's cell in client coordinates.
    virtual TPoint pos_of(int Index) const = 0;
    /// The character boundary nearest to a client point.
    virtual int char_at_point(const TPoint& Point) const = 0;
    virtual int first_line() const = 0;
    /// Scrolls a line to the top (clamped by the control).
    virtual void scroll_to_line(int Line) = 0;
    /// The whole lines the view shows, at least 1.
    virtual int page_lines() const = 0;
    /// The caret or the anchor moved: scroll the caret into view and repaint.
    virtual void selection_moved() = 0;
    /// Replaces the selection with typed text (refused when read-only), the caret after it.
    virtual void type_text(const String& Text) = 0;
    virtual bool read_only() const = 0;
    virtual bool multi_line() const = 0;
    /// What Return types: empty when it types nothing and is left to the form (a default button).
    virtual String typed_line_break() const = 0;
    /// Whether Tab types a tab instead of moving the focus.
    virtual bool types_tabs() const = 0;

   protected:
    ~Host() = default;
  };

  explicit TextCaret(Host& Owner) : m_host(&Owner) {}

  int anchor() const { return m_anchor; }
  int caret() const { return m_caret; }
  int sel_start() const { return std::min(m_anchor, m_caret); }
  int sel_end() const { return std::max(m_anchor, m_caret); }
  int sel_length() const { return sel_end() - sel_start(); }

  /// Selects [Anchor, Caret) in either order, clamped to the text; the host scrolls and repaints.
  void select(int Anchor, int Caret);
  /// Puts the caret at Index, extending the selection from the anchor when Extend is set.
  void move(int Index, bool Extend) { select(Extend ? m_anchor : Index, Index); }
  /// Back to the start without telling the host (the text was replaced as a whole).
  void reset() { m_anchor = m_caret = 0; }
  /// Keeps both ends inside a text that changed under them, without telling the host.
  void clamp_to_text();
  /// The index one character before (Delta < 0) or after; a CR LF pair counts as one.
  int step(int Index, int Delta) const;
  /// The word (a run of letters and digits, or of blanks, or one other character) around Index.
  void word_at(int Index, int& From, int& To) const;

  /// Removes the selection, or the character before (Backspace) or after (Delete) the caret.
  void delete_char(bool Forward);

  /// WM_CHAR: Ctrl+A, Backspace, Return, Tab and printable characters.
  void char_message(TMessage& Message);
  /// WM_KEYDOWN for the caret keys and Delete; false for a key the control leaves to its default.
  bool key_message(TMessage& Message);
  /// WM_LBUTTONDOWN on Control: the focus, the caret (Shift extends), a drag begins; a press on the
  /// vertical scroll bar scrolls instead.
  void mouse_down(TWinControl& Control, TMessage& Message);
  /// WM_LBUTTONDBLCLK: selects the word under the point.
  void double_click(TWinControl& Control, TMessage& Message);
  void mouse_move(TMessage& Message);
  void mouse_up(TWinControl& Control);
  /// WM_MOUSEWHEEL (a multi-line control scrolls three lines a notch) and WM_VSCROLL.
  void wheel_message(TMessage& Message);
  void vscroll_message(TMessage& Message);
  /// EM_GETSEL and EM_SETSEL.
  void selection_message(TMessage& Message);

 private:
  void vertical(int Delta, bool Extend);

  Host* m_host;
  int m_anchor = 0;
  int m_caret = 0;
  bool m_selecting = false;
};

/// The part of TextCaret::Host a text control answers from its own public API (LineCount, LineFromChar,
/// PosFromChar, CharFromPos, TopLine, SetTopLine, ReadOnly). The control derives from it with itself as
/// Control and befriends it.
template <typename Control>
class TextCaretHost : public TextCaret::Host {
 public:
  int line_count() const override { return self().LineCount(); }
  int line_of(int Index) const override { return self().LineFromChar(Index); }
  TPoint pos_of(int Index) const override { return self().PosFromChar(Index); }
  int char_at_point(const TPoint& Point) const override { return self().CharFromPos(Point); }
  int first_line() const override { return self().TopLine(); }
  void scroll_to_line(int Line) override { static_cast<Control&>(*this).SetTopLine(Line); }
  bool read_only() const override { return self().ReadOnly(); }

 protected:
  ~TextCaretHost() = default;

 private:
  const Control& self() const { return static_cast<const Control&>(*this); }
};

}  // namespace vcl
