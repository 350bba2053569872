// The up-down control ("msctls_updown32"): a pair of arrow buttons that step a position within a range.
#pragma once

#include "platform/vcl/controls.h"

enum TUDOrientation { udVertical, udHorizontal };
enum TUDBtnType { btNext, btPrev };

/// Up-down arrows. Its window has the platform's class name msctls_updown32, so that a control that
/// holds one as its scroll arrows (tabs that overflow) can find it among its child windows. A click on
/// the up (right) half adds Increment, on the other half subtracts it, within Min and Max (or wrapping
/// with Wrap); the parent window then hears WM_VSCROLL (WM_HSCROLL when horizontal) with
/// SB_THUMBPOSITION and the new position, and OnClick runs. The arrow keys do the same while it has
/// the focus. Answers UDM_SETRANGE32, UDM_GETRANGE32, UDM_SETPOS32 and UDM_GETPOS32.
class TUpDown : public TWinControl {
  VCL_DECLARE_CLASS(TUpDown)
 public:
  explicit TUpDown(TComponent* AOwner);
  int Min() const { return m_min; }
  void SetMin(int Value);
  int Max() const { return m_max; }
  void SetMax(int Value);
  int Position() const { return m_position; }
  void SetPosition(int Value);
  int Increment() const { return m_increment; }
  void SetIncrement(int Value) { m_increment = Value; }
  TUDOrientation Orientation() const { return m_orientation; }
  void SetOrientation(TUDOrientation Value);
  bool Wrap() const { return m_wrap; }
  void SetWrap(bool Value) { m_wrap = Value; }
  bool ArrowKeys() const { return m_arrow_keys; }
  void SetArrowKeys(bool Value) { m_arrow_keys = Value; }
  /// Steps as a click on that button does.
  void Step(TUDBtnType Button);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void PaintWindow(HDC DC) override;
  void WMLButtonDown(TMessage& Message);
  void WMLButtonUp(TMessage& Message);
  void WMKeyDown(TMessage& Message);
  void UDMessage(TMessage& Message);
  friend struct UpDownAccess;

 private:
  /// The button under a client point.
  TUDBtnType button_at(int x, int y) const;
  int m_min = 0;
  int m_max = 100;
  int m_position = 0;
  int m_increment = 1;
  TUDOrientation m_orientation = udVertical;
  bool m_wrap = false;
  bool m_arrow_keys = true;
  int m_pressed = -1;  // the button held down, -1 for none
};
