// Timers: SetTimer and KillTimer, and the WM_TIMER messages the message queue makes of them when
// nothing else waits, as the platform's low-priority timer messages are.
#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/user/window_api.h"

namespace user {

namespace {

using Clock = std::chrono::steady_clock;

// Keeps timers in one list and turns them into WM_TIMER messages on request; nothing fires by
// itself. SetTimer adds or restarts an entry, take_due_timer hands out one that is due, and
// next_timer_due_ms tells how long until the earliest. A timer is identified by its window and id
// together.
struct Timer {
  HWND hwnd;
  UINT_PTR id;
  std::chrono::milliseconds elapse;
  Clock::time_point due;
  TIMERPROC proc;
};

std::vector<Timer>& timers() {
  static std::vector<Timer> list;
  return list;
}

// Added to the real clock by now(), so advance_clock can make timers due without waiting; due
// times must be set and compared through now().
std::chrono::milliseconds& clock_offset() {
  static std::chrono::milliseconds offset{0};
  return offset;
}

Clock::time_point now() { return Clock::now() + clock_offset(); }

}  // namespace

bool take_due_timer(MSG* msg, HWND filter, UINT min, UINT max, bool remove) {
  // Both bounds zero means no message filter.
  if (min != 0 || max != 0) {
    if (WM_TIMER < min || WM_TIMER > max) return false;
  }
  auto& list = timers();
  // Timers of destroyed windows are dropped before the search, so none of them can fire.
  std::erase_if(list, [](const Timer& t) { return t.hwnd != nullptr && IsWindow(t.hwnd) == FALSE; });
  const Clock::time_point at = now();
  // The first match in list order is taken. Without `remove` its due time stands, so it can be
  // found again.
  for (Timer& t : list) {
    if (t.due > at) continue;
    if (filter != nullptr && t.hwnd != filter && IsChild(filter, t.hwnd) == FALSE) continue;
    *msg = MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), 0, POINT{0, 0}};
    // A timer that fell behind fires once, not once for every period it missed.
    if (remove) t.due = at + t.elapse;
    return true;
  }
  return false;
}

int next_timer_due_ms() {
  const auto& list = timers();
  // -1 means no timer at all, while 0 means one is due now.
  if (list.empty()) return -1;
  const Clock::time_point at = now();
  auto next = list.front().due;
  for (const Timer& t : list) next = std::min(next, t.due);
  if (next <= at) return 0;
  // The cast cuts off fractions, so 1 is added to avoid waking early: 4.3 ms left gives 5.
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(next - at).count()) + 1;
}

namespace testing {

void advance_clock(unsigned milliseconds) { clock_offset() += std::chrono::milliseconds(milliseconds); }

std::size_t live_timers() {
  return static_cast<std::size_t>(std::count_if(timers().begin(), timers().end(), [](const Timer& t) {
    return t.hwnd == nullptr || IsWindow(t.hwnd) != FALSE;
  }));
}

}  // namespace testing

}  // namespace user

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  if (hWnd != nullptr && IsWindow(hWnd) == FALSE) return 0;
  // The platform keeps the period between 10 ms and about 24.8 days.
  const auto elapse = std::chrono::milliseconds(std::clamp<UINT>(uElapse, 10, 0x7FFFFFFF));
  auto& list = user::timers();
  // Without a window the caller's id is ignored and the lowest free one is used: with 1 and 3
  // taken, 2.
  if (hWnd == nullptr) {
    UINT_PTR id = 1;
    while (std::any_of(list.begin(), list.end(),
                       [&](const user::Timer& t) { return t.hwnd == nullptr && t.id == id; }))
      ++id;
    nIDEvent = id;
  }
  const auto due = user::now() + elapse;
  // Setting an existing timer again restarts its period in place instead of adding a second entry.
  for (user::Timer& t : list) {
    if (t.hwnd == hWnd && t.id == nIDEvent) {
      t.elapse = elapse;
      t.due = due;
      t.proc = lpTimerFunc;
      return hWnd != nullptr ? 1 : nIDEvent;
    }
  }
  list.push_back(user::Timer{hWnd, nIDEvent, elapse, due, lpTimerFunc});
  return hWnd != nullptr ? 1 : nIDEvent;
}

// A timer without a window needs the id that SetTimer returned.
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  const auto removed =
      std::erase_if(user::timers(), [&](const user::Timer& t) { return t.hwnd == hWnd && t.id == uIDEvent; });
  return removed != 0 ? TRUE : FALSE;
}
