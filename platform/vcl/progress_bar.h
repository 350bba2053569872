// The progress bar: how far a task has come, as a row of blocks (or a smooth bar) in a sunken frame.
#pragma once

#include "platform/vcl/controls.h"

enum TProgressBarOrientation { pbHorizontal, pbVertical };

/// A progress bar from Min to Max at Position (kept within the range). Blocks are two thirds of the
/// bar's thickness wide with a gap of two pixels; every block the position has entered is drawn whole.
/// Answers the PBM_ messages.
class TProgressBar : public TWinControl {
  VCL_DECLARE_CLASS(TProgressBar)
 public:
  explicit TProgressBar(TComponent* AOwner);
  int Min() const { return m_min; }
  void SetMin(int Value);
  int Max() const { return m_max; }
  void SetMax(int Value);
  int Position() const { return m_position; }
  void SetPosition(int Value);
  int Step() const { return m_step; }
  void SetStep(int Value) { m_step = Value; }
  bool Smooth() const { return m_smooth; }
  void SetSmooth(bool Value);
  TProgressBarOrientation Orientation() const { return m_orientation; }
  void SetOrientation(TProgressBarOrientation Value);
  /// Advances by Step, wrapping to Min past Max as the platform's bar does.
  void StepIt();
  void StepBy(int Delta) { SetPosition(m_position + Delta); }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void PaintWindow(HDC DC) override;
  void WMEraseBkgnd(TMessage& Message);
  void PBMessage(TMessage& Message);
  friend struct ProgressBarAccess;

 private:
  int m_min = 0;
  int m_max = 100;
  int m_position = 0;
  int m_step = 10;
  bool m_smooth = false;
  TProgressBarOrientation m_orientation = pbHorizontal;
};
