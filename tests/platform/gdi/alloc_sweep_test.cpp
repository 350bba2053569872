// Fails each C++ allocation of a drawing script in turn: no exception leaves a GDI or USER function, a
// call that fails says so with its failure value and ERROR_NOT_ENOUGH_MEMORY, and nothing is left behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "platform/gdi/gdi_testing.h"
#include "platform/kernel/winbase.h"
#include "platform/user/winuser.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace {

// The n-th allocation from now fails; 0 is off. One thread only, as the GDI is.
std::size_t g_countdown = 0;
bool g_failed = false;

void* allocate(std::size_t n) {
  if (g_countdown > 0 && --g_countdown == 0) {
    g_failed = true;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return allocate(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

/// Every result of the script that reports failure, by call.
struct Outcome {
  int failures = 0;
  bool memory_error = false;
  int first_failure_line = 0;
};

void note_at(Outcome& o, bool ok, int line) {
  if (ok) return;
  if (++o.failures == 1) o.first_failure_line = line;
  if (GetLastError() == ERROR_NOT_ENOUGH_MEMORY) o.memory_error = true;
}
#define note(o, ok) note_at(o, ok, __LINE__)

/// A drawing script over the functions that allocate: objects, DIB sections, blits with operations,
/// stretching, shapes, text, regions, bitmap bits and the USER drawing on top. Everything it makes it
/// deletes, whether or not the calls succeeded.
Outcome script() {
  Outcome o;
  SetLastError(0);
  HDC dc = CreateCompatibleDC(nullptr);
  note(o, dc != nullptr);
  auto header = gdi_test::make_header(24, 16, 8);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, header.info(), DIB_RGB_COLORS, &bits, nullptr, 0);
  note(o, dib != nullptr);
  HGDIOBJ old_bitmap = SelectObject(dc, dib);
  HBITMAP ddb = CreateCompatibleBitmap(dc, 8, 8);
  note(o, ddb != nullptr);
  HDC src = CreateCompatibleDC(dc);
  note(o, src != nullptr);
  HGDIOBJ old_src = SelectObject(src, ddb);
  HBRUSH solid = CreateSolidBrush(RGB(10, 200, 30));
  note(o, solid != nullptr);
  HBRUSH pattern = CreatePatternBrush(ddb);
  note(o, pattern != nullptr);
  HPEN pen = CreatePen(PS_DOT, 1, RGB(200, 0, 0));
  note(o, pen != nullptr);
  HGDIOBJ old_brush = SelectObject(dc, pattern);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  note(o, PatBlt(dc, 0, 0, 24, 16, PATINVERT));
  note(o, BitBlt(dc, 1, 1, 8, 8, src, 0, 0, MERGECOPY));
  SetStretchBltMode(dc, HALFTONE);
  note(o, StretchBlt(dc, 20, 15, -12, -9, src, 0, 0, 8, 8, SRCINVERT));
  const DWORD pixels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  auto small = gdi_test::make_header(2, -2, 32);
  note(o, StretchDIBits(dc, 0, 0, 7, 5, 0, 0, 2, 2, pixels, small.info(), DIB_RGB_COLORS, SRCAND) != 0);
  SetROP2(dc, R2_XORPEN);
  note(o, Rectangle(dc, 2, 2, 20, 12));
  note(o, Ellipse(dc, 3, 3, 19, 11));
  MoveToEx(dc, 0, 0, nullptr);
  note(o, LineTo(dc, 23, 15));
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 20, 12);
  note(o, a != nullptr && b != nullptr);
  note(o, CombineRgn(a, a, b, RGN_XOR) != ERROR);
  note(o, FillRgn(dc, a, solid));
  note(o, SelectClipRgn(dc, a) != ERROR);
  note(o, TextOutW(dc, 1, 1, u"Ag", 2));
  SelectClipRgn(dc, nullptr);
  RECT r{0, 0, 16, 16};
  note(o, DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED));
  note(o, DrawEdge(dc, &r, EDGE_RAISED, BF_DIAGONAL_ENDTOPRIGHT | BF_MIDDLE));
  note(o, FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE)) != 0);
  BYTE out[16 * 8] = {};
  note(o, GetBitmapBits(ddb, sizeof out, out) != 0);
  note(o, SetBitmapBits(ddb, sizeof out, out) != 0);
  RGBQUAD table[4];
  note(o, GetDIBColorTable(dc, 0, 4, table) == 4);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  note(o, GetDIBits(dc, ddb, 0, 8, nullptr, &info, DIB_RGB_COLORS) != 0);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  SelectObject(dc, old_bitmap);
  SelectObject(src, old_src);
  for (HGDIOBJ h : {static_cast<HGDIOBJ>(a), static_cast<HGDIOBJ>(b), static_cast<HGDIOBJ>(solid),
                    static_cast<HGDIOBJ>(pattern), static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(ddb),
                    static_cast<HGDIOBJ>(dib)}) {
    if (h) DeleteObject(h);
  }
  if (src) DeleteDC(src);
  if (dc) DeleteDC(dc);
  return o;
}

TEST(AllocSweep, EveryFailedAllocationBecomesAFailureValueNotAnException) {
  // A first run sets up what is made once (stock objects, fonts), so the sweep counts the script alone.
  script();
  const std::size_t objects = gdi::testing::live_objects_total();
  bool completed = false;
  for (std::size_t n = 1; n < 100000 && !completed; ++n) {
    SCOPED_TRACE("failing allocation " + std::to_string(n));
    Outcome o;
    g_failed = false;
    g_countdown = n;
    try {
      o = script();
    } catch (...) {
      g_countdown = 0;
      FAIL() << "an exception left the boundary";
    }
    g_countdown = 0;
    EXPECT_EQ(gdi::testing::live_objects_total(), objects);
    if (!g_failed) {
      EXPECT_EQ(o.failures, 0);
      completed = true;
    } else if (o.failures > 0) {
      // A failure the script saw is a memory failure of some call (a call may also absorb one, drawing
      // less, when the platform documents no failure for it).
      EXPECT_TRUE(o.memory_error) << "first failure at line " << o.first_failure_line;
    }
  }
  EXPECT_TRUE(completed);
}

}  // namespace
