// The GDI scope guards: what each undoes, in which order, and that moved-from or released guards undo
// nothing twice.
#include <gtest/gtest.h>

#include <utility>

#include "platform/gdi/gdi_guards.h"
#include "platform/gdi/gdi_testing.h"
#include "tests/platform/gdi/gdi_fixture.h"

using gdi::MemoryDC;
using gdi::OwnedObject;
using gdi::SavedDC;
using gdi::SelectedObject;
using gdi::SelectedPalette;
using gdi::testing::live_objects;

namespace {

POINT window_org(HDC dc) {
  POINT p{};
  GetWindowOrgEx(dc, &p);
  return p;
}

// How many levels the DC has saved: SaveDC answers with the new depth, RestoreDC(-1) undoes the probe.
int depth(HDC dc) {
  const int level = SaveDC(dc);
  RestoreDC(dc, -1);
  return level - 1;
}

class Guards : public ::testing::Test {
 protected:
  void SetUp() override { m_dc = CreateCompatibleDC(nullptr); }
  void TearDown() override { DeleteDC(m_dc); }
  HDC m_dc = nullptr;
};

TEST_F(Guards, SavedDCRestoresItsOwnLevelAlsoPastLevelsSavedLaterAndLeftOpen) {
  {
    SavedDC saved(m_dc);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.level(), 1);
    SetWindowOrgEx(m_dc, 5, 7, nullptr);
    SaveDC(m_dc);  // a handler that saves and forgets to restore
    SetWindowOrgEx(m_dc, 9, 9, nullptr);
  }
  EXPECT_EQ(window_org(m_dc).x, 0);
  EXPECT_EQ(depth(m_dc), 0);
}

TEST_F(Guards, SavedDCEarlyRestoreAndMovesRestoreOnceEach) {
  SavedDC outer(m_dc);
  SetWindowOrgEx(m_dc, 3, 0, nullptr);
  {
    SavedDC inner(m_dc);
    SetWindowOrgEx(m_dc, 8, 0, nullptr);
    EXPECT_TRUE(inner.restore());
    EXPECT_EQ(window_org(m_dc).x, 3);
    EXPECT_FALSE(inner.restore());  // nothing left to restore
    SaveDC(m_dc);                   // saved after the early restore: the guard must leave it alone
  }
  EXPECT_EQ(depth(m_dc), 2);
  RestoreDC(m_dc, -1);

  SavedDC moved = std::move(outer);
  { SavedDC from_moved = std::move(outer); }  // the moved-from guard holds nothing to restore
  EXPECT_EQ(window_org(m_dc).x, 3);
  EXPECT_EQ(depth(m_dc), 1);

  SavedDC other(m_dc);
  SetWindowOrgEx(m_dc, 4, 0, nullptr);
  other = std::move(moved);  // the target restores its own level (2) before taking level 1
  EXPECT_EQ(window_org(m_dc).x, 3);
  EXPECT_EQ(depth(m_dc), 1);
  other.restore();
  EXPECT_EQ(window_org(m_dc).x, 0);
  EXPECT_EQ(depth(m_dc), 0);
}

TEST_F(Guards, SavedDCOnAFailedSaveRestoresNothing) {
  SaveDC(m_dc);
  gdi::testing::record_calls(m_dc, true);
  gdi::testing::fail_call(m_dc, "SaveDC");
  {
    SavedDC saved(m_dc);
    EXPECT_FALSE(saved.ok());
  }
  for (const auto& call : gdi::testing::recorded_calls(m_dc)) EXPECT_NE(call.op, "RestoreDC");
  EXPECT_EQ(depth(m_dc), 1);  // the level saved before is untouched
  SavedDC none(nullptr);
  EXPECT_FALSE(none.ok());
}

