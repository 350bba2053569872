// The test seams: live counts, call recording and failure injection.
#include "platform/gdi/gdi_testing.h"

#include "platform/gdi/call_trace.h"

namespace gdi {

namespace {

// Keeps the state tests use to watch and disturb GDI calls, and decides when an armed call must
// fail. Recording switches, recorded calls and arms live in a DC's trace, so the per-DC functions
// do nothing for a handle that find_dc cannot resolve, while the flush count is one number for the
// whole process. Arms and recording have to be set before the calls they are meant to affect.
std::size_t& flush_counter() {
  static std::size_t n = 0;
  return n;
}

}  // namespace

int& CallScope::depth() {
  static int n = 0;
  return n;
}

bool injected_failure(Dc& dc, std::string_view op) {
  auto it = dc.trace.arms.find(op);
  if (it == dc.trace.arms.end()) return false;
  CallTrace::Arm& arm = it->second;
  if (arm.always) return true;
  if (arm.countdown <= 0) return false;
  // With n = 3 the countdown goes to 2 and 1 on two calls that pass, reaches 0 on the third, and
  // that call fails and drops the arm.
  if (--arm.countdown > 0) return false;
  dc.trace.arms.erase(it);
  return true;
}

void record_call(Dc& dc, std::string_view op, std::initializer_list<std::int64_t> args, std::int64_t result) {
  if (!dc.trace.recording) return;
  dc.trace.calls.push_back(testing::Call{std::string(op), std::vector<std::int64_t>(args), result});
}

void count_flush() { ++flush_counter(); }

namespace testing {

std::size_t live_objects(DWORD obj_type) { return handles().live(obj_type); }

std::size_t live_objects_total() { return handles().live_total(); }

void record_calls(HDC hdc, bool on) {
  if (auto dc = find_dc(hdc)) dc->trace.recording = on;
}

std::vector<Call> recorded_calls(HDC hdc) {
  auto dc = find_dc(hdc);
  return dc ? dc->trace.calls : std::vector<Call>{};
}

void clear_recorded_calls(HDC hdc) {
  if (auto dc = find_dc(hdc)) dc->trace.calls.clear();
}

void fail_call(HDC hdc, const std::string& op, int n) {
  auto dc = find_dc(hdc);
  if (!dc) return;
  if (n <= 0) {
    dc->trace.arms.erase(op);
    return;
  }
  // Replaces an earlier arm for the same op, so a pending countdown restarts and a permanent
  // failure becomes a single one.
  dc->trace.arms[op] = CallTrace::Arm{n, false};
}

void fail_all_calls(HDC hdc, const std::string& op) {
  if (auto dc = find_dc(hdc)) dc->trace.arms[op] = CallTrace::Arm{0, true};
}

std::size_t gdi_flush_count() { return flush_counter(); }

}  // namespace testing

}  // namespace gdi
