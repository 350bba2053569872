// Tool bars, cool bars and the animation: faces against golden images and the band invariant, the tool
// window as the form printer paints it, check groups, clicks, and frames on the timer.
#include <memory>
#include <string>

#include "platform/vcl/comctrls_animate.h"
#include "platform/vcl/comctrls_coolbar.h"
#include "platform/vcl/comctrls_toolbar.h"
#include "platform/vcl/image_list.h"
#include "tests/platform/vcl/vcl_test.h"
#include "tests/support/control_face.h"

namespace {

using face_test::FaceHost;
using face_test::Image;
using vcl_test::VclTest;

// Each golden test appends a case name and ".png" to this path and compares the painted face with
// that image. The same control is then painted again in bands, which has to give the same pixels
// as painting it in one go.
const std::string kGolden = "tests/platform/vcl/golden/controls/";

// Four 16 x 16 glyphs: a square, a cross, a bar and a dot in different colours on a grey that the
// image list takes as transparent (its bottom-left pixel).
TImageList* sample_glyphs(TComponent* owner) {
  auto* images = New<TImageList>(owner);
  TBitmap strip;
  strip.SetSize(64, 16);
  const TColor colours[] = {clRed, clBlue, clGreen, clPurple};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 64; ++x) {
      // g picks the glyph and gx is the column inside it: x = 37 is column 5 of glyph 2, the bar.
      const int g = x / 16;
      const int gx = x % 16;
      bool on = false;
      switch (g) {
        case 0:
          on = gx >= 3 && gx < 13 && y >= 3 && y < 13;
          break;
        case 1:
          // The two diagonals of the 16 x 16 cell, cut off two pixels from each side.
          on = (gx == y || gx == 15 - y) && gx >= 2 && gx < 14;
          break;
        case 2:
          on = y >= 6 && y < 10 && gx >= 2 && gx < 14;
          break;
        default:
          // A disc around (8, 8), by squared distance: an offset of (4, 1) gives 17 and is on, (4,
          // 2) gives 20 and is off.
          on = (gx - 8) * (gx - 8) + (y - 8) * (y - 8) < 20;
      }
      // The strip's bottom-left pixel, (0, 15), lies outside the square and so gets clSilver, the
      // colour to be taken as transparent.
      strip.Canvas()->SetPixels(x, y, on ? colours[g] : clSilver);
    }
  }
  images->Add(strip);
  return images;
}

TToolBar* sample_tool_bar(FaceHost& host) {
  auto* bar = host.add<TToolBar>(0, 0, 220, 29);
  bar->SetName(u"ToolBar1");
  bar->SetImages(sample_glyphs(host.form()));
  // The tests reach the buttons by their place in this list: 3 and 4 are the check pair, 2 and 5
  // the separator and divider, 6 the last plain button. A change of order has to be followed there
  // and in the golden images.
  const TToolButtonStyle styles[] = {tbsButton, tbsButton,  tbsSeparator, tbsCheck,
                                     tbsCheck,  tbsDivider, tbsButton};
  int image = 0;
  for (TToolButtonStyle style : styles) {
    auto* b = New<TToolButton>(host.form());
    b->SetStyle(style);
    if (style == tbsCheck) b->SetGrouped(true);
    // Counts only the buttons that show a glyph: buttons 0, 1, 3 and 4 get images 0 to 3, and
    // button 6 wraps round to image 0.
    if (style != tbsSeparator && style != tbsDivider) b->SetImageIndex(image++ % 4);
    b->SetParent(bar);
  }
  return bar;
}

