// Lines and shapes with pens and brushes, pixel by pixel.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/gdi/gdi_fixture.h"

using gdi_test::DibDc;

namespace {

/// The DC's pixels as text: '.' for white, '#' for black, 'r' red, 'b' blue, '?' anything else.
std::string picture(HDC dc, int w, int h) {
  return gdi_test::picture(
      dc, w, h,
      {{RGB(255, 255, 255), '.'}, {RGB(0, 0, 0), '#'}, {RGB(255, 0, 0), 'r'}, {RGB(0, 0, 255), 'b'}});
}

class Shapes : public ::testing::Test {
 protected:
  // A DIB section's memory starts out zeroed, which reads back as black, so without this wipe
  // nothing drawn in black could be told from the background.
  void SetUp() override { PatBlt(d.dc, 0, 0, 7, 5, WHITENESS); }
  DibDc d{7, 5, 32};
};

TEST_F(Shapes, LinesLeaveOutTheirEndPointAndMoveTheCurrentPosition) {
  MoveToEx(d.dc, 0, 0, nullptr);
  LineTo(d.dc, 4, 0);
  LineTo(d.dc, 4, 3);
  POINT last{};
  // MoveToEx hands back the position it replaces: (4, 3), where the second line ended although
  // that pixel stayed white.
  MoveToEx(d.dc, 6, 4, &last);
  EXPECT_EQ(last.x, 4);
  EXPECT_EQ(last.y, 3);
  // Paints (6, 4), (5, 3) and (4, 2), the last already black from the vertical line, and stops
  // short of (3, 1).
  LineTo(d.dc, 3, 1);  // a diagonal going up-left
  EXPECT_EQ(picture(d.dc, 7, 5),
            "#####..\n"
            "....#..\n"
            "....#..\n"
            ".....#.\n"
            "......#\n");
}

TEST_F(Shapes, DottedPensFillTheirGapsWithTheBackgroundWhenOpaque) {
  HPEN pen = CreatePen(PS_DOT, 1, RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(d.dc, pen);
  SetBkColor(d.dc, RGB(0, 0, 255));
  MoveToEx(d.dc, 0, 0, nullptr);
  LineTo(d.dc, 7, 0);
  // The first row ran in the DC's default opaque mode, so its three-pixel gap came out blue; from
  // here on the gap keeps the white beneath.
  SetBkMode(d.dc, TRANSPARENT);
  MoveToEx(d.dc, 0, 1, nullptr);
  LineTo(d.dc, 7, 1);
  EXPECT_EQ(picture(d.dc, 7, 2), "rrrbbbr\nrrr...r\n");
  SelectObject(d.dc, old);
  DeleteObject(pen);
}

TEST_F(Shapes, RectangleFramesWithThePenAndFillsWithTheBrush) {
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ old_brush = SelectObject(d.dc, brush);
  Rectangle(d.dc, 0, 0, 5, 4);
  SelectObject(d.dc, GetStockObject(NULL_PEN));
  // The box spans columns 5 and 6 and rows 2 to 4, of which only column 5 in rows 2 and 3 gets
  // filled.
  Rectangle(d.dc, 5, 2, 7, 5);  // without a pen it shrinks by one on the right and bottom
  EXPECT_EQ(picture(d.dc, 7, 5),
            "#####..\n"
            "#bbb#..\n"
            "#bbb#b.\n"
            "#####b.\n"
            ".......\n");
  SelectObject(d.dc, GetStockObject(BLACK_PEN));
  SelectObject(d.dc, old_brush);
  DeleteObject(brush);
}

TEST_F(Shapes, EllipsesStayInsideTheirBoxAndAreSymmetric) {
  // With no brush the inside stays untouched, so the picture shows the outline alone.
  SelectObject(d.dc, GetStockObject(NULL_BRUSH));
  Ellipse(d.dc, 0, 0, 7, 5);
  const std::string p = picture(d.dc, 7, 5);
  EXPECT_EQ(p,
            ".#####.\n"
            "#.....#\n"
            "#.....#\n"
            "#.....#\n"
            ".#####.\n");
  SelectObject(d.dc, GetStockObject(WHITE_BRUSH));
}

}  // namespace
