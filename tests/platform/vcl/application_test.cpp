// The application object: main form, message loop, the standard error box; the screen; ShowMessage.
#include <memory>

#include "platform/gdi/gdi_testing.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/sysutils.h"
#include "tests/platform/vcl/vcl_test.h"

class TFailingForm : public TForm {
  VCL_DECLARE_CLASS(TFailingForm)
 public:
  explicit TFailingForm(TComponent* AOwner) : TForm(AOwner) {
    SetOnCreate(MakeEvent<&TFailingForm::FormCreate>(this));
  }
  void FormCreate(TObject*) {
    create_started = true;
    throw EInvalidGraphic(u"Bitmap image is not valid");
  }
  bool create_started = false;
};
VCL_DEFINE_CLASS(TFailingForm, TForm)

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

  PostMessageW(button->Handle(), BM_CLICK, 0, 0);
  Application->ProcessMessages();  // the loop survives the exception
  ASSERT_EQ(user::shown_message_boxes().size(), 1u);
  EXPECT_EQ(user::shown_message_boxes()[0].text, "'abc' is not a valid integer value.");
  EXPECT_EQ(user::shown_message_boxes()[0].caption, "TVantorellDemo");
  EXPECT_EQ(user::shown_message_boxes()[0].type & MB_ICONERROR, MB_ICONERROR);

  // Dispatch delivers at once and lets the exception reach its caller.
  TMessage click{BM_CLICK, 0, 0, 0};
  EXPECT_THROW(button->Dispatch(click), EConvertError);
}

TEST_F(VclTest, OnCreateFailureIsReportedAndTheFormStillExists) {
  Application->SetTitle(u"Demo");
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
  PostMessageW(first->Handle(), WM_CLOSE, 0, 0);
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_TRUE(first->Visible() == false);
  first->Free();
  second->Free();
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
  EXPECT_EQ(user::shown_message_boxes()[0].type, MB_OK);
}

TEST_F(VclTest, ApplicationHandleIsKeptOnceItExists) {
  HWND own = Application->Handle();
  ASSERT_NE(own, nullptr);
  Application->SetHandle(reinterpret_cast<HWND>(0x1234));
  EXPECT_EQ(Application->Handle(), own);
}

}  // namespace
