// DrawFrameControl: each kind of control and state, as pictures where the look is the point and as
// relations (pushed moves the glyph, checked adds a mark, mirrored kinds mirror) where it is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/user/winuser.h"
#include "tests/platform/gdi/gdi_fixture.h"
#include "tests/platform/user/classic_picture.h"

namespace {

std::string picture(HDC dc, int w, int h) { return user_test::classic_picture(dc, w, h); }

/// Draws one control on a blue ground and returns its picture and the rectangle it left.
std::string draw(int w, int h, UINT type, UINT state, RECT* left = nullptr) {
  gdi_test::DibDc d(w, h, 24);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  RECT all{0, 0, w, h};
  FillRect(d.dc, &all, blue);
  DeleteObject(blue);
  RECT r = all;
  EXPECT_TRUE(DrawFrameControl(d.dc, &r, type, state));
  if (left) *left = r;
  return picture(d.dc, w, h);
}

/// A square picture turned about its main diagonal.
std::string transposed(const std::string& pic, int n) {
  std::string out;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) out += pic[static_cast<std::size_t>(x * (n + 1) + y)];
    out += "\n";
  }
  return out;
}

TEST(DrawFrameControl, PushButtonsAreRaisedEdgesSunkenWhenPushedAndAdjustToTheirFace) {
  RECT face{};
  EXPECT_EQ(draw(6, 5, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT, &face),
            "hhhhh#\n"
            "hfffs#\n"
            "hfffs#\n"
            "hssss#\n"
            "######\n");
  EXPECT_EQ(face.left, 2);
  EXPECT_EQ(face.top, 2);
  EXPECT_EQ(face.right, 4);
  EXPECT_EQ(face.bottom, 3);
  EXPECT_EQ(draw(6, 5, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED),
            "sssssh\n"
            "s###fh\n"
            "s#fffh\n"
            "sffffh\n"
            "hhhhhh\n");
  RECT untouched{};
  draw(6, 5, DFC_BUTTON, DFCS_BUTTONPUSH, &untouched);
  EXPECT_EQ(untouched.right, 6);  // no DFCS_ADJUSTRECT: the rectangle stays
}

