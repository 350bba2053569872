/*
 * Reports the lower of two levels: the processor's, detected once on the first call, and a
 * process-wide cap that may change between calls.
 */
#include "platform/kernel/simd_level.h"

#include <atomic>

#include "platform/kernel/kernel_testing.h"

namespace kernel {

namespace {

SimdLevel processor_level() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return SimdLevel::Avx2;
  if (__builtin_cpu_supports("ssse3")) return SimdLevel::Ssse3;
#endif
  return SimdLevel::Portable;
}

// Starts at the highest level, so it limits nothing until a lower one is set.
std::atomic<SimdLevel> g_cap{SimdLevel::Avx2};

}  // namespace

SimdLevel simd_level() {
  static const SimdLevel processor = processor_level();
  const SimdLevel cap = g_cap.load(std::memory_order_relaxed);
  return processor < cap ? processor : cap;
}

namespace testing {

SimdLevel cap_simd_level(SimdLevel cap) { return g_cap.exchange(cap, std::memory_order_relaxed); }

}  // namespace testing

}  // namespace kernel
