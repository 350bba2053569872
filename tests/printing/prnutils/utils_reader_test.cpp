// The utilities' memory blocks and BMP reader: good files, the rejections, lying sizes, and files on disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/kernel/kernel_testing.h"
#include "platform/kernel/unicode.h"
#include "platform/kernel/winbase.h"
#include "printing/PrnUtils.h"
#include "tests/printing/dib_fixture.h"

using namespace prn_test;

namespace {

// Feeds the DIB reader BMP files built in memory and checks the blocks and dimensions it returns,
// or that a refused file leaves none. read_bytes puts a file into a memory stream, and read_stream
// runs the reader and records the block sizes, all in a ReadResult whose destructor frees both
// blocks. Width and height start at -1, so the zeros that expect_rejected wants must have been
// written by the reader. A ReadResult must not be copied, since both copies would free the same
// blocks.
struct ReadResult {
  BOOL ok = 0;
  void* header = nullptr;
  void* bits = nullptr;
  std::int32_t width = -1;
  std::int32_t height = -1;
  std::size_t header_size = 0;
  std::size_t bits_size = 0;

  // Rejected reads leave both pointers null, so this relies on PrnGlobalFree accepting null.
  ~ReadResult() {
    PrnGlobalFree(header);
    PrnGlobalFree(bits);
  }
};

void read_stream(TStream& stream, ReadResult& r) {
  r.ok = PrnReadDibFromStream(&stream, r.header, r.bits, r.width, r.height);
  r.header_size = GlobalSize(r.header);
  r.bits_size = GlobalSize(r.bits);
}

// The position is set back to the start of the file after writing, or the reader would begin at
// the end. With a prefix, the file starts behind junk bytes, so offsets taken from the stream's
// start instead of the file's would miss the bits.
void read_bytes(const std::vector<BYTE>& file, ReadResult& r, std::size_t prefix = 0) {
  TMemoryStream stream;
  std::vector<BYTE> junk(prefix, 0xAB);
  if (prefix != 0) stream.WriteBuffer(junk.data(), static_cast<std::int64_t>(junk.size()));
  stream.WriteBuffer(file.data(), static_cast<std::int64_t>(file.size()));
  stream.SetPosition(static_cast<std::int64_t>(prefix));
  read_stream(stream, r);
}

void expect_rejected(const ReadResult& r, const char* why) {
  EXPECT_EQ(r.ok, 0) << why;
  EXPECT_EQ(r.header, nullptr) << why;
  EXPECT_EQ(r.bits, nullptr) << why;
  EXPECT_EQ(r.width, 0) << why;
  EXPECT_EQ(r.height, 0) << why;
}

}  // namespace

TEST(UtilsBlocks, ZeroFilledAndNilSafe) {
  auto* p = static_cast<unsigned char*>(PrnGlobalAlloc(64));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(p[i], 0);
  EXPECT_EQ(PrnGlobalFree(p), nullptr);
  EXPECT_EQ(PrnGlobalFree(nullptr), nullptr);
  // Makes the next allocation fail, so it has to come after the successful one above.
  kernel::testing::ScopedAllocFailure fail(1);
  EXPECT_EQ(PrnGlobalAlloc(8), nullptr);
}

TEST(UtilsReader, ReadsHeaderBlockAndBitsAsStored) {
  PackedDib d = make_dib(8, 8, 1, grey_table(2));
  // A single marked byte shows that the bits were copied and not just allocated.
  d.bits[5] = 0x5A;
  ReadResult r;
  read_bytes(bmp_file(d.header, d.bits), r);
  ASSERT_NE(r.ok, 0);
  EXPECT_EQ(r.width, 8);
  EXPECT_EQ(r.height, 8);
  ASSERT_EQ(r.header_size, d.header.size());
  EXPECT_EQ(0, std::memcmp(r.header, d.header.data(), d.header.size()));
  ASSERT_EQ(r.bits_size, 32u);  // 8 x 8 at 1 bit: exactly the 32-byte minimum
  EXPECT_EQ(static_cast<BYTE*>(r.bits)[5], 0x5A);
}

