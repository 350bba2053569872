// The track bar: a slider with a thumb on a sunken channel and tick marks.
#pragma once

#include "platform/vcl/controls.h"

enum TTrackBarOrientation { trHorizontal, trVertical };
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };
enum TTickStyle { tsNone, tsAuto, tsManual };

/// A track bar from Min to Max at Position. The thumb moves with the mouse (a click beside it moves it
/// by PageSize towards the click; dragging it follows the mouse) and with the keys (arrows by LineSize,
/// Page Up/Down by PageSize, Home and End). Ticks every Frequency values (tsAuto), or only at the ends
/// (tsManual), on the side TickMarks names. Answers TBM_GETPOS, TBM_SETPOS and the range messages.
class TTrackBar : public TWinControl {
  VCL_DECLARE_CLASS(TTrackBar)
 public:
  explicit TTrackBar(TComponent* AOwner);
  TTrackBarOrientation Orientation() const { return m_orientation; }
  void SetOrientation(TTrackBarOrientation Value);
  int Min() const { return m_min; }
  void SetMin(int Value);
  int Max() const { return m_max; }
  void SetMax(int Value);
  int Position() const { return m_position; }
  void SetPosition(int Value);
  int Frequency() const { return m_frequency; }
  void SetFrequency(int Value);
  int LineSize() const { return m_line_size; }
  void SetLineSize(int Value) { m_line_size = Value; }
  int PageSize() const { return m_page_size; }
  void SetPageSize(int Value) { m_page_size = Value; }
  TTickMark TickMarks() const { return m_tick_marks; }
  void SetTickMarks(TTickMark Value);
  TTickStyle TickStyle() const { return m_tick_style; }
  void SetTickStyle(TTickStyle Value);
  const TNotifyEvent& OnChange() const { return m_on_change; }
  void SetOnChange(const TNotifyEvent& Value) { m_on_change = Value; }

 protected:
  void PaintWindow(HDC DC) override;
  void WMLButtonDown(TMessage& Message);
  void WMLButtonUp(TMessage& Message);
  void WMMouseMove(TMessage& Message);
  void WMKeyDown(TMessage& Message);
  void TBMessage(TMessage& Message);
  friend struct TrackBarAccess;

 private:
  /// Where along the bar a value lies (the thumb's centre), in pixels from the bar's start.
  int offset_of(int value) const;
  int value_at(int offset) const;
  int length() const;
  TTrackBarOrientation m_orientation = trHorizontal;
  int m_min = 0;
  int m_max = 10;
  int m_position = 0;
  int m_frequency = 1;
  int m_line_size = 1;
  int m_page_size = 2;
  TTickMark m_tick_marks = tmBottomRight;
  TTickStyle m_tick_style = tsAuto;
  bool m_dragging = false;
  TNotifyEvent m_on_change;
};
