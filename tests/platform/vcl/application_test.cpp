// The application object: main form, message loop, the standard error box; the screen; ShowMessage.
#include <memory>
#include <utility>
#include <vector>

#include "platform/gdi/gdi_testing.h"
#include "platform/host/display.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/sysutils.h"
#include "tests/platform/vcl/paint_fixture.h"
#include "tests/platform/vcl/vcl_test.h"

// Checks that an exception from an event handler or from form creation ends up as one recorded
// message box while the program carries on, and that closing the main form ends Run. Events mostly
// arrive as posted messages, which ProcessMessages or Run then delivers, and the tests read
// user::shown_message_boxes() for what was reported. Two form classes act as probes: one throws
// from its OnCreate handler, the other records the CM_CHILDKEY messages it gets. Application is
// shared state, as are the display hooks, so the tests that create forms through it free them, and
// the display test puts the former hooks back.
class TFailingForm : public TForm {
  VCL_DECLARE_CLASS(TFailingForm)
 public:
  explicit TFailingForm(TComponent* AOwner) : TForm(AOwner) {
    // Set in the constructor so that the handler is in place by the time creation fires OnCreate.
    // The test calls nothing between New and its checks, so the event has to fire inside New.
    SetOnCreate(MakeEvent<&TFailingForm::FormCreate>(this));
  }
  void FormCreate(TObject*) {
    // Set before the throw, so the test can tell a handler that ran and failed from one that was
    // not called.
    create_started = true;
    throw EInvalidGraphic(u"Bitmap image is not valid");
  }
  bool create_started = false;
};
VCL_DEFINE_CLASS(TFailingForm, TForm)

// A form that notes every key it previews, with the control it was pressed in, and keeps Tab.
class TKeyWatchForm : public TForm {
  VCL_DECLARE_CLASS(TKeyWatchForm)
 public:
  using TForm::TForm;
  // The key code comes first, then the address of the control that had the focus, as an LPARAM.
  std::vector<std::pair<WPARAM, LPARAM>> heard;
  void WindowProc(TMessage& Message) override {
    if (Message.Msg != CM_CHILDKEY) {
      // The other messages must reach TForm, or the window would lose its normal handling.
      // CM_CHILDKEY stops here.
      TForm::WindowProc(Message);
      return;
    }
    heard.emplace_back(Message.WParam, Message.LParam);
    // A result other than 0 says the key is taken. Tab gives 1 and so moves no focus; 'A' gives 0
    // and goes on to the control.
    Message.Result = Message.WParam == VK_TAB ? 1 : 0;
  }
};
VCL_DEFINE_CLASS(TKeyWatchForm, TForm)

