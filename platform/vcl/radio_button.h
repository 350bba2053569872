// The radio button: one choice of several; checking it clears the other radio buttons of its parent.
#pragma once

#include "platform/vcl/stdctrls.h"

/// A radio button: a round sunken box with a dot, the caption to its right. A click (or Space) checks
/// it; checking a radio button clears every other radio button with the same parent. The arrow keys
/// move the check and the focus to the next or previous radio button of the parent.
class TRadioButton : public TWinControl {
  VCL_DECLARE_CLASS(TRadioButton)
 public:
  explicit TRadioButton(TComponent* AOwner);
  bool Checked() const { return m_checked; }
  void SetChecked(bool Value);
  TAlignment Alignment() const { return m_alignment; }
  /// taLeftJustify puts the caption left of the circle, as the platform names it.
  void SetAlignment(TAlignment Value);
  void Click() override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void PaintWindow(HDC DC) override;
  void BMGetCheck(TMessage& Message);
  void BMSetCheck(TMessage& Message);
  void BMClick(TMessage& Message);
  void WMKeyDown(TMessage& Message);
  void WMKeyUp(TMessage& Message);
  friend struct RadioButtonAccess;

 private:
  TRadioButton* sibling(int step);
  bool m_checked = false;
  TAlignment m_alignment = taRightJustify;
};
