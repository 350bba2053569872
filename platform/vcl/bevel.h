// The bevel: a box, a frame or one line in the 3-D colours, without a window.
#pragma once

#include "platform/vcl/controls.h"

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

/// A bevel. Lowered, its shadow is on the top and left and its highlight on the bottom and right;
/// raised, the other way round. A frame is an etched (lowered) or embossed (raised) double line; a
/// spacer draws nothing.
class TBevel : public TGraphicControl {
  VCL_DECLARE_CLASS(TBevel)
 public:
  explicit TBevel(TComponent* AOwner);
  TBevelShape Shape() const { return m_shape; }
  void SetShape(TBevelShape Value);
  TBevelStyle Style() const { return m_style; }
  void SetStyle(TBevelStyle Value);

 protected:
  void Paint() override;

 private:
  TBevelShape m_shape = bsBox;
  TBevelStyle m_style = bsLowered;
};
