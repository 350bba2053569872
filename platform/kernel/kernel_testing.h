// Test seams of the kernel stand-in: live block counts, injected allocation failures, recorded sleeps
// and a chosen platform id. All are off by default.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/kernel/simd_level.h"
#include "platform/kernel/wintypes.h"

namespace kernel::testing {

/// Number of blocks from GlobalAlloc that have not been freed.
std::size_t live_global_blocks();

/// Number of GlobalAlloc calls since the program started (failed ones included).
std::size_t global_alloc_calls();

/// Makes the n-th GlobalAlloc call from now fail (n = 1: the next one); 0 turns the failure off.
/// Only that one call fails; later calls succeed again.
void fail_nth_global_alloc(std::size_t n);

/// Whether the failure armed by fail_nth_global_alloc has happened.
bool injected_failure_happened();

/// While recording, Sleep stores its argument instead of sleeping.
void record_sleeps(bool on);
const std::vector<DWORD>& recorded_sleeps();
void clear_recorded_sleeps();

/// The platform id GetVersionExW reports (VER_PLATFORM_WIN32_NT by default).
void set_platform_id(DWORD id);

/// Caps the level simd_level() reports, so that loops chosen afterwards are the portable ones (or
/// SSSE3 ones) on a machine with more. Returns the cap before.
SimdLevel cap_simd_level(SimdLevel cap);

/// Caps simd_level() for one scope.
class ScopedSimdCap {
 public:
  explicit ScopedSimdCap(SimdLevel cap) : m_before(cap_simd_level(cap)) {}
  ~ScopedSimdCap() { cap_simd_level(m_before); }
  ScopedSimdCap(const ScopedSimdCap&) = delete;
  ScopedSimdCap& operator=(const ScopedSimdCap&) = delete;

 private:
  SimdLevel m_before;
};

/// Arms fail_nth_global_alloc for one scope.
class ScopedAllocFailure {
 public:
  explicit ScopedAllocFailure(std::size_t n) { fail_nth_global_alloc(n); }
  ~ScopedAllocFailure() { fail_nth_global_alloc(0); }
  ScopedAllocFailure(const ScopedAllocFailure&) = delete;
  ScopedAllocFailure& operator=(const ScopedAllocFailure&) = delete;
  bool happened() const { return injected_failure_happened(); }
};

/// Records sleeps for one scope, starting from an empty record.
class ScopedSleepRecorder {
 public:
  ScopedSleepRecorder() {
    clear_recorded_sleeps();
    record_sleeps(true);
  }
  ~ScopedSleepRecorder() {
    record_sleeps(false);
    clear_recorded_sleeps();
  }
  ScopedSleepRecorder(const ScopedSleepRecorder&) = delete;
  ScopedSleepRecorder& operator=(const ScopedSleepRecorder&) = delete;
  const std::vector<DWORD>& calls() const { return recorded_sleeps(); }
};

/// Reports another platform id for one scope.
class ScopedPlatformId {
 public:
  explicit ScopedPlatformId(DWORD id) { set_platform_id(id); }
  ~ScopedPlatformId();
  ScopedPlatformId(const ScopedPlatformId&) = delete;
  ScopedPlatformId& operator=(const ScopedPlatformId&) = delete;
};

}  // namespace kernel::testing
