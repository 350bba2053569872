// The one owning handle the platform's guards build on: a handle released by a given call when the
// guard ends, moved but never copied.
#pragma once

#include <utility>

namespace kernel {

/// Owns `Handle` (a pointer-like handle, nullptr for none) and releases it with `Free` once: at the end
/// of the scope, on reset(), or when another handle is moved in. A moved-from guard holds nothing.
template <typename Handle, auto Free>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) noexcept : m_handle(handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(std::exchange(other.m_handle, nullptr));
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { reset(); }

  Handle get() const noexcept { return m_handle; }
  explicit operator bool() const noexcept { return m_handle != nullptr; }

  /// Gives the handle up without releasing it: the caller owns it now.
  [[nodiscard]] Handle release() noexcept { return std::exchange(m_handle, nullptr); }

  /// Releases the handle held (if any) and holds `handle` instead.
  void reset(Handle handle = nullptr) noexcept {
    const Handle old = std::exchange(m_handle, handle);
    if (old != nullptr) Free(old);
  }

 private:
  Handle m_handle = nullptr;
};

}  // namespace kernel
