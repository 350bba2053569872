// The timer component: OnTimer every Interval milliseconds while Enabled.
#pragma once

#include "platform/user/winuser.h"
#include "platform/vcl/classes.h"

/// A timer. It runs while Enabled, Interval is above 0 and OnTimer is assigned, through a hidden window
/// of its own that receives the platform's WM_TIMER; the ticks come from the message loop, so OnTimer
/// runs between other messages, never inside another handler.
class TTimer : public TComponent {
  VCL_DECLARE_CLASS(TTimer)
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool Value);
  /// Milliseconds between ticks.
  int Interval() const { return m_interval; }
  void SetInterval(int Value);
  const TNotifyEvent& OnTimer() const { return m_on_timer; }
  void SetOnTimer(const TNotifyEvent& Value);
  /// Whether the platform's timer runs now.
  bool Running() const { return m_running; }

 private:
  static LRESULT window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  void update();
  bool m_enabled = true;
  int m_interval = 1000;
  bool m_running = false;
  HWND m_window = nullptr;
  TNotifyEvent m_on_timer;
};
