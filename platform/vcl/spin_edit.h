// Spin edits: TSpinEdit, an edit for a whole number with up and down arrow buttons inside its right edge.
#pragma once

#include "platform/vcl/edit.h"

/// A number field: the arrows (clicked, or the Up and Down keys) add or take Increment, kept within
/// MinValue and MaxValue unless both are 0; typing takes digits and a leading minus only.
class TSpinEdit : public TCustomEdit {
  VCL_DECLARE_CLASS(TSpinEdit)
 public:
  explicit TSpinEdit(TComponent* AOwner);

  int Value() const;
  void SetValue(int Value);
  int MinValue() const { return m_min; }
  void SetMinValue(int Value);
  int MaxValue() const { return m_max; }
  void SetMaxValue(int Value);
  int Increment() const { return m_increment; }
  void SetIncrement(int Value) { m_increment = Value; }
  TRect FormatRect() const override;
  /// The two arrow buttons in client coordinates: up above, down below.
  TRect UpButton() const;
  TRect DownButton() const;

 protected:
  void PaintWindow(HDC DC) override;
  void SpinLButtonDown(TMessage& Message);
  void SpinKeyDown(TMessage& Message);
  void SpinChar(TMessage& Message);
  bool PrintsClientInWindow() const override { return false; }
  friend struct SpinEditAccess;

 private:
  int clamp(int Value) const;
  int m_min = 0;
  int m_max = 0;
  int m_increment = 1;
};
