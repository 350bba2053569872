// The shape: a rectangle, rounded rectangle or ellipse (or their square and circle forms) outlined with
// a pen and filled with a brush, without a window.
#pragma once

#include <memory>

#include "platform/vcl/controls.h"

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

/// A shape. The square forms take the smaller side, centred; the outline lies inside the bounds (a
/// pen of width w takes w pixels from each side).
class TShape : public TGraphicControl {
  VCL_DECLARE_CLASS(TShape)
 public:
  explicit TShape(TComponent* AOwner);
  ~TShape() override;
  TShapeType Shape() const { return m_shape; }
  void SetShape(TShapeType Value);
  TBrush* Brush() const { return m_brush.get(); }
  TPen* Pen() const { return m_pen.get(); }

 protected:
  void Paint() override;

 private:
  void style_changed(TObject*) { Invalidate(); }
  TShapeType m_shape = stRectangle;
  std::unique_ptr<TBrush> m_brush;
  std::unique_ptr<TPen> m_pen;
};
