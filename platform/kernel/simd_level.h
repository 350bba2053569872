// The vector instructions the pixel loops may use: read once from the processor, and capped by tests
// that check the portable loops on a machine that has more. A loop is chosen by this level when its
// format or plan is made, never per row.
#pragma once

namespace kernel {

enum class SimdLevel { Portable = 0, Ssse3 = 1, Avx2 = 2 };

/// What this processor runs, no more than the cap a test has set.
SimdLevel simd_level();

}  // namespace kernel