TEST_F(Guards, SelectedObjectPutsThePreviousBackBeforeTheOwnerDeletesIt) {
  HGDIOBJ stock = GetCurrentObject(m_dc, OBJ_BRUSH);
  const auto brushes = live_objects(OBJ_BRUSH);
  HBRUSH brush = nullptr;
  {
    OwnedObject<HBRUSH> owned(CreateSolidBrush(RGB(1, 2, 3)));
    brush = owned.get();
    SelectedObject selected(m_dc, owned.get());
    EXPECT_TRUE(selected.ok());
    EXPECT_EQ(selected.previous(), stock);
    EXPECT_EQ(GetCurrentObject(m_dc, OBJ_BRUSH), brush);
  }
  EXPECT_EQ(GetCurrentObject(m_dc, OBJ_BRUSH), stock);
  EXPECT_EQ(GetObjectType(brush), 0u);
  EXPECT_EQ(live_objects(OBJ_BRUSH), brushes);
}

TEST_F(Guards, SelectedObjectEarlyRestoreMoveAndFailedSelect) {
  OwnedObject<HPEN> red(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
  OwnedObject<HPEN> blue(CreatePen(PS_SOLID, 1, RGB(0, 0, 255)));
  HGDIOBJ stock = GetCurrentObject(m_dc, OBJ_PEN);

  SelectedObject first(m_dc, red.get());
  SelectedObject second(m_dc, blue.get());
  second.restore();
  EXPECT_EQ(GetCurrentObject(m_dc, OBJ_PEN), red.get());
  second.restore();  // a second restore selects nothing
  EXPECT_EQ(GetCurrentObject(m_dc, OBJ_PEN), red.get());

  SelectedObject moved = std::move(first);
  { SelectedObject from_moved = std::move(first); }
  EXPECT_EQ(GetCurrentObject(m_dc, OBJ_PEN), red.get());
  moved.restore();
  EXPECT_EQ(GetCurrentObject(m_dc, OBJ_PEN), stock);

  SelectedObject none(m_dc, nullptr);
  EXPECT_FALSE(none.ok());
  gdi::testing::fail_call(m_dc, "SelectObject");
  {
    SelectedObject refused(m_dc, blue.get());
    EXPECT_FALSE(refused.ok());
  }
  EXPECT_EQ(GetCurrentObject(m_dc, OBJ_PEN), stock);
}

TEST_F(Guards, SelectedPaletteGoesBackToThePreviousPalette) {
  HGDIOBJ before = GetCurrentObject(m_dc, OBJ_PAL);
  LOGPALETTE log{0x300, 1, {{10, 20, 30, 0}}};
  OwnedObject<HPALETTE> palette(CreatePalette(&log));
  {
    SelectedPalette selected(m_dc, palette.get(), FALSE);
    EXPECT_TRUE(selected.ok());
    EXPECT_EQ(GetCurrentObject(m_dc, OBJ_PAL), palette.get());
    SelectedPalette moved = std::move(selected);
  }
  EXPECT_EQ(GetCurrentObject(m_dc, OBJ_PAL), before);
}

TEST(OwnedObjectGuard, ResetReleaseAndMoveDeleteEachObjectOnce) {
  const auto brushes = live_objects(OBJ_BRUSH);
  OwnedObject<HBRUSH> a(CreateSolidBrush(RGB(1, 1, 1)));
  OwnedObject<HBRUSH> b(CreateSolidBrush(RGB(2, 2, 2)));
  HBRUSH first = a.get();
  a = std::move(b);  // deletes a's brush, takes b's
  EXPECT_EQ(GetObjectType(first), 0u);
  EXPECT_FALSE(b);
  EXPECT_EQ(live_objects(OBJ_BRUSH), brushes + 1);
  HBRUSH kept = a.release();
  EXPECT_FALSE(a);
  a.reset();  // holds nothing: deletes nothing
  EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_BRUSH));
  a.reset(kept);
  a.reset();
  EXPECT_EQ(GetObjectType(kept), 0u);
  EXPECT_EQ(live_objects(OBJ_BRUSH), brushes);
}