namespace {

using vcl_test::VclTest;

struct Thrower {
  void click(TObject*) { throw EConvertError(u"'abc' is not a valid integer value"); }
};

TEST_F(VclTest, AnExceptionOutOfAHandlerIsShownInTheErrorBox) {
  Application->SetTitle(u"TVantorellDemo");
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  auto* button = New<TButton>(form.get());
  button->SetParent(form.get());
  Thrower thrower;
  button->SetOnClick(MakeEvent<&Thrower::click>(&thrower));

  // Posted, not sent, so the handler throws inside ProcessMessages and not in a call made by the
  // test.
  PostMessageW(button->Handle(), BM_CLICK, 0, 0);
  Application->ProcessMessages();  // the loop survives the exception
  ASSERT_EQ(user::shown_message_boxes().size(), 1u);
  // The exception's own message has no full stop; the error box adds it.
  EXPECT_EQ(user::shown_message_boxes()[0].text, "'abc' is not a valid integer value.");
  EXPECT_EQ(user::shown_message_boxes()[0].caption, "TVantorellDemo");
  EXPECT_EQ(user::shown_message_boxes()[0].type & MB_ICONERROR, MB_ICONERROR);

  // Dispatch delivers at once and lets the exception reach its caller.
  TMessage click{BM_CLICK, 0, 0, 0};
  EXPECT_THROW(button->Dispatch(click), EConvertError);
}

// With KeyPreview the form hears each key pressed in any of its controls first, and a key it answers
// for goes no further (Tab then moves no focus); without it the form hears none.
TEST_F(VclTest, KeyPreviewGivesTheFormEachKeyFirst) {
  auto form = std::unique_ptr<TKeyWatchForm>(New<TKeyWatchForm>(nullptr));
  auto* first = New<TButton>(form.get());
  first->SetParent(form.get());
  auto* second = New<TButton>(form.get());
  second->SetParent(form.get());
  second->SetTop(40);
  form->Show();
  first->SetFocus();
  const auto press = [&](UINT key) {
    // Both messages are posted before either is delivered, so the key-up goes to the control that
    // had the focus at the press, even when Tab moves it.
    PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
    PostMessageW(GetFocus(), WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    Application->ProcessMessages();
  };

  press(VK_TAB);
  EXPECT_TRUE(form->heard.empty());
  EXPECT_EQ(GetFocus(), second->Handle()) << "without KeyPreview Tab reaches the button";

  form->SetKeyPreview(true);
  press('A');
  press(VK_TAB);
  // The first Tab is absent because it came before KeyPreview was set, and the key-up messages add
  // no entries. Both keys name the second button, where that first Tab left the focus.
  const std::vector<std::pair<WPARAM, LPARAM>> expected = {{'A', reinterpret_cast<LPARAM>(second)},
                                                           {VK_TAB, reinterpret_cast<LPARAM>(second)}};
  EXPECT_EQ(form->heard, expected);
  EXPECT_EQ(GetFocus(), second->Handle()) << "the form kept Tab";
}

TEST_F(VclTest, OnCreateFailureIsReportedAndTheFormStillExists) {
  Application->SetTitle(u"Demo");
  // The exception is caught and reported during creation, so New still returns a form for the
  // pointer to own.
  auto form = std::unique_ptr<TFailingForm>(New<TFailingForm>(nullptr));
  EXPECT_TRUE(form->create_started);
  ASSERT_EQ(user::shown_message_boxes().size(), 1u);
  EXPECT_EQ(user::shown_message_boxes()[0].text, "Bitmap image is not valid.");
  form->Show();
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
}

TEST_F(VclTest, FirstCreatedFormIsTheMainFormAndRunEndsWhenItCloses) {
  TForm* first = nullptr;
  TForm* second = nullptr;
  ASSERT_EQ(Application->MainForm(), nullptr);
  Application->CreateForm(first);
  Application->CreateForm(second);
  EXPECT_EQ(Application->MainForm(), first);
  EXPECT_EQ(first->Owner(), Application);
  // Posted before Run so that the loop finds the close request already waiting and can end.
  PostMessageW(first->Handle(), WM_CLOSE, 0, 0);
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  // Closing only hides the form; both forms still exist and are freed below.
  EXPECT_TRUE(first->Visible() == false);
  first->Free();
  second->Free();
  // Freeing the forms also clears the main form, so a later test can start from null as this one
  // demands at its top.
  EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(VclTest, ScreenAndShowMessage) {
  gdi::testing::ScopedScreen screen(1024, 768, 32);
  EXPECT_EQ(Screen->Width(), 1024);
  EXPECT_EQ(Screen->Height(), 768);
  Application->SetTitle(u"TVantorellDemo");
  ShowMessage(u"Printing Completed!");
  ASSERT_EQ(user::shown_message_boxes().size(), 1u);
  EXPECT_EQ(user::shown_message_boxes()[0].text, "Printing Completed!");
  EXPECT_EQ(user::shown_message_boxes()[0].caption, "TVantorellDemo");
  // Compared whole: MB_OK alone, without the error icon that the exception box carries.
  EXPECT_EQ(user::shown_message_boxes()[0].type, MB_OK);
}

TEST_F(VclTest, ApplicationHandleIsKeptOnceItExists) {
  // Asking for the handle makes it exist, so the SetHandle call below comes too late to replace
  // it.
  HWND own = Application->Handle();
  ASSERT_NE(own, nullptr);
  Application->SetHandle(reinterpret_cast<HWND>(0x1234));
  EXPECT_EQ(Application->Handle(), own);
}

// A display host in miniature: windows paint into one bitmap, and waiting for input closes the main form.
class FakeDisplay final : public user::WindowSurface {
 public:
  // The fill colour differs from the form's white, so a pixel nobody painted can be told from an
  // erased one.
  explicit FakeDisplay(TForm* main) : m_main(main), m_screen(200, 150, 32, RGB(1, 2, 3)) {}
  HDC paint_dc(HWND hwnd) override {
    painted.push_back(hwnd);
    // Paired with the RestoreDC in release_paint_dc. All windows share this one DC, so without the
    // pair the origin or clipping set for one paint would carry over into the next.
    SaveDC(m_screen.dc());
    return m_screen.dc();
  }
  void release_paint_dc(HWND, HDC dc) override { RestoreDC(dc, -1); }
  void window_changed(HWND) override {}
  void window_destroyed(HWND) override {}
  // The first wait posts the close request and answers true, so the loop has a message to fetch. A
  // further wait answers false, which keeps Run from waiting for ever.
  bool wait_for_messages() override {
    if (m_closed) return false;
    m_closed = true;
    PostMessageW(m_main->Handle(), WM_CLOSE, 0, 0);
    return true;
  }
  const vcl_test::Surface& screen() const { return m_screen; }
  std::vector<HWND> painted;

 private:
  TForm* m_main;
  vcl_test::Surface m_screen;
  bool m_closed = false;
};

TEST_F(VclTest, DisplayHostSeamTakesPaintingWaitingAndBoxes) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->SetBounds(0, 0, 120, 80);
  main->SetColor(clWhite);
  FakeDisplay display(main);
  int boxes = 0;
  host::DisplayHooks previous = host::install_display(host::DisplayHooks{&display,
                                                                         [&](const user::MessageBoxRecord&) {
                                                                           ++boxes;
                                                                           return IDCANCEL;
                                                                         },
                                                                         {}});
  EXPECT_FALSE(host::headless());
  Application->Run();  // shows the form, paints it, waits once, then the close request ends the loop
  EXPECT_FALSE(display.painted.empty());
  EXPECT_EQ(display.screen().at(10, 10), RGB(255, 255, 255))
      << "the form's client area was erased on the display";
  // The hook's IDCANCEL comes back as the result of MessageBoxW, so the hook both sees the box and
  // answers it.
  EXPECT_EQ(MessageBoxW(nullptr, u"?", u"Demo", MB_OKCANCEL), IDCANCEL);
  // One box in all, so running and closing the form raised none.
  EXPECT_EQ(boxes, 1);
  // Must happen before the test returns, because the installed hooks hold the address of display
  // and a reference to boxes, both locals.
  host::install_display(std::move(previous));
  EXPECT_TRUE(host::headless());
  main->Free();
}

}  // namespace
