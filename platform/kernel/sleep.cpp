// Sleep, with a recording mode so that tests see the calls without waiting.
#include <chrono>
#include <thread>

#include "platform/kernel/kernel_testing.h"
#include "platform/kernel/winbase.h"

namespace {

struct SleepRecord {
  bool on = false;
  std::vector<DWORD> calls;
};

SleepRecord& record() {
  static SleepRecord r;
  return r;
}

}  // namespace

void Sleep(DWORD dwMilliseconds) {
  if (record().on) {
    record().calls.push_back(dwMilliseconds);
    return;
  }
  if (dwMilliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

namespace kernel::testing {

void record_sleeps(bool on) { record().on = on; }
const std::vector<DWORD>& recorded_sleeps() { return record().calls; }
void clear_recorded_sleeps() { record().calls.clear(); }

}  // namespace kernel::testing
