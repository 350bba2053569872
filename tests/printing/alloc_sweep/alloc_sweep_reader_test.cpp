// Fails each allocation of a BMP read in turn, for every format: the read gives false with every output
// cleared and nothing left allocated, and succeeds once no allocation fails.
#include <gtest/gtest.h>

#include "platform/kernel/kernel_testing.h"
#include "platform/vcl/streams.h"
#include "printing/PrnUtils.h"
#include "tests/printing/alloc_sweep/sweep_formats.h"

namespace {

TEST(AllocSweep, ReaderFailsCleanlyAtEveryAllocation) {
  for (const auto& image : sweep::sweep_images()) {
    SCOPED_TRACE(image.name);
    const auto bytes = bmpgen::encode_bmp(bmpgen::make_pattern("sample", 37, 11), image.options);
    bool succeeded = false;
    for (std::size_t n = 1; n < 100 && !succeeded; ++n) {
      SCOPED_TRACE("failing allocation " + std::to_string(n));
      TMemoryStream stream;
      stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
      stream.SetPosition(0);
      const std::size_t live = kernel::testing::live_global_blocks();

      void* header = nullptr;
      void* bits = nullptr;
      std::int32_t width = -1;
      std::int32_t height = -1;
      BOOL ok = 0;
      bool failed_one = false;
      {
        kernel::testing::ScopedAllocFailure failure(n);
        ok = PrnReadDibFromStream(&stream, header, bits, width, height);
        failed_one = failure.happened();
      }
      if (!failed_one) {
        // Fewer than n allocations: this is the read that nothing disturbed.
        EXPECT_NE(ok, 0);
        EXPECT_EQ(width, 37);
        EXPECT_EQ(height, 11);
        PrnGlobalFree(bits);
        PrnGlobalFree(header);
        succeeded = true;
        EXPECT_GT(n, 1u) << "the read allocated nothing";
        continue;
      }
      EXPECT_EQ(ok, 0);
      EXPECT_EQ(header, nullptr);
      EXPECT_EQ(bits, nullptr);
      EXPECT_EQ(width, 0);
      EXPECT_EQ(height, 0);
      EXPECT_EQ(kernel::testing::live_global_blocks(), live);
    }
    EXPECT_TRUE(succeeded);
  }
}

}  // namespace
