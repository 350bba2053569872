// The animation control: frames cut from a bitmap strip, shown one after another on a timer.
#pragma once

#include <memory>

#include "platform/vcl/bitmap.h"
#include "platform/vcl/controls.h"

class TTimer;

/// An animation. Its frames lie side by side in Frames (a BMP strip a form description names), each
/// FrameWidth wide (0: square, as wide as the strip is high). While Active it shows StartFrame to
/// StopFrame (0-based; StopFrame 0 means the last frame) one after another, Interval milliseconds
/// apart, Repetitions times (0: for ever), then stops on the last frame shown. Center centres the frame
/// in the control, else it sits at the top-left corner; the rest is the control's colour, or what lies
/// behind with Transparent. The timer ticks come from the message loop.
class TAnimate : public TWinControl {
  VCL_DECLARE_CLASS(TAnimate)
 public:
  explicit TAnimate(TComponent* AOwner);
  ~TAnimate() override;

  TPicture* Frames() const { return m_frames.get(); }
  int FrameWidth() const;
  int FrameHeight() const { return m_frames->Height(); }
  void SetFrameWidth(int Value);
  int FrameCount() const;
  /// The frame shown now.
  int Frame() const { return m_frame; }
  bool Active() const { return m_active; }
  void SetActive(bool Value);
  int StartFrame() const { return m_start; }
  void SetStartFrame(int Value);
  int StopFrame() const { return m_stop; }
  void SetStopFrame(int Value);
  int Repetitions() const { return m_repetitions; }
  void SetRepetitions(int Value) { m_repetitions = std::max(Value, 0); }
  int Interval() const { return m_interval; }
  void SetInterval(int Value);
  bool Center() const { return m_center; }
  void SetCenter(bool Value);
  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool Value);

  /// Plays frames From to To (0-based) Count times (0: for ever).
  void Play(int FromFrame, int ToFrame, int Count);
  void Stop();
  /// Shows one frame without playing.
  void Seek(int Frame);

  const TNotifyEvent& OnStart() const { return m_on_start; }
  void SetOnStart(const TNotifyEvent& Value) { m_on_start = Value; }
  const TNotifyEvent& OnStop() const { return m_on_stop; }
  void SetOnStop(const TNotifyEvent& Value) { m_on_stop = Value; }

 protected:
  void PaintWindow(HDC DC) override;
  void WMEraseBkgnd(TMessage& Message);
  friend struct AnimateAccess;

 private:
  void tick(TObject*);
  void frames_changed(TObject*);
  int last_frame() const;
  std::unique_ptr<TPicture> m_frames;
  TTimer* m_timer;  // owned as a component
  int m_frame_width = 0;
  int m_frame = 0;
  bool m_active = false;
  int m_start = 0;
  int m_stop = 0;
  int m_repetitions = 0;
  int m_played = 0;  // rounds completed while playing
  int m_interval = 100;
  bool m_center = true;
  bool m_transparent = true;
  TNotifyEvent m_on_start;
  TNotifyEvent m_on_stop;
};