TEST_F(VclTest, ToolBarFaces) {
  struct Case {
    const char* name;
    void (*setup)(TToolBar*);
  };
  const Case cases[] = {
      {"tool_bar", [](TToolBar* t) { t->Buttons(3)->SetDown(true); }},
      {"tool_bar_flat_captions",
       [](TToolBar* t) {
         t->SetFlat(true);
         t->SetShowCaptions(true);
         t->SetButtonWidth(40);
         t->SetButtonHeight(36);
         t->SetHeight(42);
         t->SetEdgeBorders(TEdgeBorders{ebTop, ebBottom});
         t->Buttons(0)->SetCaption(u"Open");
         t->Buttons(1)->SetEnabled(false);
         t->Buttons(1)->SetCaption(u"Cut");
       }},
  };
  for (const Case& c : cases) {
    // A new host and bar for each case, so that the settings of one do not show in the next.
    FaceHost host;
    TToolBar* bar = sample_tool_bar(host);
    c.setup(bar);
    EXPECT_TRUE(face_test::matches_golden(face_test::paint_face(bar), kGolden + c.name + ".png")) << c.name;
    EXPECT_TRUE(face_test::paints_the_same_in_bands(bar)) << c.name;
  }
}

// The form printer fills a tool window, draws its edges, moves the origin inside them and asks for the
// client and children with WM_PRINT, the window marked as a paint copy: the result is the tool bar's face.
TEST_F(VclTest, AToolBarPaintedAsTheFormPrinterDoesMatchesItsFace) {
  FaceHost host;
  TToolBar* bar = sample_tool_bar(host);
  bar->SetEdgeBorders(TEdgeBorders{ebLeft, ebTop, ebRight, ebBottom});
  bar->SetHeight(32);
  // Painted the usual way first, as the reference for the copy below.
  const Image face = face_test::paint_face(bar);
  // Filled with a marker colour, so that a spot the print sequence leaves out would differ from
  // the face.
  face_test::Bitmap24 copy(bar->Width(), bar->Height(), face_test::kUnpainted);
  HDC dc = copy.dc();
  RECT r{0, 0, bar->Width(), bar->Height()};
  FillRect(dc, &r, bar->Brush()->Handle());
  // BF_ADJUST shrinks r to the inside of the edges, which is why its left and top can serve as the
  // client origin in the next call.
  DrawEdge(dc, &r, BDR_RAISEDINNER | BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  MoveWindowOrg(dc, r.left, r.top);
  bar->SetControlState(bar->ControlState() << csPaintCopy);
  // The flags ask for the client area and the children but not the non-client part, since the
  // edges have just been drawn by hand.
  TMessage print{WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_CHILDREN | PRF_OWNED, 0};
  bar->Dispatch(print);
  // Taken off again, since the mark is meant for this one paint only. The << and >> operators add
  // and remove a member of the set.
  bar->SetControlState(bar->ControlState() >> csPaintCopy);
  EXPECT_TRUE(copy.image() == face);
}

TEST_F(VclTest, ToolButtonsClickAndCheckInGroups) {
  FaceHost host;
  TToolBar* bar = sample_tool_bar(host);
  ASSERT_EQ(bar->ButtonCount(), 7);
  // The row: buttons ButtonWidth wide, the separator and divider 8, in the order they were added.
  int x = bar->Buttons(0)->Left();
  // x adds up the widths so far, so each button must start exactly where the one before it ends.
  for (int i = 0; i < bar->ButtonCount(); ++i) {
    TToolButton* b = bar->Buttons(i);
    EXPECT_EQ(b->Left(), x) << i;
    x += b->Width();
  }
  EXPECT_EQ(bar->Buttons(2)->Width(), 8);

  face_test::EventCount clicks;
  bar->Buttons(0)->SetOnClick(clicks.event());
  face_test::click(bar->Buttons(0), 5, 5);
  EXPECT_EQ(clicks.count, 1);

  // The two grouped check buttons, which stand side by side in the row.
  TToolButton* a = bar->Buttons(3);
  TToolButton* b = bar->Buttons(4);
  face_test::click(a, 5, 5);
  EXPECT_TRUE(a->Down());
  face_test::click(b, 5, 5);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down()) << "one button of a group down at a time";
  face_test::click(b, 5, 5);
  EXPECT_TRUE(b->Down()) << "a group without AllowAllUp keeps one down";
  // Set on b while it is down, so that the next click can lift it and leave the group with no
  // button down.
  b->SetAllowAllUp(true);
  face_test::click(b, 5, 5);
  EXPECT_FALSE(b->Down());

  bar->Buttons(6)->SetEnabled(false);
  face_test::EventCount disabled;
  bar->Buttons(6)->SetOnClick(disabled.event());
  face_test::click(bar->Buttons(6), 5, 5);
  EXPECT_EQ(disabled.count, 0);
}

