// MulDiv: scaling by a ratio of integers without overflowing on the way.
#include <cstdint>
#include <limits>

#include "platform/kernel/winbase.h"

int MulDiv(int nNumber, int nNumerator, int nDenominator) {
  if (nDenominator == 0) return -1;
  std::int64_t n = std::int64_t{nNumber} * nNumerator;
  std::int64_t d = nDenominator;
  if (d < 0) {
    n = -n;
    d = -d;
  }
  const std::int64_t q = (n >= 0 ? n + d / 2 : n - d / 2) / d;
  if (q < std::numeric_limits<int>::min() || q > std::numeric_limits<int>::max()) return -1;
  return static_cast<int>(q);
}
