// The paint box: a rectangle without a window that the program paints in its OnPaint handler.
#pragma once

#include "platform/vcl/controls.h"

/// A paint box. OnPaint draws on Canvas, which is lent the DC the box is painted into, with the origin
/// at the box's top-left corner and the clip within its bounds.
class TPaintBox : public TGraphicControl {
  VCL_DECLARE_CLASS(TPaintBox)
 public:
  explicit TPaintBox(TComponent* AOwner);
  const TNotifyEvent& OnPaint() const { return m_on_paint; }
  void SetOnPaint(const TNotifyEvent& Value) { m_on_paint = Value; }

 protected:
  void Paint() override;

 private:
  TNotifyEvent m_on_paint;
};
