// The splitter: a bar between two controls that the mouse drags to share the room between them.
#pragma once

#include "platform/vcl/controls.h"

/// A splitter. Taller than wide it is a vertical bar that moves left and right, otherwise a horizontal
/// one that moves up and down. Dragging it resizes the sibling whose right (bottom) edge touches it and
/// moves the one whose left (top) edge touches it by as much, each kept at least MinSize; the splitter
/// follows. OnMoved runs after a drag that moved it.
class TSplitter : public TGraphicControl {
  VCL_DECLARE_CLASS(TSplitter)
 public:
  explicit TSplitter(TComponent* AOwner);
  bool Beveled() const { return m_beveled; }
  void SetBeveled(bool Value);
  int MinSize() const { return m_min_size; }
  void SetMinSize(int Value) { m_min_size = Value < 1 ? 1 : Value; }
  const TNotifyEvent& OnMoved() const { return m_on_moved; }
  void SetOnMoved(const TNotifyEvent& Value) { m_on_moved = Value; }
  bool Vertical() const { return Height() > Width(); }
  /// Moves the splitter by Delta pixels (right or down), as a drag would; returns how far it moved.
  int MoveBy(int Delta);

 protected:
  void Paint() override;
  void WMLButtonDown(TMessage& Message);
  void WMLButtonUp(TMessage& Message);
  void WMMouseMove(TMessage& Message);
  friend struct SplitterAccess;

 private:
  TControl* neighbour(bool before) const;
  bool m_beveled = false;
  int m_min_size = 30;
  int m_drag_from = -1;  // the mouse's place along the bar's axis where the drag began, -1: no drag
  TNotifyEvent m_on_moved;
};
