// Standard controls: push buttons, check boxes, labels and group boxes, drawn in the classic look.
#pragma once

#include "platform/vcl/controls.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

/// A push button. The default button has a dark frame and is clicked by Return in its form; the cancel
/// button is clicked by Escape. BM_CLICK and a mouse click both run OnClick.
class TButton : public TWinControl {
  VCL_DECLARE_CLASS(TButton)
 public:
  explicit TButton(TComponent* AOwner);
  bool Default() const { return m_default; }
  void SetDefault(bool Value);
  bool Cancel() const { return m_cancel; }
  void SetCancel(bool Value) { m_cancel = Value; }
  /// Set on the form when the button is clicked, which ends a modal form.
  int ModalResult() const { return m_modal_result; }
  void SetModalResult(int Value) { m_modal_result = Value; }
  void Click() override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void PaintWindow(HDC DC) override;
  void BMClick(TMessage& Message);
  void CMDialogKey(TMessage& Message);
  /// Return on the focused button clicks it; Space clicks it when released.
  void WMKeyDown(TMessage& Message);
  void WMKeyUp(TMessage& Message);
  friend struct ButtonAccess;

 private:
  bool m_default = false;
  bool m_cancel = false;
  int m_modal_result = 0;
};

/// A check box: a sunken white box with a check mark, and the caption to its right.
class TCheckBox : public TWinControl {
  VCL_DECLARE_CLASS(TCheckBox)
 public:
  explicit TCheckBox(TComponent* AOwner);
  bool Checked() const { return m_state == cbChecked; }
  void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return m_state; }
  void SetState(TCheckBoxState Value);
  /// A click toggles the box, then runs OnClick.
  void Click() override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void PaintWindow(HDC DC) override;
  void BMGetCheck(TMessage& Message);
  void BMSetCheck(TMessage& Message);
  void BMClick(TMessage& Message);
  /// Space toggles the focused box when released.
  void WMKeyUp(TMessage& Message);
  friend struct CheckBoxAccess;

 private:
  TCheckBoxState m_state = cbUnchecked;
};

/// A text without a window, painted by its parent. With AutoSize (the default) it takes the size of
/// its text; otherwise the text is clipped to its bounds.
class TLabel : public TGraphicControl {
  VCL_DECLARE_CLASS(TLabel)
 public:
  explicit TLabel(TComponent* AOwner);
  bool AutoSize() const { return m_auto_size; }
  void SetAutoSize(bool Value);
  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool Value);
  bool WordWrap() const { return m_word_wrap; }
  void SetWordWrap(bool Value);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment Value);
  void SetCaption(const String& Value) override;

 protected:
  void Paint() override;
  void FontChanged() override;
  void AdjustBounds();
  UINT TextFormat() const;

 private:
  bool m_auto_size = true;
  bool m_transparent = false;
  bool m_word_wrap = false;
  TAlignment m_alignment = taLeftJustify;
};

/// A group box: an etched frame with the caption set into its top edge.
class TGroupBox : public TCustomControl {
  VCL_DECLARE_CLASS(TGroupBox)
 public:
  explicit TGroupBox(TComponent* AOwner);

 protected:
  void Paint() override;
};
