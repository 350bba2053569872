// The boundary's bookkeeping of calls on a DC: recording for tests and injected failures.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>

#include "platform/gdi/dc.h"
#include "platform/kernel/winbase.h"

namespace gdi {

/// A handle or pointer as a recorded argument.
inline std::int64_t arg(const void* p) {
  return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(p));
}

/// Any result as a recorded integer.
template <class R>
std::int64_t as_recorded(R value) {
  if constexpr (std::is_pointer_v<R>) {
    return arg(value);
  } else {
    return static_cast<std::int64_t>(value);
  }
}

/// Whether a test armed this call of `op` on this DC to fail; consumes one count.
bool injected_failure(Dc& dc, std::string_view op);

void record_call(Dc& dc, std::string_view op, std::initializer_list<std::int64_t> args, std::int64_t result);

/// Marks the calls in progress. Calls that the GDI or USER make on a caller's behalf (FillRect filling
/// through FillRgn) run nested and are neither recorded nor failed: tests see the calls the caller made.
class CallScope {
 public:
  CallScope() { ++depth(); }
  ~CallScope() { --depth(); }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;
  bool outermost() const { return depth() == 1; }

 private:
  static int& depth();
};

/// Runs the body of a boundary function so that no C++ exception leaves it: a failed allocation becomes
/// the call's failure value with ERROR_NOT_ENOUGH_MEMORY, any other internal fault the failure value
/// with ERROR_INVALID_PARAMETER.
template <class R, class Body>
R guarded(R failure, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  } catch (...) {
    SetLastError(ERROR_INVALID_PARAMETER);
  }
  return failure;
}

/// Runs one API call on a DC: looks the DC up (failure value for a bad handle), honours an injected
/// failure, runs the body and records the call with its result. `source` is the second DC of a blit.
/// Guarded: no exception leaves it.
template <class R, class Body>
R traced(HDC hdc, std::string_view op, std::initializer_list<std::int64_t> args, R failure, Body&& body,
         HDC source = nullptr) noexcept {
  return guarded(failure, [&]() -> R {
    std::shared_ptr<Dc> dc = find_dc(hdc);
    if (!dc) return failure;
    std::shared_ptr<Dc> src = source ? find_dc(source) : nullptr;
    const CallScope scope;
    const bool outer = scope.outermost();
    R result = failure;
    const bool fail =
        outer && (injected_failure(*dc, op) || (src && src != dc && injected_failure(*src, op)));
    if (!fail) result = body(*dc);
    if (!outer) return result;
    record_call(*dc, op, args, as_recorded(result));
    if (src && src != dc) record_call(*src, op, args, as_recorded(result));
    return result;
  });
}

}  // namespace gdi
