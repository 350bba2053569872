// Scope guards over global memory: a block freed with GlobalFree, and a lock on one released with
// GlobalUnlock.
#pragma once

#include <utility>

#include "platform/kernel/unique_handle.h"
#include "platform/kernel/winbase.h"

namespace kernel {

/// A block of global memory, freed with GlobalFree when the guard ends.
class GlobalBlock : public UniqueHandle<HGLOBAL, GlobalFree> {
 public:
  GlobalBlock() = default;
  /// Allocates with GlobalAlloc; ok() tells whether a block was given.
  GlobalBlock(UINT flags, SIZE_T bytes) noexcept : UniqueHandle(GlobalAlloc(flags, bytes)) {}
  /// Takes over a block from GlobalAlloc (or nullptr).
  static GlobalBlock adopt(HGLOBAL handle) noexcept {
    GlobalBlock block;
    block.reset(handle);
    return block;
  }

  bool ok() const noexcept { return get() != nullptr; }
  SIZE_T size() const noexcept { return ok() ? GlobalSize(get()) : 0; }
};

/// A global block locked for one scope: GlobalLock now, GlobalUnlock when the guard ends. Declare it
/// after the GlobalBlock it locks, so the lock is dropped before the block is freed.
class GlobalLocked {
 public:
  GlobalLocked() = default;
  explicit GlobalLocked(HGLOBAL handle) noexcept
      : m_handle(handle), m_data(handle != nullptr ? GlobalLock(handle) : nullptr) {
    if (m_data == nullptr) m_handle = nullptr;
  }
  GlobalLocked(GlobalLocked&& other) noexcept
      : m_handle(std::exchange(other.m_handle, nullptr)), m_data(std::exchange(other.m_data, nullptr)) {}
  GlobalLocked& operator=(GlobalLocked&& other) noexcept {
    if (this != &other) {
      unlock();
      m_handle = std::exchange(other.m_handle, nullptr);
      m_data = std::exchange(other.m_data, nullptr);
    }
    return *this;
  }
  GlobalLocked(const GlobalLocked&) = delete;
  GlobalLocked& operator=(const GlobalLocked&) = delete;
  ~GlobalLocked() { unlock(); }

  bool ok() const noexcept { return m_data != nullptr; }
  /// The block's first byte, nullptr when the lock failed or has been released.
  void* data() const noexcept { return m_data; }
  template <typename T>
  T* as() const noexcept {
    return static_cast<T*>(m_data);
  }

  /// Unlocks now; afterwards the guard holds nothing.
  void unlock() noexcept {
    if (m_handle != nullptr) GlobalUnlock(m_handle);
    m_handle = nullptr;
    m_data = nullptr;
  }

 private:
  HGLOBAL m_handle = nullptr;
  void* m_data = nullptr;
};

}  // namespace kernel
