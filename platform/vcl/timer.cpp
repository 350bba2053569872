// TTimer.
#include "platform/vcl/timer.h"

#include "platform/vcl/controls.h"

namespace {

// Drives OnTimer from WM_TIMER messages sent to a window that each TTimer creates when it first
// has to run. The three setters store their value and call update(), which stops the timer and
// starts it again if the conditions hold. window_proc finds the object through the window's user
// data.
const TPropInfo kTimerProps[] = {
    BoolProp<&TTimer::Enabled, &TTimer::SetEnabled>("Enabled"),
    IntProp<&TTimer::Interval, &TTimer::SetInterval>("Interval"),
    MethodProp<&TTimer::OnTimer, &TTimer::SetOnTimer>("OnTimer"),
};

constexpr const char16_t* kWindowClass = u"TTimerWindow";
constexpr UINT_PTR kTimerId = 1;

}  // namespace

VCL_DEFINE_CLASS(TTimer, TComponent, .Construct = &ConstructComponent<TTimer>, VCL_TABLE(Props, kTimerProps))

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() {
  if (m_window == nullptr) return;
  if (m_running) KillTimer(m_window, kTimerId);
  DestroyWindow(m_window);
}

void TTimer::SetEnabled(bool Value) {
  m_enabled = Value;
  update();
}

void TTimer::SetInterval(int Value) {
  m_interval = Value;
  update();
}

void TTimer::SetOnTimer(const TNotifyEvent& Value) {
  m_on_timer = Value;
  update();
}

// Setting any of the three starts the platform's timer afresh, as the platform's component does.
void TTimer::update() {
  if (m_running && m_window != nullptr) KillTimer(m_window, kTimerId);
  // Cleared before the checks, so each early return below leaves the timer marked as stopped.
  m_running = false;
  if (!m_enabled || m_interval <= 0 || !m_on_timer) return;
  if (m_window == nullptr) {
    WNDCLASSW wc{};
    // The window class is shared by all timers, so only the first registers it.
    if (GetClassInfoW(nullptr, kWindowClass, &wc) == FALSE) {
      wc.lpfnWndProc = &TTimer::window_proc;
      wc.lpszClassName = kWindowClass;
      RegisterClassW(&wc);
    }
    m_window = CreateWindowExW(0, kWindowClass, u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (m_window == nullptr) return;
    // Set before SetTimer, so the first tick already finds its object.
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  m_running = SetTimer(m_window, kTimerId, static_cast<UINT>(m_interval), nullptr) != 0;
}

LRESULT TTimer::window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg != WM_TIMER) return DefWindowProcW(hwnd, msg, wparam, lparam);
  auto* timer = reinterpret_cast<TTimer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // A WM_TIMER already queued when KillTimer ran can still arrive; it is dropped here.
  if (timer == nullptr || !timer->m_running) return 0;
  try {
    timer->m_on_timer(timer);
  } catch (...) {
    // Exceptions must not unwind through the system's message dispatch.
    HandleWindowException();
  }
  return 0;
}