TEST_F(VclTest, CoolBarBandsHoldTheirControls) {
  FaceHost host;
  auto* cool = host.add<TCoolBar>(0, 0, 300, 60);
  cool->SetName(u"CoolBar1");
  TToolBar* tools = sample_tool_bar(host);
  // sample_tool_bar places the bar on the form itself; it has to become a child of the cool bar
  // before a band takes it.
  tools->SetParent(cool);
  tools->SetEdgeBorders(TEdgeBorders{});
  TCoolBand* first = cool->Bands()->Add();
  first->SetControl(tools);
  first->SetWidth(200);
  TCoolBand* second = cool->Bands()->Add();
  // This band holds no control, only its text, so the test also covers a band without a child.
  second->SetText(u"Address");
  second->SetBreak(false);
  // Called after the last change to the bands and before any BandRect is read, so that the
  // rectangles below describe the final layout.
  cool->ArrangeBands();
  const TRect band = cool->BandRect(0);
  EXPECT_GT(tools->Left(), band.Left) << "after the gripper";
  EXPECT_LE(tools->BoundsRect().Right, band.Right);
  EXPECT_EQ(cool->BandRect(1).Left, band.Right) << "the second band in the same row";
  EXPECT_EQ(cool->BandRect(1).Right, cool->Width()) << "the last band takes the rest of the row";
  EXPECT_TRUE(face_test::matches_golden(face_test::paint_face(cool), kGolden + "cool_bar.png"));
  EXPECT_TRUE(face_test::paints_the_same_in_bands(cool));
}

TEST_F(VclTest, AnimationShowsItsFramesOnTheTimer) {
  FaceHost host;
  auto* animate = host.add<TAnimate>(8, 8, 40, 24);
  animate->SetName(u"Animate1");
  // Four 16 x 16 frames, each a different colour.
  TBitmap* strip = animate->Frames()->Bitmap();
  // Four frames in one row, 64 = 4 * 16. FrameCount below comes from dividing the strip by the
  // frame width.
  strip->SetSize(64, 16);
  const TColor colours[] = {clRed, clLime, clBlue, clYellow};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 64; ++x) strip->Canvas()->SetPixels(x, y, colours[x / 16]);
  }
  animate->Frames()->Bitmap();  // tells of the change
  animate->SetFrameWidth(16);
  ASSERT_EQ(animate->FrameCount(), 4);
  // Paints anew at each call, so it sees the current frame. The point (20, 12) is the middle of
  // the 40 x 24 control.
  auto centre = [&] { return face_test::paint_face(animate).at(20, 12); };
  animate->Seek(2);
  // Frames count from 0, so frame 2 is the third colour.
  EXPECT_EQ(centre(), ColorToRGB(clBlue));
  EXPECT_TRUE(face_test::matches_golden(face_test::paint_face(animate), kGolden + "animate.png"));
  EXPECT_TRUE(face_test::paints_the_same_in_bands(animate));

  // Playing frames 1 to 3 twice: each WM_TIMER of the animation's timer shows the next frame.
  face_test::EventCount stopped;
  animate->SetOnStop(stopped.event());
  animate->Play(1, 3, 2);
  EXPECT_EQ(animate->Frame(), 1);
  std::string seen;
  // The limit of 10 ticks makes an animation that does not stop fail the test instead of hanging
  // it.
  for (int tick = 0; tick < 10 && animate->Active(); ++tick) {
    // Moves the test clock on by one interval, so that one timer tick is due when the messages are
    // pumped.
    user::testing::advance_clock(static_cast<unsigned>(animate->Interval()));
    face_test::pump();
    seen += std::to_string(animate->Frame());
  }
  // Frame 1 already shows before the first tick and is not noted. Five ticks then give 2, 3, 1, 2,
  // 3, and the sixth ends the play with frame 3 still showing, which adds the last 3.
  EXPECT_EQ(seen, "231233") << "two rounds of frames 1 to 3, stopping on the last";
  EXPECT_FALSE(animate->Active());
  EXPECT_EQ(stopped.count, 1);
}

}  // namespace
