// Streamed row copies against memcpy: every length around the streamed blocks, from every alignment of
// both ends, into exactly sized buffers so that a store past the end shows under the address sanitizer.
#include "platform/gdi/dib/stream_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

TEST(StreamCopy, EqualsMemcpyAtEveryLengthAndAlignment) {
  std::mt19937 rng(1218);
  for (std::size_t n : {0, 1, 15, 16, 17, 63, 64, 65, 79, 80, 127, 128, 129, 200, 5760, 14220}) {
    for (std::size_t src_shift = 0; src_shift < 4; ++src_shift) {
      for (std::size_t dst_shift = 0; dst_shift < 17; ++dst_shift) {
        // Heap blocks of exactly the bytes used, placed at the given offsets from an aligned start.
        auto src = std::make_unique<BYTE[]>(src_shift + n);
        auto dst = std::make_unique<BYTE[]>(dst_shift + n);
        for (std::size_t i = 0; i < src_shift + n; ++i) src[i] = static_cast<BYTE>(rng());
        std::memset(dst.get(), 0xEE, dst_shift + n);
        gdi::stream_copy(dst.get() + dst_shift, src.get() + src_shift, n);
        gdi::stream_fence();
        ASSERT_EQ(std::memcmp(dst.get() + dst_shift, src.get() + src_shift, n), 0)
            << n << " bytes, source at +" << src_shift << ", destination at +" << dst_shift;
        for (std::size_t i = 0; i < dst_shift; ++i) ASSERT_EQ(dst[i], 0xEE) << "byte before the copy";
      }
    }
  }
}
