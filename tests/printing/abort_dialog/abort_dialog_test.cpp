// The abort dialog: its layout, the pump that takes only its own messages, Cancel, and the nil-safe
// helpers.
#include <memory>

#include "printing/PrnUtils.h"
#include "tests/platform/vcl/vcl_test.h"

namespace {

using vcl_test::VclTest;

// Creates the abort dialog through the Prn helper functions and checks what a printing loop relies
// on. Cancel is noticed only when PrnAbortDialogAborted polls: the poll handles the dialog's
// waiting messages and then reports the flag. Messages are therefore posted to the queue first,
// and the queue's length before and after shows what the poll took. A dialog made without an owner
// is released with PrnFreeAbortDialog, while one with an owner can be left to it.
TEST_F(VclTest, AbortDialogIsBuiltFromItsDescription) {
  auto owner = std::make_unique<TComponent>(nullptr);
  TAbortDialog* d = PrnCreateAbortDialog(Application->Handle(), owner.get());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Owner(), owner.get());
  EXPECT_EQ(d->Caption(), u"Printing");
  EXPECT_EQ(d->ClientWidth(), 174);
  EXPECT_EQ(d->ClientHeight(), 98);
  EXPECT_TRUE(d->Visible());
  EXPECT_TRUE(IsWindowVisible(d->Handle()));
  ASSERT_NE(d->btnCancel, nullptr);
  // The rectangle is left, top, right, bottom, so the button is 75 wide and 25 high.
  EXPECT_EQ(d->btnCancel->BoundsRect(), TRect(48, 32, 123, 57));
  EXPECT_EQ(d->btnCancel->Caption(), u"&Cancel");
  EXPECT_TRUE(d->btnCancel->Default());
  // A negative font height asks for the height of the characters, without the internal leading
  // that a positive cell height includes.
  EXPECT_EQ(d->Font()->Height(), -11);

  const auto style = static_cast<DWORD>(GetWindowLongW(d->Handle(), GWL_STYLE));
  const auto ex_style = static_cast<DWORD>(GetWindowLongW(d->Handle(), GWL_EXSTYLE));
  EXPECT_EQ(style & WS_SYSMENU, 0u) << "no system menu, so no close box";
  EXPECT_NE(ex_style & WS_EX_TOPMOST, 0u);
  EXPECT_NE(ex_style & WS_EX_DLGMODALFRAME, 0u);
  RECT r{};
  GetWindowRect(d->Handle(), &r);
  EXPECT_EQ((r.left + r.right) / 2, Screen->Width() / 2) << "centred on the screen";
  // For a popup window GetParent gives the owner window, not a containing parent.
  EXPECT_EQ(GetParent(d->Handle()), Application->Handle());

  owner.reset();  // the owner takes the dialog with it
}

TEST_F(VclTest, ADialogThatCouldNotBeMadeLeavesNothingWithItsOwner) {
  auto owner = std::make_unique<TComponent>(nullptr);
  HWND application = Application->Handle();  // the application's window lives on; count the others
  const std::size_t windows = user::testing::live_windows();
  user::testing::refuse_window_class(u"TAbortDialog");
  EXPECT_EQ(PrnCreateAbortDialog(application, owner.get()), nullptr);
  // The refusal lasts until it is reset, so it must be lifted before the dialog below is made.
  user::testing::refuse_window_class({});
  EXPECT_EQ(owner->ComponentCount(), 0);
  EXPECT_EQ(user::testing::live_windows(), windows);
  // So the next dialog of the same owner can be made under the same name.
  TAbortDialog* d = PrnCreateAbortDialog(Application->Handle(), owner.get());
  ASSERT_NE(d, nullptr);
  PrnFreeAbortDialog(d);
}

TEST_F(VclTest, CancelIsSeenAtTheNextPollAndOtherWindowsKeepTheirMessages) {
  auto other = std::unique_ptr<TForm>(New<TForm>(nullptr));
  auto* other_button = New<TButton>(other.get());
  other_button->SetParent(other.get());
  int other_clicks = 0;
  struct Counter {
    int* n;
    void click(TObject*) { ++*n; }
  } counter{&other_clicks};
  other_button->SetOnClick(MakeEvent<&Counter::click>(&counter));

  TAbortDialog* d = PrnCreateAbortDialog(Application->Handle(), nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(PrnAbortDialogAborted(d), FALSE);

  // Posted first, so the poll has to pass over this message to reach the two for Cancel behind it.
  PostMessageW(other_button->Handle(), BM_CLICK, 0, 0);
  PostMessageW(d->btnCancel->Handle(), WM_LBUTTONDOWN, 0, MAKELONG(10, 10));
  PostMessageW(d->btnCancel->Handle(), WM_LBUTTONUP, 0, MAKELONG(10, 10));
  // Queued, not yet seen.
  EXPECT_EQ(user::testing::queued_messages(), 3u);

  PrnSetAbortDialogText(d, u"Printing - 33%");
  EXPECT_EQ(d->Caption(), u"Printing - 33%");
  EXPECT_EQ(PrnAbortDialogAborted(d), -1) << "true with all bits set";
  // No message for the dialog is left by now, so this answer comes from the state kept since the
  // first poll.
  EXPECT_EQ(PrnAbortDialogAborted(d), -1) << "and it stays so";
  EXPECT_EQ(other_clicks, 0);
  // Of the three queued messages the poll took the mouse press and release.
  EXPECT_EQ(user::testing::queued_messages(), 1u) << "the other window's click is still queued";
  PrnFreeAbortDialog(d);

  // A new dialog starts uncancelled.
  TAbortDialog* next = PrnCreateAbortDialog(Application->Handle(), nullptr);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(PrnAbortDialogAborted(next), FALSE);
  PrnFreeAbortDialog(next);

  // The general pump takes messages for every window, so the click that waited through both
  // dialogs now arrives.
  Application->ProcessMessages();
  EXPECT_EQ(other_clicks, 1);
}

TEST_F(VclTest, ReturnClicksTheDefaultCancelButton) {
  TAbortDialog* d = PrnCreateAbortDialog(Application->Handle(), nullptr);
  ASSERT_NE(d, nullptr);
  // The key is only queued here; the poll on the next line has to deliver it and turn it into a
  // click.
  PostMessageW(d->btnCancel->Handle(), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(PrnAbortDialogAborted(d), -1);
  PrnFreeAbortDialog(d);
}

TEST_F(VclTest, HelpersAcceptNil) {
  EXPECT_EQ(PrnAbortDialogAborted(nullptr), FALSE);
  // This call and the next give no result to compare, so they pass by returning.
  PrnSetAbortDialogText(nullptr, u"Printing - 0%");
  PrnFreeAbortDialog(nullptr);
}

}  // namespace
