// Fuzzes TBitmap::LoadFromStream: any bytes either load a bitmap of a sane size or raise one of the
// library's exceptions, leaving the bitmap empty; no GDI object outlives the bitmap.
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "platform/gdi/gdi_testing.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/sysutils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t live_before = gdi::testing::live_objects_total();
  {
    TMemoryStream stream;
    stream.Write(data, static_cast<std::int64_t>(size));
    stream.SetPosition(0);
    TBitmap bitmap;
    try {
      bitmap.LoadFromStream(stream);
      FUZZ_CHECK(!bitmap.Empty());
      FUZZ_CHECK(bitmap.Width() > 0 && bitmap.Height() > 0);
      FUZZ_CHECK(static_cast<std::int64_t>(bitmap.Width()) * bitmap.Height() <= (std::int64_t{1} << 26));
      FUZZ_CHECK(bitmap.Pixels() != nullptr);
    } catch (const Exception&) {
      FUZZ_CHECK(bitmap.Empty());
    }
  }
  FUZZ_CHECK(gdi::testing::live_objects_total() == live_before);
  return 0;
}
