// The main window's start-up, show handling, links and the progress callback of both print commands.
#include "demo/TVantorellDemoMain.h"

#include <string>

#include "platform/host/shellapi.h"
#include "platform/vcl/printers.h"
#include "platform/vcl/sysutils.h"
#include "printing/PrnUtils.h"

#ifndef TVANTORELL_WEB_BASE
#define TVANTORELL_WEB_BASE "https://www.example.com"
#endif

#define TVANTORELL_STR2(x) #x
#define TVANTORELL_STR(x) TVANTORELL_STR2(x)

// The build tag names the compiler that made this build, so a screenshot or a printout of the window
// tells which build a report is about.
#if defined(__clang__)
#define TVANTORELL_BUILD_TAG "-Clang" TVANTORELL_STR(__clang_major__)
#elif defined(__GNUC__)
#define TVANTORELL_BUILD_TAG "-GCC" TVANTORELL_STR(__GNUC__)
#else
#define TVANTORELL_BUILD_TAG "-CXX"
#endif

TForm1* Form1 = nullptr;

// The site is chosen when building (TVANTORELL_WEB_BASE); the program reads no settings at run time.
const String WebBase = u"" TVANTORELL_WEB_BASE;

String DemoCaption() {
  // "x86" names the platform the product is released for, a 32-bit Windows program; it is part of the
  // product's name as users quote it, so it stays the same whatever machine this build runs on.
  return u"TVantorell Form & Image Printer - V6.0" TVANTORELL_BUILD_TAG "x86";
}

void TForm1::FormCreate(TObject*) {
  SetCaption(DemoCaption());
  if (FileExists(u"test.bmp")) {
    Image1->Picture()->LoadFromFile(u"test.bmp");
  } else {
    ShowMessage(u"Error - test.bmp not found in current directory!");
  }
  lbSalesMailTo->SetCursor(crHandPoint);
  lbSupportMailTo->SetCursor(crHandPoint);
}

void TForm1::FormShow(TObject*) {
  Application->ProcessMessages();
  Application->ProcessMessages();
}

void TForm1::WMShowWindow(TMessage& Message) {
  // The window stays on screen while a job prints it or holds it disabled.
  if (Message.WParam == 0 && Printer()->Printing()) {
    Message.Result = 1;
    return;
  }
  TCustomForm::WMShowWindow(Message);
}

void TForm1::open_link(const String& Address) {
  // A link that cannot be opened fails silently.
  ShellExecuteW(Handle(), nullptr, Address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TForm1::btnHomePageClick(TObject*) { open_link(WebBase + u"/tvantorell/index.htm"); }
void TForm1::btnDocsClick(TObject*) { open_link(WebBase + u"/tvantorell/TVantorellDocs.htm"); }
void TForm1::btnBuyFormPrinterClick(TObject*) { open_link(WebBase + u"/order/tvantorellformprinter.htm"); }
void TForm1::btnBuyImagePrinterClick(TObject*) { open_link(WebBase + u"/order/tvantorellimageprinter.htm"); }

void TForm1::lbSalesMailToClick(TObject*) {
  open_link(WebBase + u"/cgi-bin/emg.cgi?WebRet=" + WebBase +
            u"/tvantorell/index.htm&EmTo=sales&GetForm=TRUE");
}

void TForm1::lbSupportMailToClick(TObject*) {
  open_link(WebBase + u"/cgi-bin/emg.cgi?WebRet=" + WebBase +
            u"/tvantorell/index.htm&EmTo=support&GetForm=TRUE");
}

std::int32_t DemoProgressFn(std::int32_t TileNumber, std::int32_t TileCount, void* UserData) {
  TAbortDialog* dialog = UserData != nullptr ? *static_cast<TAbortDialog**>(UserData) : nullptr;
  const auto number = static_cast<std::uint32_t>(TileNumber);
  const auto count = static_cast<std::uint32_t>(TileCount);
  // Exact integers: a floating-point quotient could show 28% for 29 of 100 tiles. A count of 0 never
  // comes from the engines; it shows 0 rather than dividing by zero.
  const std::uint64_t percent = count == 0 ? 0 : std::uint64_t{number} * 100 / count;
  String text = u"Printing - ";
  for (char c : std::to_string(percent)) text.push_back(static_cast<char16_t>(c));
  text += u"%";
  PrnSetAbortDialogText(dialog, text);
  return PrnAbortDialogAborted(dialog) != FALSE ? FALSE : -1;
}
