// The scroll bar control: a stand-alone bar with arrows, track and thumb.
#pragma once

#include "platform/vcl/controls.h"
#include "platform/vcl/forms.h"

/// A scroll bar from Min to Max at Position. A click on an arrow moves by SmallChange, on the track
/// beside the thumb by LargeChange; the thumb can be dragged; the arrow keys, Page Up/Down, Home and
/// End move it while it has the focus. OnChange runs after every change of Position.
class TScrollBar : public TWinControl {
  VCL_DECLARE_CLASS(TScrollBar)
 public:
  explicit TScrollBar(TComponent* AOwner);
  TScrollBarKind Kind() const { return m_kind; }
  /// Turning the bar swaps its width and height, as the platform's bar does.
  void SetKind(TScrollBarKind Value);
  int Min() const { return m_min; }
  void SetMin(int Value);
  int Max() const { return m_max; }
  void SetMax(int Value);
  int Position() const { return m_position; }
  /// Kept within Min and Max - max(PageSize - 1, 0).
  void SetPosition(int Value);
  int SmallChange() const { return m_small_change; }
  void SetSmallChange(int Value) { m_small_change = Value; }
  int LargeChange() const { return m_large_change; }
  void SetLargeChange(int Value) { m_large_change = Value; }
  int PageSize() const { return m_page_size; }
  void SetPageSize(int Value);
  const TNotifyEvent& OnChange() const { return m_on_change; }
  void SetOnChange(const TNotifyEvent& Value) { m_on_change = Value; }

 protected:
  void PaintWindow(HDC DC) override;
  void WMLButtonDown(TMessage& Message);
  void WMLButtonUp(TMessage& Message);
  void WMMouseMove(TMessage& Message);
  void WMKeyDown(TMessage& Message);
  friend struct ScrollBarAccess;

 private:
  struct Geometry {
    int length, button, thumb_at, thumb;  // along the bar
  };
  Geometry geometry() const;
  int m_min = 0;
  int m_max = 100;
  int m_position = 0;
  int m_small_change = 1;
  int m_large_change = 1;
  int m_page_size = 0;
  TScrollBarKind m_kind = sbHorizontal;
  int m_drag_offset = -1;  // where on the thumb it was taken, -1 while not dragged
  TNotifyEvent m_on_change;
};
