// The main window: its controls and caption, the start without test.bmp, the refusal to hide while
// printing, the progress callback and the links.
#include <tuple>

#include "demo/TVantorellDemoPrnPage.h"
#include "demo_fixture.h"
#include "platform/kernel/kernel_testing.h"
#include "printing/PrnUtils.h"

namespace {

using demo_test::DemoTest;

// Cuts each UTF-16 unit down to one char, so the result equals the text only while it is ASCII. A
// unit above 0x7F would come out as a single byte that is not valid UTF-8, which is why callers
// should pass only plain ASCII names, captions and addresses.
std::string utf8(const String& s) {
  std::string out;
  for (char16_t c : s) out.push_back(static_cast<char>(c));
  return out;
}

TEST_F(DemoTest, WindowHasItsControlsCaptionAndPicture) {
  put_sample();
  TForm1* f = make_form();
  EXPECT_TRUE(user::shown_message_boxes().empty());

  const std::string caption = utf8(f->Caption());
  const std::string head = "TVantorell Form & Image Printer - V6.0-";
  // Has to be an ASSERT: the checks below count back from the caption's end and forward from the
  // 39 characters of head, and substr with an offset past the end throws.
  ASSERT_EQ(caption.substr(0, head.size()), head);
  EXPECT_EQ(caption.substr(caption.size() - 3), "x86");
  EXPECT_EQ(caption.find(' ', head.size()), std::string::npos) << "no blanks in the build tag";
  // Strictly greater, because head plus "x86" alone makes 39 + 3 = 42 characters. At least 43 are
  // needed for a tag to stand between them.
  EXPECT_GT(caption.size(), head.size() + 3) << "a toolchain tag between the version and x86";

  EXPECT_EQ(f->Width(), 483);
  EXPECT_EQ(f->Height(), 545);
  EXPECT_EQ(f->Position(), poScreenCenter);
  EXPECT_FALSE(f->Scaled());
  EXPECT_EQ(f->Font()->Name(), u"Arial");

  struct Expected {
    TControl* control;
    TRect bounds;
    // A null caption skips the comparison, as for Image1. An empty string does not: it demands
    // that the panel's caption really is empty.
    const char16_t* caption;
  };
  // Rectangles are left, top, right, bottom, relative to the control's parent. That is why
  // lbSalesMailTo sits at (6, 14) although its group box starts at (235, 401).
  const Expected controls[] = {
      {f->lbWhatIsIs, TRect(102, 2, 370, 21), u"!!!No more blank or garbled pages!!!"},
      {f->Panel1, TRect(8, 24, 465, 113), u""},
      {f->Panel2, TRect(8, 117, 465, 175), u""},
      {f->Panel3, TRect(8, 179, 465, 237), u""},
      {f->btnPrintForm, TRect(8, 242, 225, 267), u"Print this form!"},
      {f->btnPrintImage, TRect(8, 278, 225, 303), u"Print the image!"},
      {f->btnHomePage, TRect(9, 315, 226, 340), u"Go to the TVantorell Homepage!"},
      {f->btnDocs, TRect(8, 351, 225, 376), u"Let me see the online docs!"},
      {f->btnBuyFormPrinter, TRect(8, 388, 225, 413), u"BuyIt! - TVantorellFormPrinter"},
      {f->btnBuyImagePrinter, TRect(8, 425, 225, 450), u"BuyIt! - TVantorellImagePrinter"},
      {f->Image1, TRect(236, 243, 465, 395), nullptr},
      {f->GroupBoxQuestionsAndProblems, TRect(235, 401, 466, 451), u" Questions or Problems? "},
      {f->lbSalesMailTo, TRect(6, 14, 225, 28), u"Email Webform: Quorvanta Sales"},
      {f->lbSupportMailTo, TRect(6, 31, 225, 45), u"Email Webform: Quorvanta Support"},
      {f->GroupBoxOptions, TRect(8, 455, 466, 501), u" Options (often useful for troublesome printers) "},
      {f->CkBxDDB, TRect(6, 18, 46, 35), u"DDB"},
      {f->CkBxCompress, TRect(57, 18, 125, 35), u"Compress"},
      {f->CkBxWinStretch, TRect(136, 18, 209, 35), u"WinStretch"},
      {f->CkBxFullColorForm, TRect(216, 18, 302, 35), u"FullColorForm"},
      {f->CkBxSleep, TRect(312, 18, 385, 35), u"SleepProc"},
      {f->ckbxSleepBlt, TRect(390, 18, 447, 35), u"SleepBlt"},
  };
  for (const Expected& e : controls) {
    // Stops the test before the null pointer is dereferenced on the next lines.
    ASSERT_NE(e.control, nullptr);
    EXPECT_EQ(e.control->BoundsRect(), e.bounds) << utf8(e.control->Name());
    if (e.caption != nullptr) {
      EXPECT_EQ(e.control->Caption(), e.caption) << utf8(e.control->Name());
    }
  }
  EXPECT_EQ(f->Label11->Caption(), u"TVantorellFormPrinter");
  EXPECT_EQ(f->Label12->Caption(), u"TVantorellImagePrinter ");
  for (TLabel* blue : {f->lbWhatIsIs, f->Label11, f->Label12, f->lbSalesMailTo}) {
    EXPECT_EQ(blue->Font()->Color(), clBlue) << utf8(blue->Name());
    EXPECT_TRUE(blue->Font()->Style().Contains(fsBold)) << utf8(blue->Name());
  }
  EXPECT_TRUE(f->lbSalesMailTo->Font()->Style().Contains(fsUnderline));
  EXPECT_TRUE(f->btnPrintForm->Font()->Style().Contains(fsBold));
  EXPECT_FALSE(f->CkBxDDB->Font()->Style().Contains(fsBold)) << "check boxes are regular in a bold box";
  for (TCheckBox* box : {f->CkBxDDB, f->CkBxCompress, f->CkBxWinStretch, f->CkBxFullColorForm, f->CkBxSleep,
                         f->ckbxSleepBlt}) {
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(box->Parent(), f->GroupBoxOptions);
  }
  EXPECT_EQ(f->btnPrintForm->TabOrder(), 0);
  EXPECT_EQ(f->GroupBoxOptions->TabOrder(), 6);
  EXPECT_EQ(f->GroupBoxQuestionsAndProblems->TabOrder(), 7);
  EXPECT_EQ(f->lbSalesMailTo->Cursor(), crHandPoint);
  EXPECT_EQ(f->lbSupportMailTo->Cursor(), crHandPoint);
  EXPECT_TRUE(f->Image1->Stretch());
  // The picture keeps its own size whatever the control measures: 640 x 480 here, stretched into
  // an Image1 of 465 - 236 = 229 by 395 - 243 = 152.
  EXPECT_EQ(f->Image1->Picture()->Width(), 640);
  EXPECT_EQ(f->Image1->Picture()->Height(), 480);
  ASSERT_NE(f->PrintDialog1, nullptr);
}

TEST_F(DemoTest, StartWithoutOrWithABadTestBmp) {
  TForm1* f = make_form();
  // No picture was put in place before the form was made, so exactly one box is expected. The
  // ASSERT also guards the index 0 below.
  ASSERT_EQ(user::shown_message_boxes().size(), 1u);
  EXPECT_EQ(user::shown_message_boxes()[0].text, "Error - test.bmp not found in current directory!");
  EXPECT_EQ(f->Image1->Picture()->Width(), 0);
  // A missing file does not cut the form's setup short: the hand cursor is still set, unlike in
  // the bad-file case below.
  EXPECT_EQ(f->lbSalesMailTo->Cursor(), crHandPoint);
  FreeAndNil(Form1);

  // A file that is no bitmap: the platform's error box, the hand cursors skipped, the window still made.
  user::clear_shown_message_boxes();
  put_file("not a bitmap at all");
  f = make_form();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(user::shown_message_boxes().size(), 1u);
  EXPECT_NE(user::shown_message_boxes()[0].text, "Error - test.bmp not found in current directory!");
  EXPECT_EQ(f->Image1->Picture()->Width(), 0);
  EXPECT_EQ(f->lbSalesMailTo->Cursor(), crDefault);
}

TEST_F(DemoTest, HidingIsRefusedOnlyWhilePrinting) {
  put_sample();
  TForm1* f = make_form();
  f->Show();
  // Idle: both requests reach the default handling (which answers 0).
  EXPECT_EQ(f->Perform(WM_SHOWWINDOW, FALSE, 0), 0);
  EXPECT_EQ(f->Perform(WM_SHOWWINDOW, TRUE, 0), 0);

  Printer()->BeginDoc();
  // With WM_SHOWWINDOW a wParam of FALSE means the window is about to be hidden. The answer 1
  // instead of the default 0 is how the form reports its refusal.
  EXPECT_EQ(f->Perform(WM_SHOWWINDOW, FALSE, 0), 1) << "hiding refused";
  EXPECT_EQ(f->Perform(WM_SHOWWINDOW, TRUE, 0), 0) << "showing is always handled";
  // Ends the print job so that the last check runs idle again, proving that the refusal follows
  // the printer's state and does not stick.
  Printer()->Abort();
  EXPECT_EQ(f->Perform(WM_SHOWWINDOW, FALSE, 0), 0);
}

TEST_F(DemoTest, ProgressShowsTruncatedPercentAndStopsAfterCancel) {
  TAbortDialog* dialog = PrnCreateAbortDialog(Application->Handle(), nullptr);
  ASSERT_NE(dialog, nullptr);
  // Number, count and expected caption. Both numbers are read as unsigned 32-bit values and the
  // product needs more than 32 bits: 0x40000000 * 100 is 107374182400, which divided by 4294967295
  // truncates to 25. Likewise 1 of 3 gives 100 / 3 = 33.
  const std::tuple<std::int32_t, std::int32_t, const char16_t*> cases[] = {
      {1, 3, u"Printing - 33%"},
      {3, 3, u"Printing - 100%"},
      {29, 100, u"Printing - 29%"},  // a floating-point quotient would give 28
      {0, 7, u"Printing - 0%"},
      {-1, -1, u"Printing - 100%"},  // unsigned: 4294967295 of 4294967295
      {0x40000000, -1, u"Printing - 25%"},
  };
  for (const auto& [number, count, text] : cases) {
    // The callback gets the address of the dialog pointer, not the dialog itself. It answers -1 to
    // go on and FALSE to stop.
    EXPECT_EQ(DemoProgressFn(number, count, &dialog), -1) << number << "/" << count;
    EXPECT_EQ(dialog->Caption(), text) << number << "/" << count;
  }
  dialog->btnCancelClick(nullptr);
  EXPECT_EQ(DemoProgressFn(1, 2, &dialog), FALSE);
  EXPECT_EQ(DemoProgressFn(2, 2, &dialog), FALSE) << "and it keeps answering stop";
  PrnFreeAbortDialog(dialog);

  // The argument is still a valid address; only the pointer stored there is null.
  TAbortDialog* none = nullptr;
  EXPECT_EQ(DemoProgressFn(1, 2, &none), -1) << "no dialog: nothing to cancel";
}

TEST_F(DemoTest, LinksOpenTheirAddressesWithTheShell) {
  put_sample();
  TForm1* f = make_form();
  const std::string base = utf8(WebBase);
  // Used twice: as the home button's own address and as the WebRet value inside both mail form
  // addresses.
  const std::string home = base + "/tvantorell/index.htm";
  const std::pair<TControl*, std::string> links[] = {
      {f->btnHomePage, home},
      {f->btnDocs, base + "/tvantorell/TVantorellDocs.htm"},
      {f->btnBuyFormPrinter, base + "/order/tvantorellformprinter.htm"},
      {f->btnBuyImagePrinter, base + "/order/tvantorellimageprinter.htm"},
      {f->lbSalesMailTo, base + "/cgi-bin/emg.cgi?WebRet=" + home + "&EmTo=sales&GetForm=TRUE"},
      {f->lbSupportMailTo, base + "/cgi-bin/emg.cgi?WebRet=" + home + "&EmTo=support&GetForm=TRUE"},
  };
  // Clicks run in table order, and the loop below relies on it by matching request i with link i.
  for (const auto& [control, address] : links) control->Click();
  const auto& requests = host::recorded_shell_requests();
  // Equal counts are required first, since the loop runs over the requests and indexes links with
  // the same i.
  ASSERT_EQ(requests.size(), std::size(links));
  for (std::size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].file, links[i].second);
    EXPECT_EQ(requests[i].owner, f->Handle());
    EXPECT_EQ(requests[i].operation, "");
    EXPECT_EQ(requests[i].parameters, "");
    EXPECT_EQ(requests[i].directory, "");
    EXPECT_EQ(requests[i].show, SW_SHOWNORMAL);
  }
  EXPECT_TRUE(user::shown_message_boxes().empty());
}

TEST_F(DemoTest, SleepProcSleepsOnlyWithItsBoxChecked) {
  put_sample();
  TForm1* f = make_form();
  // Must exist before the first DemoSleepProc call, because both the empty and the single-entry
  // check read what it has recorded.
  kernel::testing::ScopedSleepRecorder sleeps;
  DemoSleepProc();
  EXPECT_TRUE(sleeps.calls().empty());
  f->CkBxSleep->SetChecked(true);
  DemoSleepProc();
  ASSERT_EQ(sleeps.calls().size(), 1u);
  EXPECT_EQ(sleeps.calls()[0], 1000u);
}

}  // namespace