TEST(UtilsReader, TopDownCoreAndRleImages) {
  ReadResult top;
  PackedDib d = make_dib(4, 3, 24, {}, true);
  read_bytes(bmp_file(d.header, d.bits), top);
  ASSERT_NE(top.ok, 0);
  // A top-down image reports its height as a positive number. Its rows take 12 bytes, so 3 x 12 =
  // 36 passes the 32-byte minimum.
  EXPECT_EQ(top.height, 3);

  ReadResult core;
  PackedDib c = make_dib(16, 4, 8, grey_table(256));
  read_bytes(bmp_file(core_header_of(c), c.bits), core);
  ASSERT_NE(core.ok, 0);
  // A core header has 12 bytes and three-byte colours, which gives 780 in all.
  EXPECT_EQ(core.header_size, 12u + 3 * 256);
  EXPECT_EQ(core.bits_size, 64u);

  // An RLE image reads biSizeImage bytes of stream, not the expanded size.
  ReadResult rle;
  PackedDib e = make_dib(64, 64, 8, grey_table(4), false, BI_RLE8);
  // The data ends with the pair 0, 1, the RLE end-of-bitmap code. Expanded, the image would take
  // 64 x 64 = 4096 bytes.
  std::vector<BYTE> stream(40, 0);
  stream[38] = 0;
  stream[39] = 1;
  e.info().biSizeImage = 40;
  read_bytes(bmp_file(e.header, stream), rle);
  ASSERT_NE(rle.ok, 0);
  EXPECT_EQ(rle.bits_size, 40u);
}

TEST(UtilsReader, UncompressedBitsAreAlwaysTheFullRows) {
  // biSizeImage understates the rows: the reader still takes height x stride, which is what the
  // engine reads.
  PackedDib d = make_dib(10, 10, 24, {});
  // Ten pixels at 24 bits are 30 bytes, padded to 32, so the ten rows need 320 bytes against the
  // 40 declared here.
  d.info().biSizeImage = 40;
  ReadResult r;
  read_bytes(bmp_file(d.header, d.bits), r);
  ASSERT_NE(r.ok, 0);
  EXPECT_EQ(r.bits_size, d.bits.size());
  // The same file cut short by one byte is rejected.
  std::vector<BYTE> file = bmp_file(d.header, d.bits);
  file.pop_back();
  ReadResult cut;
  read_bytes(file, cut);
  expect_rejected(cut, "short bits");
}

TEST(UtilsReader, StartsInTheMiddleOfAStream) {
  PackedDib d = make_dib(8, 4, 8, grey_table(3));
  d.bits[0] = 7;
  ReadResult r;
  read_bytes(bmp_file(d.header, d.bits), r, 100);
  ASSERT_NE(r.ok, 0);
  EXPECT_EQ(static_cast<BYTE*>(r.bits)[0], 7);
}

