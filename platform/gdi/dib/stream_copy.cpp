#include "platform/gdi/dib/stream_copy.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace gdi {

void stream_copy(BYTE* dst, const BYTE* src, std::size_t n) {
#if defined(__x86_64__)
  // Streaming stores want aligned 16-byte blocks; below a few blocks the alignment costs more than it
  // saves. SSE2 is part of every x86-64 processor, so no level is chosen here.
  constexpr std::size_t kBlock = 16;
  if (n >= 4 * kBlock) {
    const std::size_t head = (kBlock - reinterpret_cast<std::uintptr_t>(dst) % kBlock) % kBlock;
    std::memcpy(dst, src, head);
    dst += head;
    src += head;
    n -= head;
    for (; n >= 4 * kBlock; n -= 4 * kBlock, dst += 4 * kBlock, src += 4 * kBlock) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + kBlock));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * kBlock));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * kBlock));
      _mm_stream_si128(reinterpret_cast<__m128i*>(dst), a);
      _mm_stream_si128(reinterpret_cast<__m128i*>(dst + kBlock), b);
      _mm_stream_si128(reinterpret_cast<__m128i*>(dst + 2 * kBlock), c);
      _mm_stream_si128(reinterpret_cast<__m128i*>(dst + 3 * kBlock), d);
    }
  }
#endif
  std::memcpy(dst, src, n);
}

void stream_fence() {
#if defined(__x86_64__)
  _mm_sfence();
#endif
}

}  // namespace gdi
