// TAnimate: frames cut from a strip, advanced by a timer, painted through the DC handed in.
#include "platform/vcl/comctrls_animate.h"

#include <algorithm>

#include "platform/vcl/control_paint.h"
#include "platform/vcl/timer.h"

// Shows one slice of a bitmap strip at a time and moves on with the timer. Play sets the range,
// the round count and the current frame, then enables the timer; tick moves m_frame and
// invalidates, and PaintWindow copies the slice that m_frame picks. m_active gates the ticks, and
// Stop clears it. A new picture or frame width goes through frames_changed, which keeps m_frame
// inside the strip.
struct AnimateAccess : TAnimate {
  using TAnimate::WMEraseBkgnd;
};

namespace {

const TPropInfo kAnimateProps[] = {
    ClassProp<&TAnimate::Frames>("Frames"),
    IntProp<&TAnimate::FrameWidth, &TAnimate::SetFrameWidth>("FrameWidth"),
    BoolProp<&TAnimate::Active, &TAnimate::SetActive>("Active"),
    IntProp<&TAnimate::StartFrame, &TAnimate::SetStartFrame>("StartFrame"),
    IntProp<&TAnimate::StopFrame, &TAnimate::SetStopFrame>("StopFrame"),
    IntProp<&TAnimate::Repetitions, &TAnimate::SetRepetitions>("Repetitions"),
    IntProp<&TAnimate::Interval, &TAnimate::SetInterval>("Interval"),
    BoolProp<&TAnimate::Center, &TAnimate::SetCenter>("Center"),
    BoolProp<&TAnimate::Transparent, &TAnimate::SetTransparent>("Transparent"),
    MethodProp<&TAnimate::OnStart, &TAnimate::SetOnStart>("OnStart"),
    MethodProp<&TAnimate::OnStop, &TAnimate::SetOnStop>("OnStop"),
};
const TMessageEntry kAnimateMessages[] = {MessageHandler<&AnimateAccess::WMEraseBkgnd>(WM_ERASEBKGND)};

}  // namespace

VCL_DEFINE_CLASS(TAnimate, TWinControl, .Construct = &ConstructComponent<TAnimate>,
                 VCL_TABLE(Props, kAnimateProps), VCL_TABLE(Messages, kAnimateMessages))

TAnimate::TAnimate(TComponent* AOwner)
    : TWinControl(AOwner), m_frames(std::make_unique<TPicture>()), m_timer(New<TTimer>(this)) {
  SetBounds(0, 0, 100, 80);
  m_timer->SetEnabled(false);
  m_timer->SetInterval(m_interval);
  m_timer->SetOnTimer(MakeEvent<&TAnimate::tick>(this));
  m_frames->SetOnChange(MakeEvent<&TAnimate::frames_changed>(this));
}

// Unhooked first, so that no change reported during teardown calls frames_changed on a
// half-destroyed control.
TAnimate::~TAnimate() { m_frames->SetOnChange(TNotifyEvent()); }

int TAnimate::FrameWidth() const { return m_frame_width > 0 ? m_frame_width : m_frames->Height(); }

void TAnimate::SetFrameWidth(int Value) {
  m_frame_width = std::max(Value, 0);
  frames_changed(nullptr);
}

// The division drops an incomplete frame at the strip's right end: 100 pixels with frames 32 wide
// give 3. Zero means there is nothing to play or draw.
int TAnimate::FrameCount() const {
  const int width = FrameWidth();
  return width > 0 ? m_frames->Width() / width : 0;
}

int TAnimate::last_frame() const {
  const int count = FrameCount();
  if (count == 0) return 0;
  return m_stop > 0 ? std::min(m_stop, count - 1) : count - 1;
}

void TAnimate::frames_changed(TObject*) {
  // The inner max keeps the upper bound at 0 for an empty strip, since clamp needs a lower bound
  // no greater than the upper one.
  m_frame = std::clamp(m_frame, 0, std::max(FrameCount() - 1, 0));
  Invalidate();
}

void TAnimate::SetStartFrame(int Value) { m_start = std::max(Value, 0); }
void TAnimate::SetStopFrame(int Value) { m_stop = std::max(Value, 0); }

void TAnimate::SetInterval(int Value) {
  m_interval = std::max(Value, 1);
  m_timer->SetInterval(m_interval);
}

void TAnimate::SetCenter(bool Value) {
  m_center = Value;
  Invalidate();
}

void TAnimate::SetTransparent(bool Value) {
  m_transparent = Value;
  Invalidate();
}

void TAnimate::SetActive(bool Value) {
  if (Value) {
    Play(m_start, last_frame(), m_repetitions);
  } else {
    Stop();
  }
}

void TAnimate::Play(int FromFrame, int ToFrame, int Count) {
  m_start = std::max(FromFrame, 0);
  m_stop = std::max(ToFrame, 0);
  m_repetitions = std::max(Count, 0);
  m_played = 0;
  m_frame = std::min(m_start, std::max(FrameCount() - 1, 0));
  // Taken before the flag is set, so that Play on a running animation starts its rounds again
  // without a second OnStart.
  const bool was_active = m_active;
  m_active = true;
  m_timer->SetEnabled(true);
  Invalidate();
  if (!was_active) m_on_start(this);
}

void TAnimate::Stop() {
  if (!m_active) return;
  // The flag is cleared before the event, so a handler that calls Stop returns at once and one
  // that calls Play starts a new run.
  m_active = false;
  m_timer->SetEnabled(false);
  m_on_stop(this);
}

void TAnimate::Seek(int Frame) {
  Stop();
  m_frame = std::clamp(Frame, 0, std::max(FrameCount() - 1, 0));
  Invalidate();
}

void TAnimate::tick(TObject*) {
  if (!m_active || FrameCount() == 0) return;
  if (m_frame < last_frame()) {
    ++m_frame;
    Invalidate();
    return;
  }
  // With start 2, stop 4 and two repetitions the frames run 2, 3, 4, 2, 3, 4; the next tick brings
  // m_played to 2 and stops on frame 4.
  ++m_played;
  if (m_repetitions > 0 && m_played >= m_repetitions) {
    Stop();
    return;
  }
  m_frame = std::min(m_start, last_frame());
  Invalidate();
}

// A transparent animation leaves its background to what lies behind it: the parent's colour.
void TAnimate::WMEraseBkgnd(TMessage& Message) {
  const TColor background = m_transparent && Parent() != nullptr ? Parent()->Color() : Color();
  vcl::fill(reinterpret_cast<HDC>(Message.WParam), RECT{0, 0, ClientWidth(), ClientHeight()}, background);
  Message.Result = 1;
}

void TAnimate::PaintWindow(HDC DC) {
  TMessage erase{WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0, 0};
  // The background goes first and before the early return, so a control without frames is still
  // filled.
  WMEraseBkgnd(erase);
  TBitmap* strip = m_frames->Graphic() != nullptr ? m_frames->Bitmap() : nullptr;
  if (strip == nullptr || strip->Handle() == nullptr || FrameCount() == 0) return;
  const int w = FrameWidth();
  const int h = FrameHeight();
  const int x = m_center ? (ClientWidth() - w) / 2 : 0;
  const int y = m_center ? (ClientHeight() - h) / 2 : 0;
  // The strip is drawn from its own canvas: a bitmap is selected into one DC at a time.
  BitBlt(DC, x, y, w, h, strip->Canvas()->Handle(), m_frame * w, 0, SRCCOPY);
}