TEST(MemoryDCGuard, OwnedBitmapIsDeselectedThenDeletedWithTheDC) {
  const auto dcs = live_objects(OBJ_DC);
  const auto bitmaps = live_objects(OBJ_BITMAP);
  HBITMAP bitmap = nullptr;
  HDC dc = nullptr;
  {
    void* bits = nullptr;
    const auto header = gdi_test::make_header(4, 3, 32);
    MemoryDC memory = MemoryDC::dib_section(nullptr, header.info(), DIB_RGB_COLORS, &bits);
    ASSERT_TRUE(memory.ok());
    ASSERT_NE(bits, nullptr);
    bitmap = memory.bitmap();
    dc = memory.dc();
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap);
    SetPixel(dc, 1, 1, RGB(0, 0, 255));
    EXPECT_EQ(static_cast<const DWORD*>(bits)[1 * 4 + 1], 0x0000FFu);  // the middle row of three
    EXPECT_EQ(live_objects(OBJ_DC), dcs + 1);
  }
  EXPECT_EQ(GetObjectType(dc), 0u);
  EXPECT_EQ(GetObjectType(bitmap), 0u);
  EXPECT_EQ(live_objects(OBJ_DC), dcs);
  EXPECT_EQ(live_objects(OBJ_BITMAP), bitmaps);
}

TEST(MemoryDCGuard, BorrowedBitmapIsDeselectedAndKept) {
  HDC screen_like = CreateCompatibleDC(nullptr);
  OwnedObject<HBITMAP> bitmap(CreateBitmap(8, 8, 1, 32, nullptr));
  {
    MemoryDC memory(nullptr, bitmap.get());
    ASSERT_TRUE(memory.ok());
    // A bitmap lives in one memory DC at a time, so another DC cannot take it now.
    EXPECT_EQ(SelectObject(screen_like, bitmap.get()), nullptr);
  }
  EXPECT_EQ(GetObjectType(bitmap.get()), static_cast<DWORD>(OBJ_BITMAP));
  HGDIOBJ old = SelectObject(screen_like, bitmap.get());
  EXPECT_NE(old, nullptr);  // free again: the guard deselected it
  SelectObject(screen_like, old);
  DeleteDC(screen_like);
}

TEST(MemoryDCGuard, MovesResetAndFailuresReleaseEverythingOnce) {
  const auto dcs = live_objects(OBJ_DC);
  const auto bitmaps = live_objects(OBJ_BITMAP);
  HDC reference = CreateCompatibleDC(nullptr);
  {
    const auto header = gdi_test::make_header(2, 2, 24);
    MemoryDC with_dib = MemoryDC::dib_section(nullptr, header.info(), DIB_RGB_COLORS, nullptr);
    MemoryDC compatible = MemoryDC::compatible(with_dib.dc(), 5, 5);  // keeps the DIB section's format
    ASSERT_TRUE(compatible.ok());
    BITMAP bm{};
    GetObject(compatible.bitmap(), sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 24);

    MemoryDC moved = std::move(with_dib);
    EXPECT_FALSE(with_dib.ok());
    EXPECT_EQ(with_dib.dc(), nullptr);
    { MemoryDC from_moved = std::move(with_dib); }
    EXPECT_TRUE(moved.ok());
    moved = std::move(compatible);  // the target's own DC and bitmap go first
    EXPECT_EQ(live_objects(OBJ_DC), dcs + 2);
    EXPECT_EQ(live_objects(OBJ_BITMAP), bitmaps + 1);
    moved.reset();
    EXPECT_EQ(live_objects(OBJ_DC), dcs + 1);
    EXPECT_EQ(live_objects(OBJ_BITMAP), bitmaps);
  }
  {
    // A bitmap already living in another DC cannot be selected: the guard reports it, deletes its DC,
    // and still deletes the bitmap it was given to own.
    OwnedObject<HBITMAP> taken(CreateBitmap(3, 3, 1, 32, nullptr));
    HGDIOBJ old = SelectObject(reference, taken.get());
    MemoryDC refused(nullptr, OwnedObject<HBITMAP>(CreateBitmap(3, 3, 1, 32, nullptr)));
    EXPECT_TRUE(refused.ok());
    MemoryDC clash(nullptr, taken.get());
    EXPECT_FALSE(clash.ok());
    EXPECT_EQ(clash.bitmap(), nullptr);
    MemoryDC no_bitmap(nullptr, OwnedObject<HBITMAP>(nullptr));
    EXPECT_FALSE(no_bitmap.ok());
    SelectObject(reference, old);
  }
  DeleteDC(reference);
  EXPECT_EQ(live_objects(OBJ_DC), dcs);
  EXPECT_EQ(live_objects(OBJ_BITMAP), bitmaps);
}

}  // namespace