TEST(UtilsReader, Rejections) {
  const auto base = [] { return make_dib(8, 4, 8, grey_table(4)); };
  struct Case {
    const char* why;
    std::vector<BYTE> file;
  };
  std::vector<Case> cases;
  {
    PackedDib d = base();
    auto f = bmp_file(d.header, d.bits);
    f[0] = 'X';
    cases.push_back({"not BM", f});
  }
  {
    PackedDib d = base();
    // Offset 14 is right behind the file header and leaves no room for a header block; an offset
    // equal to the file size leaves no bits.
    cases.push_back({"bfOffBits 14", bmp_file(d.header, d.bits, 14)});
    auto f = bmp_file(d.header, d.bits);
    cases.push_back({"bfOffBits at the end", bmp_file(d.header, d.bits, static_cast<DWORD>(f.size()))});
  }
  {
    // Two pixels take 6 bytes, padded to 8, so the whole image has only 16.
    PackedDib d = make_dib(2, 2, 24);
    cases.push_back({"image below 32 bytes", bmp_file(d.header, d.bits)});
  }
  {
    PackedDib d = base();
    d.info().biWidth = -8;
    cases.push_back({"negative width", bmp_file(d.header, d.bits)});
  }
  for (DWORD size : {108u, 124u}) {
    PackedDib d = base();
    d.info().biSize = size;
    // The block grows with the declared size, plus 16 bytes for four colours, so a short block
    // cannot be the reason for the refusal.
    d.header.resize(size + 16);
    cases.push_back({"larger header versions", bmp_file(d.header, d.bits)});
  }
  {
    PackedDib d = base();
    d.info().biClrUsed = 200;  // declares 200 entries, holds 4
    cases.push_back({"table longer than the header block", bmp_file(d.header, d.bits)});
  }
  {
    PackedDib d = base();
    d.header.resize(20);
    cases.push_back({"header block shorter than the header", bmp_file(d.header, d.bits)});
  }
  {
    PackedDib d = base();
    d.info().biHeight = 0x7FFFFFFF;  // 2^31 rows of 8 bytes: must not allocate
    cases.push_back({"lying height", bmp_file(d.header, d.bits)});
  }
  {
    PackedDib d = base();
    // At 32 bits the stride is 4 x (2^31 - 1) bytes, about twice 2^32.
    d.info().biWidth = 0x7FFFFFFF;
    d.info().biBitCount = 32;
    cases.push_back({"stride beyond 32 bits", bmp_file(d.header, d.bits)});
  }
  {
    PackedDib d = base();
    // The stride is about 1.3e13 bytes and the height about 6.5e8 rows. Their product, about
    // 8.6e21, is far beyond 2^64 (1.8e19), so a plain 64-bit multiplication would wrap.
    d.info().biWidth = 0x5FB2BE01;  // stride x height past 64 bits
    d.info().biHeight = 0x26FFFFFF;
    d.info().biBitCount = 0xFFFF;
    cases.push_back({"stride times height beyond 64 bits", bmp_file(d.header, d.bits)});
  }
  cases.push_back({"empty stream", {}});
  cases.push_back({"only part of a file header", {'B', 'M', 0, 0}});

  for (const auto& c : cases) {
    // The count is taken as a difference because earlier cases have allocated too. One call is
    // allowed, enough for a header block but not for the bits as well.
    const auto allocs = kernel::testing::global_alloc_calls();
    ReadResult r;
    read_bytes(c.file, r);
    expect_rejected(r, c.why);
    // Nothing as large as the declared image was asked for.
    EXPECT_LE(kernel::testing::global_alloc_calls() - allocs, 1u) << c.why;
  }
  ReadResult none;
  none.ok = PrnReadDibFromStream(nullptr, none.header, none.bits, none.width, none.height);
  expect_rejected(none, "no stream");
}

TEST(UtilsReader, AllocationFailuresLeaveNothing) {
  PackedDib d = make_dib(8, 4, 8, grey_table(4));
  const auto file = bmp_file(d.header, d.bits);
  // The second round fails the second block, so the first must be freed and its pointer cleared
  // again. happened() guards against a round in which the reader never reached the failing
  // allocation.
  for (std::size_t n = 1; n <= 2; ++n) {
    kernel::testing::ScopedAllocFailure fail(n);
    ReadResult r;
    read_bytes(file, r);
    EXPECT_TRUE(fail.happened());
    expect_rejected(r, "allocation failure");
  }
}

TEST(UtilsReader, LoadsFromFileAndClearsOutputsWhenMissing) {
  PackedDib d = make_dib(8, 4, 8, grey_table(4));
  const auto file = bmp_file(d.header, d.bits);
  const std::string path = ::testing::TempDir() + "prn_reader_test.bmp";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);

  ReadResult r;
  r.ok = PrnLoadDibFromFile(kernel::to_utf16(path), r.header, r.bits, r.width, r.height);
  EXPECT_NE(r.ok, 0);
  EXPECT_EQ(r.width, 8);
  std::remove(path.c_str());

  // The outputs must be cleared even though there is no file to read from.
  ReadResult missing;
  missing.ok = PrnLoadDibFromFile(u"/nonexistent/dir/test.bmp", missing.header, missing.bits, missing.width,
                                  missing.height);
  expect_rejected(missing, "missing file");
}