TEST(DrawFrameControl, CheckBoxesAreSunkenBoxesWithAMarkWhenChecked) {
  EXPECT_EQ(draw(13, 13, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED),
            "ssssssssssssh\n"
            "s##########fh\n"
            "s#hhhhhhhhhfh\n"
            "s#hhhhhhh#hfh\n"
            "s#hhhhhh##hfh\n"
            "s#h#hhh###hfh\n"
            "s#h##h###hhfh\n"
            "s#h#####hhhfh\n"
            "s#hh###hhhhfh\n"
            "s#hhh#hhhhhfh\n"
            "s#hhhhhhhhhfh\n"
            "sfffffffffffh\n"
            "hhhhhhhhhhhhh\n");
  // Unchecked: the same box, empty. Inactive: a face-coloured box and a grey mark; an indeterminate
  // (3-state) check is grey too.
  const std::string on = draw(13, 13, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  std::string empty = on;
  for (std::size_t i = 2 * 14; i < 11 * 14; i += 14) empty.replace(i + 2, 9, "hhhhhhhhh");
  EXPECT_EQ(draw(13, 13, DFC_BUTTON, DFCS_BUTTONCHECK), empty);
  std::string dim = on;
  for (std::size_t i = 2 * 14; i < 11 * 14; i += 14) {
    for (std::size_t x = i + 2; x < i + 11; ++x) dim[x] = dim[x] == '#' ? 's' : 'f';
  }
  EXPECT_EQ(draw(13, 13, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE), dim);
  const std::string third = draw(13, 13, DFC_BUTTON, DFCS_BUTTON3STATE | DFCS_CHECKED);
  EXPECT_EQ(third.substr(5 * 14, 13), "s#hshhhssshfh");
  // A wide rectangle holds the box as its centred square.
  EXPECT_EQ(draw(17, 13, DFC_BUTTON, DFCS_BUTTONCHECK).substr(0, 17), "bbsssssssssssshbb");
}

TEST(DrawFrameControl, RadioButtonsAreRoundRingsLitFromTheTopLeftWithADotWhenChecked) {
  const std::string on = draw(12, 12, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
  EXPECT_EQ(on,
            "bbbbssssbbbb\n"
            "bbss####ssbb\n"
            "bs##hhhh#fhb\n"
            "bs#hhhhhhfhb\n"
            "s#hhh##hhhfh\n"
            "s#hh####hhfh\n"
            "s#hh####hhfh\n"
            "s#hhh##hhhfh\n"
            "bs#hhhhhhfhb\n"
            "bsffhhhhffhb\n"
            "bbhhffffhhbb\n"
            "bbbbhhhhbbbb\n");
  // The split between the halves runs along the anti-diagonal, so the picture is its own transpose.
  EXPECT_EQ(on, transposed(on, 12));
  std::string off = on;
  off.replace(4 * 13, 4 * 13, "s#hhhhhhhhfh\ns#hhhhhhhhfh\ns#hhhhhhhhfh\ns#hhhhhhhhfh\n");
  EXPECT_EQ(draw(12, 12, DFC_BUTTON, DFCS_BUTTONRADIO), off);
  // The mask: black inside the circle, white around it.
  const std::string mask = draw(12, 12, DFC_BUTTON, DFCS_BUTTONRADIOMASK);
  EXPECT_EQ(mask.substr(0, 12), "hhhh####hhhh");
  EXPECT_EQ(mask.substr(6 * 13, 12), "############");
}

TEST(DrawFrameControl, ScrollArrowsPointTheirWayAndMoveWhenPushed) {
  const std::string up = draw(16, 16, DFC_SCROLL, DFCS_SCROLLUP);
  EXPECT_EQ(up,
            "hhhhhhhhhhhhhhh#\n"
            "hfffffffffffffs#\n"
            "hfffffffffffffs#\n"
            "hfffffffffffffs#\n"
            "hfffffffffffffs#\n"
            "hfffffffffffffs#\n"
            "hffffff#ffffffs#\n"
            "hfffff###fffffs#\n"
            "hffff#####ffffs#\n"
            "hfff#######fffs#\n"
            "hfffffffffffffs#\n"
            "hfffffffffffffs#\n"
            "hfffffffffffffs#\n"
            "hfffffffffffffs#\n"
            "hssssssssssssss#\n"
            "################\n");
  // Down is up upside down inside the same frame; left and right are up and down turned about the
  // diagonal (the frame is symmetric that way); the combo box arrow points down.
  const std::string down = draw(16, 16, DFC_SCROLL, DFCS_SCROLLDOWN);
  for (int y = 6; y <= 9; ++y)
    EXPECT_EQ(down.substr(static_cast<std::size_t>((15 - y) * 17), 16),
              up.substr(static_cast<std::size_t>(y * 17), 16));
  EXPECT_EQ(draw(16, 16, DFC_SCROLL, DFCS_SCROLLLEFT), transposed(up, 16));
  EXPECT_EQ(draw(16, 16, DFC_SCROLL, DFCS_SCROLLRIGHT), transposed(down, 16));
  EXPECT_EQ(draw(16, 16, DFC_SCROLL, DFCS_SCROLLCOMBOBOX), down);
  // Pushed: a sunken frame and the arrow one pixel down and right.
  const std::string pushed = draw(16, 16, DFC_SCROLL, DFCS_SCROLLUP | DFCS_PUSHED);
  EXPECT_EQ(pushed.substr(1 * 17, 16), "s#############fh");
  for (int y = 6; y <= 9; ++y)
    EXPECT_EQ(pushed.substr(static_cast<std::size_t>((y + 1) * 17 + 3), 10),
              up.substr(static_cast<std::size_t>(y * 17 + 2), 10));
  // Inactive: the arrow embossed, shadow over a highlight copy one pixel down and right.
  const std::string grey = draw(16, 16, DFC_SCROLL, DFCS_SCROLLUP | DFCS_INACTIVE);
  EXPECT_EQ(grey.substr(9 * 17, 16), "hfffsssssssfffs#");
  EXPECT_EQ(grey.substr(10 * 17, 16), "hffffhhhhhhhffs#");
}

TEST(DrawFrameControl, CaptionButtonsDrawTheirGlyphsInARaisedFrame) {
  const std::string frame = draw(16, 14, DFC_BUTTON, DFCS_BUTTONPUSH);
  auto glyph = [&](UINT kind) {
    const std::string pic = draw(16, 14, DFC_CAPTION, kind);
    EXPECT_EQ(pic.substr(0, 2 * 17), frame.substr(0, 2 * 17));  // the same raised frame
    return pic.substr(3 * 17, 8 * 17);                          // rows 3..10
  };
  EXPECT_EQ(glyph(DFCS_CAPTIONCLOSE),
            "hfff##ffff##ffs#\n"
            "hffff##ff##fffs#\n"
            "hfffff####ffffs#\n"
            "hffffff##fffffs#\n"
            "hfffff####ffffs#\n"
            "hffff##ff##fffs#\n"
            "hfff##ffff##ffs#\n"
            "hfffffffffffffs#\n");
  EXPECT_EQ(glyph(DFCS_CAPTIONMIN).substr(6 * 17), "hffff#####ffffs#\nhffff#####ffffs#\n");
  EXPECT_EQ(glyph(DFCS_CAPTIONMAX),
            "hfff########ffs#\n"
            "hfff########ffs#\n"
            "hfff#ffffff#ffs#\n"
            "hfff#ffffff#ffs#\n"
            "hfff#ffffff#ffs#\n"
            "hfff#ffffff#ffs#\n"
            "hfff#ffffff#ffs#\n"
            "hfff########ffs#\n");
  // Restore: the window behind shows only where the one in front does not cover it.
  EXPECT_EQ(glyph(DFCS_CAPTIONRESTORE),
            "hfffff######ffs#\n"
            "hfffff######ffs#\n"
            "hfff######f#ffs#\n"
            "hfff######f#ffs#\n"
            "hfff#ffff#f#ffs#\n"
            "hfff#ffff###ffs#\n"
            "hfff#ffff#ffffs#\n"
            "hfff######ffffs#\n");
  EXPECT_EQ(glyph(DFCS_CAPTIONHELP).substr(0, 2 * 17), "hfffff####ffffs#\nhffff##ff##fffs#\n");
  // Unknown kinds and a missing rectangle fail.
  gdi_test::DibDc d(4, 4, 24);
  RECT r{0, 0, 4, 4};
  EXPECT_FALSE(DrawFrameControl(d.dc, &r, DFC_CAPTION, 9));
  EXPECT_FALSE(DrawFrameControl(d.dc, &r, DFC_SCROLL, DFCS_SCROLLUP + 4));
  EXPECT_FALSE(DrawFrameControl(d.dc, &r, 77, 0));
  EXPECT_FALSE(DrawFrameControl(d.dc, nullptr, DFC_BUTTON, DFCS_BUTTONPUSH));
}

}  // namespace
