// Global memory blocks: fixed, optionally zero-filled, tracked so that leaks and double frees show.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/kernel/kernel_testing.h"
#include "platform/kernel/winbase.h"

namespace {

// The 32-bit platform never handed out a block of 2 GiB or more; refusing such requests also keeps a
// lying file header from reserving absurd amounts of memory.
constexpr SIZE_T kMaxBlock = (SIZE_T{1} << 31) - 1;

struct BlockTable {
  std::mutex mutex;
  std::unordered_map<void*, SIZE_T> live;
  std::size_t calls = 0;
  std::size_t fail_at = 0;  // absolute call number that fails, 0 for none
  bool failed = false;
};

BlockTable& table() {
  static BlockTable t;
  return t;
}

bool is_live(HGLOBAL hMem) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  return t.live.contains(hMem);
}

}  // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  ++t.calls;
  if (t.fail_at != 0 && t.calls == t.fail_at) {
    t.failed = true;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if ((uFlags & GMEM_MOVEABLE) != 0 || dwBytes > kMaxBlock) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // calloc(0) may return nullptr; a zero-byte request still gets a distinct live block.
  void* p = (uFlags & GMEM_ZEROINIT) != 0 ? std::calloc(dwBytes == 0 ? 1 : dwBytes, 1)
                                          : std::malloc(dwBytes == 0 ? 1 : dwBytes);
  if (p == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  t.live.emplace(p, dwBytes);
  return p;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
  if (hMem == nullptr) return nullptr;
  auto& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.live.find(hMem);
  if (it == t.live.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return hMem;
  }
  t.live.erase(it);
  std::free(hMem);
  return nullptr;
}

SIZE_T GlobalSize(HGLOBAL hMem) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.live.find(hMem);
  return it == t.live.end() ? 0 : it->second;
}

LPVOID GlobalLock(HGLOBAL hMem) {
  if (!is_live(hMem)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return hMem;
}

BOOL GlobalUnlock(HGLOBAL hMem) {
  if (!is_live(hMem)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

namespace kernel::testing {

std::size_t live_global_blocks() {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  return t.live.size();
}

std::size_t global_alloc_calls() {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  return t.calls;
}

void fail_nth_global_alloc(std::size_t n) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  t.fail_at = n == 0 ? 0 : t.calls + n;
  t.failed = false;
}

bool injected_failure_happened() {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  return t.failed;
}

}  // namespace kernel::testing
