// The row gather against a plain per-pixel copy: every pixel size and output, widths around the group
// sizes, shrinking and enlarging, ascending and mirrored columns that end at the very last byte of the
// source row, with and without a next row to load, each at every vector level the processor has.
#include "platform/gdi/dib/row_gather.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/kernel/kernel_testing.h"
#include "platform/kernel/simd_level.h"

namespace {

using gdi::GatherLoop;
using gdi::GatherOutput;
using kernel::SimdLevel;

struct Kind {
  int pixel_bytes;
  GatherOutput output;
};

constexpr Kind kKinds[] = {
    {1, GatherOutput::Copy},  {2, GatherOutput::Copy},  {3, GatherOutput::Copy},  {4, GatherOutput::Copy},
    {3, GatherOutput::Bgr24}, {4, GatherOutput::Bgr24}, {3, GatherOutput::Bgr32}, {4, GatherOutput::Bgr32},
};

// Destination pixels per source pixel, as a fraction.
struct Scale {
  int num;
  int den;
};

constexpr Scale kScales[] = {{1, 4}, {1, 2}, {79, 100}, {1, 1}, {158, 100}, {3, 1}};

constexpr int kWidths[] = {0, 1, 2, 3, 4, 5, 7, 8, 15, 16, 17, 31, 33, 1920};

int out_bytes_of(const Kind& k) {
  return k.output == GatherOutput::Copy ? k.pixel_bytes : k.output == GatherOutput::Bgr24 ? 3 : 4;
}

/// What each output pixel should hold, one source pixel at a time.
std::vector<BYTE> reference(const std::vector<BYTE>& row, const std::vector<std::int64_t>& columns,
                            const Kind& k) {
  const int q = out_bytes_of(k);
  std::vector<BYTE> out;
  for (std::int64_t c : columns) {
    const BYTE* p = row.data() + c * k.pixel_bytes;
    for (int b = 0; b < q; ++b) {
      if (k.output == GatherOutput::Bgr32 && b == 3) {
        out.push_back(0);
      } else {
        out.push_back(p[b]);
      }
    }
  }
  return out;
}

const char* level_name(SimdLevel level) {
  switch (level) {
    case SimdLevel::Portable:
      return "portable";
    case SimdLevel::Ssse3:
      return "ssse3";
    case SimdLevel::Avx2:
      return "avx2";
  }
  return "?";
}

// The source row is allocated to exactly its bytes and the output to exactly the gathered pixels, so a
// window or a store that runs one byte past either shows under the address sanitizer. The columns end
// at the row's last pixel (or a few before it), where the vector loops must hand over to the per-pixel
// one.
TEST(RowGather, EqualsThePerPixelCopyAtEveryLevelSizeAndScale) {
  std::mt19937 rng(20261218);
  for (SimdLevel level : {SimdLevel::Portable, SimdLevel::Ssse3, SimdLevel::Avx2}) {
    kernel::testing::ScopedSimdCap cap(level);
    for (const Kind& kind : kKinds) {
      for (const Scale& scale : kScales) {
        for (int width : kWidths) {
          for (bool mirrored : {false, true}) {
            for (int spare : {0, 1, 6}) {
              // Column j takes source pixel j * den / num, as a nearest stretch does.
              const std::int64_t span = width == 0 ? 0 : std::int64_t{width - 1} * scale.den / scale.num + 1;
              const std::int64_t origin = width % 3;
              std::vector<std::int64_t> columns(static_cast<std::size_t>(width));
              for (int j = 0; j < width; ++j) {
                const std::int64_t s = std::int64_t{j} * scale.den / scale.num;
                columns[static_cast<std::size_t>(j)] = origin + (mirrored ? span - 1 - s : s);
              }
              const std::int64_t row_bytes = (origin + span + spare) * kind.pixel_bytes;
              std::vector<BYTE> row(static_cast<std::size_t>(row_bytes));
              for (auto& b : row) b = static_cast<BYTE>(rng());

              const gdi::RowGather plan(columns, kind.pixel_bytes, row_bytes, kind.output);
              ASSERT_EQ(plan.width(), columns.size());
              ASSERT_EQ(plan.out_bytes(), out_bytes_of(kind));
              // The row the caller gathers next is only asked for, never copied from.
              std::vector<BYTE> next_row(row.size());
              for (auto& b : next_row) b = static_cast<BYTE>(rng());
              const BYTE* const nexts[] = {nullptr, next_row.data()};
              for (const BYTE* next : nexts) {
                std::vector<BYTE> out(columns.size() * static_cast<std::size_t>(plan.out_bytes()));
                plan.gather(row.data(), out.data(), next);
                ASSERT_EQ(out, reference(row, columns, kind))
                    << level_name(level) << ", " << kind.pixel_bytes << "-byte pixels, output "
                    << static_cast<int>(kind.output) << ", scale " << scale.num << "/" << scale.den
                    << ", width " << width << (mirrored ? ", mirrored" : "") << ", spare " << spare
                    << (next != nullptr ? ", with the next row" : "");
              }
            }
          }
        }
      }
    }
  }
}

// A wide row at the scales the image path runs takes the vector loop of the level it may use, so the
// comparison above checks the shuffles and not only the per-pixel loop they fall back to. Consecutive
// columns copied as they are take one block copy.
TEST(RowGather, WideRowsTakeTheLoopOfTheirLevel) {
  for (SimdLevel level : {SimdLevel::Portable, SimdLevel::Ssse3, SimdLevel::Avx2}) {
    kernel::testing::ScopedSimdCap cap(level);
    const SimdLevel have = kernel::simd_level();
#if defined(__x86_64__)
    const GatherLoop vector_loop = have == SimdLevel::Avx2    ? GatherLoop::Avx2
                                   : have == SimdLevel::Ssse3 ? GatherLoop::Ssse3
                                                              : GatherLoop::Portable;
#else
    const GatherLoop vector_loop = GatherLoop::Portable;
#endif
    for (const Kind& kind : kKinds) {
      for (const Scale& scale : kScales) {
        if (scale.num * 2 < scale.den) continue;  // strong shrinking may fall back
        for (bool mirrored : {false, true}) {
          const int width = 1920;
          const std::int64_t span = std::int64_t{width - 1} * scale.den / scale.num + 1;
          std::vector<std::int64_t> columns(width);
          for (int j = 0; j < width; ++j) {
            const std::int64_t s = std::int64_t{j} * scale.den / scale.num;
            columns[static_cast<std::size_t>(j)] = mirrored ? span - 1 - s : s;
          }
          const gdi::RowGather plan(columns, kind.pixel_bytes, span * kind.pixel_bytes, kind.output);
          const bool block = scale.num == scale.den && !mirrored && kind.output == GatherOutput::Copy;
          EXPECT_EQ(plan.loop(), block ? GatherLoop::Copy : vector_loop)
              << level_name(level) << ", " << kind.pixel_bytes << "-byte pixels, output "
              << static_cast<int>(kind.output) << ", scale " << scale.num << "/" << scale.den
              << (mirrored ? ", mirrored" : "");
        }
      }
    }
  }
}

}  // namespace
