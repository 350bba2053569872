// The standard controls under the mouse and the keyboard, headless, and their messages.
#include <string>

#include "platform/user/bar_control_messages.h"
#include "platform/vcl/bit_button.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/header_control.h"
#include "platform/vcl/progress_bar.h"
#include "platform/vcl/radio_button.h"
#include "platform/vcl/radio_group.h"
#include "platform/vcl/scroll_bar.h"
#include "platform/vcl/speed_button.h"
#include "platform/vcl/splitter.h"
#include "platform/vcl/status_bar.h"
#include "platform/vcl/track_bar.h"
#include "platform/vcl/up_down.h"
#include "tests/platform/vcl/vcl_test.h"
#include "tests/support/control_face.h"

namespace {

using face_test::EventCount;
using face_test::FaceHost;
using vcl_test::VclTest;

// The tests place controls on a headless form, drive them with simulated clicks, drags and keys or
// with control messages sent through Perform, and compare the resulting properties with expected
// values. Mouse coordinates count from the top left of the control that is named, not from the
// form. EventCount supplies a handler that counts its calls, which shows whether an action raised
// the event and how often. Within a test the steps build on each other: a position, selection or
// count checked late is the sum of the earlier actions, so a new step in the middle shifts the
// numbers after it.
TEST_F(VclTest, RadioButtonsOfOneParentExcludeEachOther) {
  FaceHost host;
  auto* a = host.add<TRadioButton>(8, 8, 100, 17);
  auto* b = host.add<TRadioButton>(8, 28, 100, 17);
  auto* c = host.add<TRadioButton>(8, 48, 100, 17);
  auto* group = host.add<TGroupBox>(150, 8, 120, 60);
  // The form owns this button but the group box is its parent; exclusion goes by parent, so the
  // two must differ here.
  auto* other = New<TRadioButton>(host.form());
  other->SetParent(group);
  other->SetBounds(8, 16, 100, 17);
  // Checked before the first click, so that a click on b that wrongly reached across parents would
  // show.
  other->SetChecked(true);

  face_test::click(b, 5, 8);
  EXPECT_TRUE(b->Checked());
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(other->Checked()) << "a radio button of another parent keeps its check";
  // The arrow key moves both the check and the focus from b to the next sibling, c.
  face_test::key(b, VK_DOWN);
  EXPECT_TRUE(c->Checked());
  EXPECT_FALSE(b->Checked());
  EXPECT_TRUE(c->Focused());
  face_test::key(c, VK_DOWN);  // wraps round to the first
  EXPECT_TRUE(a->Checked());
  EXPECT_EQ(b->Perform(BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
}

TEST_F(VclTest, RadioGroupSelectsByClicksAndArrowKeys) {
  FaceHost host;
  auto* group = host.add<TRadioGroup>(8, 8, 200, 100);
  for (const char16_t* item : {u"A4", u"A5", u"Letter", u"Legal", u"B5"}) group->Items()->Add(item);
  // Five items in two columns make three rows, so Buttons(3) heads the second column, (200 - 10) /
  // 2 = 95 pixels to the right of Buttons(0).
  group->SetColumns(2);
  EventCount clicks;
  group->SetOnClick(clicks.event());
  // Nothing is selected at first, so the first click below is a real change of the index.
  ASSERT_EQ(group->ItemIndex(), -1);

  // Columns fill downwards: three items in the first column, two in the second.
  EXPECT_EQ(group->Buttons(3)->Left(), group->Buttons(0)->Left() + (group->Width() - 10) / 2);
  EXPECT_EQ(group->Buttons(3)->Top(), group->Buttons(0)->Top());
  EXPECT_GT(group->Buttons(2)->Top(), group->Buttons(1)->Top());

  face_test::click(group->Buttons(3), 5, 5);
  EXPECT_EQ(group->ItemIndex(), 3);
  EXPECT_EQ(clicks.count, 1);
  // The key goes to the button that holds the check, and moving the check by key counts as a
  // click, just as the mouse does.
  face_test::key(group->Buttons(3), VK_DOWN);
  EXPECT_EQ(group->ItemIndex(), 4);
  EXPECT_TRUE(group->Buttons(4)->Checked());
  EXPECT_FALSE(group->Buttons(3)->Checked());
  EXPECT_EQ(clicks.count, 2);
  face_test::key(group->Buttons(4), VK_DOWN);  // wraps round to the first
  EXPECT_EQ(group->ItemIndex(), 0);

  // Set in code: the check moves, no click; out of range values are brought in.
  group->SetItemIndex(2);
  EXPECT_TRUE(group->Buttons(2)->Checked());
  EXPECT_FALSE(group->Buttons(0)->Checked());
  // The three are the mouse click and the two arrow keys; SetItemIndex(2) has added none.
  EXPECT_EQ(clicks.count, 3);
  group->SetItemIndex(99);
  // With five items, 99 is brought down to the last index, 5 - 1 = 4.
  EXPECT_EQ(group->ItemIndex(), 4);
  // Deletes the selected item itself, which is also the last; four remain, so the index has to
  // drop from 4 to 3.
  group->Items()->Delete(4);
  EXPECT_EQ(group->ItemIndex(), 3) << "the check stays on an item that still exists";
  // An index past the last button answers null instead of raising an error.
  EXPECT_EQ(group->Buttons(4), nullptr);

  group->SetEnabled(false);
  face_test::click(group->Buttons(0), 5, 5);
  EXPECT_EQ(group->ItemIndex(), 3) << "a disabled group's buttons ignore clicks";
}

TEST_F(VclTest, SpeedButtonsOfAGroupStayDownOneAtATime) {
  FaceHost host;
  auto* bold = host.add<TSpeedButton>(8, 8, 23, 22);
  auto* italic = host.add<TSpeedButton>(31, 8, 23, 22);
  auto* plain = host.add<TSpeedButton>(60, 8, 23, 22);
  // The shared nonzero index makes the two buttons a group; plain keeps its default and belongs to
  // none.
  bold->SetGroupIndex(1);
  italic->SetGroupIndex(1);
  EventCount clicks;
  plain->SetOnClick(clicks.event());

  face_test::click(bold, 5, 5);
  EXPECT_TRUE(bold->Down());
  face_test::click(italic, 5, 5);
  EXPECT_TRUE(italic->Down());
  EXPECT_FALSE(bold->Down());
  face_test::click(italic, 5, 5);
  EXPECT_TRUE(italic->Down()) << "without AllowAllUp a down button stays down";
  // italic is the button that is down, so the same click that had no effect above now releases it.
  italic->SetAllowAllUp(true);
  face_test::click(italic, 5, 5);
  EXPECT_FALSE(italic->Down());

  face_test::click(plain, 5, 5);
  EXPECT_EQ(clicks.count, 1);
  EXPECT_FALSE(plain->Down()) << "a button without a group springs back";
  // The pressed state must end with the release, or the button would go on acting as if the mouse
  // were held.
  EXPECT_FALSE(plain->ControlState().Contains(csLButtonDown));
}

TEST_F(VclTest, TrackBarFollowsKeysClicksAndTheDraggedThumb) {
  FaceHost host;
  auto* bar = host.add<TTrackBar>(8, 8, 150, 45);  // 0..10, channel from 8 to 142
  EventCount changes;
  bar->SetOnChange(changes.event());
  face_test::key(bar, VK_RIGHT);
  EXPECT_EQ(bar->Position(), 1);
  // Page Down moves two positions here, from 1 to 3, which is the same page that the click on the
  // channel takes below.
  face_test::key(bar, VK_NEXT);
  EXPECT_EQ(bar->Position(), 3);
  face_test::key(bar, VK_END);
  EXPECT_EQ(bar->Position(), 10);
  face_test::key(bar, VK_HOME);
  EXPECT_EQ(bar->Position(), 0);
  // The point 120 itself corresponds to a position of about 8, so landing on 2 proves that the
  // thumb pages and does not jump to the mouse.
  face_test::click(bar, 120, 10);  // right of the thumb: a page towards the click
  EXPECT_EQ(bar->Position(), 2);
  // The thumb of position 2 is centred at 8 + 134 * 2 / 10 = 34; dragged to 75 it lands on 5.
  face_test::drag(bar, TPoint(34, 10), TPoint(75, 10));
  // The thumb's centre at 75 gives (75 - 8) * 10 / 134 = 5 exactly.
  EXPECT_EQ(bar->Position(), 5);
  EXPECT_EQ(bar->Perform(TBM_GETPOS, 0, 0), 5);
  // Four keys, one click and one drag make at least six changes; the drag may report positions on
  // its way, hence no exact count.
  EXPECT_GE(changes.count, 6);
}

TEST_F(VclTest, ScrollBarStepsByArrowsAndPagesAndTakesKeys) {
  FaceHost host;
  auto* bar = host.add<TScrollBar>(8, 8, 200, 16);
  // LargeChange is the step of a click on the track, while PageSize shortens the range that can be
  // reached; both are 10 here but act separately.
  bar->SetLargeChange(10);
  bar->SetPageSize(10);
  face_test::click(bar, 5, 8);  // the left arrow at 0 stays at 0
  EXPECT_EQ(bar->Position(), 0);
  // The bar is 200 wide, so 195 lies on the right arrow, which steps by one.
  face_test::click(bar, 195, 8);
  EXPECT_EQ(bar->Position(), 1);
  face_test::click(bar, 150, 8);  // the track right of the thumb
  // One page on from 1: 1 + LargeChange = 11.
  EXPECT_EQ(bar->Position(), 11);
  face_test::key(bar, VK_END);
  // With a Max of 100 this is 100 - 10 + 1 = 91.
  EXPECT_EQ(bar->Position(), 91) << "the last page starts at Max - PageSize + 1";
  face_test::key(bar, VK_HOME);
  EXPECT_EQ(bar->Position(), 0);
}

// Records the scroll notifications its window receives from an up-down child.
class ScrollListener : public TForm {
 public:
  using TForm::TForm;
  // Records the message first and then passes it on, so the form still handles scrolling as usual.
  void WindowProc(TMessage& Message) override {
    if (Message.Msg == WM_VSCROLL || Message.Msg == WM_HSCROLL) {
      // WParam packs two values: the scroll code in the low word and the position in the high
      // word.
      last_code = LOWORD(static_cast<DWORD_PTR>(Message.WParam));
      // The cast to SHORT restores the sign; without it a position of -1 would read as 65535.
      last_position = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(Message.WParam)));
      ++count;
    }
    TForm::WindowProc(Message);
  }
  int count = 0;
  // -1 stands for no message received yet, as neither the code nor the position expected below is
  // negative.
  int last_code = -1;
  int last_position = -1;
};

TEST_F(VclTest, UpDownStepsWithinItsRangeAndTellsItsParent) {
  // The form is created directly instead of through FaceHost, because the test needs its own form
  // class to catch the notifications.
  auto form = std::unique_ptr<ScrollListener>(New<ScrollListener>(nullptr));
  // Creates the form's window before the up-down becomes its child.
  form->HandleNeeded();
  auto* arrows = New<TUpDown>(form.get());
  arrows->SetParent(form.get());
  arrows->SetBounds(8, 8, 17, 24);
  // With Max at 2 the third click on the upper arrow has nowhere to go.
  arrows->SetMax(2);
  // The control is 24 high: y = 4 hits the upper arrow, which counts up, and y = 20 further down
  // hits the lower one.
  face_test::click(arrows, 8, 4);
  face_test::click(arrows, 8, 4);
  face_test::click(arrows, 8, 4);
  EXPECT_EQ(arrows->Position(), 2);
  // The parent is told of every click, even the third, which leaves the position at 2.
  EXPECT_EQ(form->count, 3);
  EXPECT_EQ(form->last_code, SB_THUMBPOSITION);
  EXPECT_EQ(form->last_position, 2);
  face_test::click(arrows, 8, 20);
  EXPECT_EQ(arrows->Perform(UDM_GETPOS32, 0, 0), 1);
  arrows->SetWrap(true);
  // From 1 the first key reaches Min, 0, and the second goes round to Max, 2.
  face_test::key(arrows, VK_DOWN);
  face_test::key(arrows, VK_DOWN);
  EXPECT_EQ(arrows->Position(), 2) << "wraps from Min to Max";
  WCHAR name[32]{};
  GetClassNameW(arrows->Handle(), name, 32);
  EXPECT_EQ(String(name), u"msctls_updown32");
  // Other code can find the arrows as a direct child of the form by this class name, so the name
  // has to match exactly.
  EXPECT_EQ(FindWindowExA(form->Handle(), nullptr, "msctls_updown32", nullptr), arrows->Handle());
}

TEST_F(VclTest, SplitterShareTheRoomBetweenItsNeighbours) {
  FaceHost host;
  auto* left = host.add<TPanel>(0, 0, 100, 200);
  // No alignment is set: the splitter's neighbours are the panels that touch its edges, at 100 and
  // at 104.
  auto* splitter = host.add<TSplitter>(100, 0, 4, 200);
  auto* right = host.add<TPanel>(104, 0, 150, 200);
  splitter->SetMinSize(40);
  EventCount moved;
  splitter->SetOnMoved(moved.event());
  // The mouse moves 30 to the right, so the left panel grows from 100 to 130 and the right one
  // shrinks from 150 to 120.
  face_test::drag(splitter, TPoint(2, 50), TPoint(32, 50));
  EXPECT_EQ(left->Width(), 130);
  EXPECT_EQ(splitter->Left(), 130);
  EXPECT_EQ(right->Left(), 134);
  EXPECT_EQ(right->Width(), 120);
  EXPECT_EQ(moved.count, 1);
  // Moving 202 to the left would make the left panel 130 - 202 = -72 wide, so MinSize has to stop
  // it at 40.
  face_test::drag(splitter, TPoint(2, 50), TPoint(-200, 50));
  EXPECT_EQ(left->Width(), 40) << "kept at MinSize";
  // The right panel takes up what the left one gives: its edge stays at 104 + 150 = 254.
  EXPECT_EQ(right->Left() + right->Width(), 254) << "the right edge stays";
}

TEST_F(VclTest, HeaderSectionsAreClickedAndResized) {
  FaceHost host;
  auto* header = host.add<THeaderControl>(0, 0, 300, 17);
  for (const char16_t* text : {u"Name", u"Size"}) header->Sections()->Add()->SetText(text);
  // Puts the border between the two sections at x = 100, which the click and the drag below rely
  // on.
  header->Sections()->Items(0)->SetWidth(100);
  header->Sections()->Items(1)->SetMaxWidth(80);
  EventCount clicks;
  EventCount resizes;
  header->SetOnSectionClick(clicks.event());
  header->SetOnSectionResize(resizes.event());
  // x = 120 is inside the second section and far enough from the border at 100 not to grab it.
  face_test::click(header, 120, 8);
  EXPECT_EQ(clicks.count, 1);
  EXPECT_EQ(header->ClickedSection(), header->Sections()->Items(1));
  // Pressing at 99 grabs the border at 100 instead of clicking the first section; 40 pixels of
  // movement make it 140 wide.
  face_test::drag(header, TPoint(99, 8), TPoint(139, 8));
  EXPECT_EQ(header->Sections()->Items(0)->Width(), 140);
  EXPECT_EQ(resizes.count, 1);
  EXPECT_EQ(clicks.count, 1) << "a resize is no click";
  // This grabs the right border of the second section; 100 pixels more would take it well past its
  // MaxWidth of 80.
  face_test::drag(header, TPoint(190, 8), TPoint(290, 8));
  EXPECT_EQ(header->Sections()->Items(1)->Width(), 80) << "kept at MaxWidth";
  RECT r{};
  header->Perform(HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  // The second section starts where the first ends, at 140, and is 80 wide, so it ends at 220.
  EXPECT_EQ(r.left, 140);
  EXPECT_EQ(r.right, 220);
}

TEST_F(VclTest, ProgressAndStatusBarsAnswerTheirMessages) {
  FaceHost host;
  auto* progress = host.add<TProgressBar>(8, 8, 150, 16);
  EXPECT_EQ(progress->Perform(PBM_SETRANGE32, 10, 20), 0);
  // The position was 0 before; the new range of 10 to 20 lifts it to 10.
  EXPECT_EQ(progress->Position(), 10) << "kept within the new range";
  // PBM_SETPOS answers the position it replaces, hence 10 and not 15.
  EXPECT_EQ(progress->Perform(PBM_SETPOS, 15, 0), 10);
  progress->Perform(PBM_SETSTEP, 4, 0);
  progress->Perform(PBM_STEPIT, 0, 0);
  EXPECT_EQ(progress->Perform(PBM_GETPOS, 0, 0), 19);
  // 19 + 4 = 23 is 3 past Max, and those 3 are carried on from Min: 10 + 3 = 13.
  progress->Perform(PBM_STEPIT, 0, 0);
  EXPECT_EQ(progress->Position(), 13) << "past Max it wraps to Min";

  auto* status = host.add<TStatusBar>(0, 200, 300, 19);
  status->Panels()->Add()->SetWidth(80);
  status->Panels()->Add();
  status->Perform(SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(u"Ready"));
  EXPECT_EQ(status->Panels()->Items(1)->Text(), u"Ready");
  int rights[2] = {};
  // The return value is the number of parts, and the array receives their right edges.
  EXPECT_EQ(status->Perform(SB_GETPARTS, 2, reinterpret_cast<LPARAM>(rights)), 2);
  EXPECT_EQ(rights[0], 80);
  // -1 means that the last part reaches to the right end of the bar, whatever width its panel has.
  EXPECT_EQ(rights[1], -1);
  // Part 255 addresses the text of the simple mode, not a panel, and it can be set before that
  // mode is switched on.
  status->Perform(SB_SETTEXTW, 255, reinterpret_cast<LPARAM>(u"Simple"));
  status->Perform(SB_SIMPLE, TRUE, 0);
  EXPECT_TRUE(status->SimplePanel());
  EXPECT_EQ(status->SimpleText(), u"Simple");
}

TEST_F(VclTest, BitButtonKindsBringCaptionResultAndGlyph) {
  FaceHost host;
  auto* ok = host.add<TBitBtn>(8, 8, 75, 25);
  // The kind alone sets the caption, the modal result and the Default flag checked below.
  ok->SetKind(bkOK);
  EXPECT_EQ(ok->Caption(), u"OK");
  EXPECT_EQ(ok->ModalResult(), mrOk);
  EXPECT_TRUE(ok->Default());
  auto* cancel = host.add<TBitBtn>(8, 40, 75, 25);
  cancel->SetKind(bkCancel);
  EXPECT_TRUE(cancel->Cancel());
  // A click on a button that has a modal result passes the result to its form.
  face_test::click(cancel, 10, 10);
  EXPECT_EQ(host.form()->ModalResult(), mrCancel);
}

}  // namespace
