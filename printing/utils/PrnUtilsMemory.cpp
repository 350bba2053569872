// The utilities' memory blocks: thin, fault-proof wrappers of GlobalAlloc and GlobalFree.
#include "platform/kernel/winbase.h"
#include "printing/PrnUtils.h"

void* PrnGlobalAlloc(std::size_t Size) {
  try {
    return GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, Size);
  } catch (...) {
    return nullptr;
  }
}

void* PrnGlobalFree(void* Block) {
  if (Block == nullptr) return nullptr;
  try {
    return GlobalFree(Block);
  } catch (...) {
    return nullptr;
  }
}
