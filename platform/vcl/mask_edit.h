// Mask edits: TMaskEdit, an edit whose text follows a pattern of places for digits, letters and fixed
// characters.
#pragma once

#include <vector>

#include "platform/vcl/edit.h"

/// An edit with an EditMask such as "!99/99/0000;1;_": each mask character stands for one place of the
/// text: 0 a digit, 9 an optional digit, # a digit or sign, L a letter (l optional), A a letter or digit
/// (a optional), C any character (c optional); \ makes the next character fixed, > and < turn what
/// follows to upper or lower case (<> ends that), ! is read and ignored; every other character is fixed.
/// The sections after ';' say whether fixed characters belong to Text (1, the default, they do) and
/// which character shows an empty place (default '_'). Typing fills the place at or after the caret if
/// the character fits and skips the fixed ones; Backspace and Delete empty a place. Without a mask it is
/// a plain edit.
class TMaskEdit : public TCustomEdit {
  VCL_DECLARE_CLASS(TMaskEdit)
 public:
  explicit TMaskEdit(TComponent* AOwner);

  const String& EditMask() const { return m_mask; }
  void SetEditMask(const String& Value);
  /// The text as shown, with fixed characters and blanks.
  String EditText() const { return TCustomEdit::Text(); }
  /// The text as shown, or without its fixed characters when the mask says so; blanks become spaces.
  String MaskedText() const;
  /// Fills the places from Value: a text as long as the mask fills place by place, any other takes its
  /// characters in order into the places that are not fixed.
  void SetText(const String& Value) override;

 protected:
  void MaskChar(TMessage& Message);
  void MaskKeyDown(TMessage& Message);
  friend struct MaskEditAccess;

 private:
  struct Place {
    char16_t kind;  // the mask character, or 0 for a fixed character
    char16_t fixed;
    int case_change;  // 1 upper, -1 lower, 0 as typed
  };
  bool fits(const Place& place, char16_t c) const;
  int next_place(int From, int Step) const;
  std::vector<Place> m_places;
  String m_mask;
  bool m_save_literals = true;
  char16_t m_blank = u'_';
};
