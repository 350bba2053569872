// The main window's start-up, show handling, links and the progress callback of both print commands.
#include "demo/TVantorellDemoMain.h"

#include <cctype>
#include <filesystem>
#include <string>

#include "demo/TVantorellDemoGallery.h"
#include "demo/TVantorellDemoPreview.h"
#include "platform/host/shellapi.h"
#include "platform/kernel/unicode.h"
#include "platform/vcl/printers.h"
#include "platform/vcl/sysutils.h"
#include "printing/PrnUtils.h"

#ifndef TVANTORELL_WEB_SITE
#define TVANTORELL_WEB_SITE ""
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

namespace {
// The site is chosen when building (TVANTORELL_WEB_SITE); without one the links open the local copy
// that the build writes beside the program, so they work without a network. The program reads no
// settings at run time.
String web_base() {
  const std::string configured = TVANTORELL_WEB_SITE;
  if (!configured.empty()) return kernel::to_utf16(configured);
  const String program = Application->ExeName();
  std::error_code ec;
  const std::filesystem::path dir = program.empty()
                                        ? std::filesystem::current_path(ec)
                                        : std::filesystem::path(kernel::to_utf8(program)).parent_path();
  // A path is an address only with its unusual bytes (blanks, '%', '#', '?', non-ASCII) escaped.
  std::string address = "file://";
  for (unsigned char c : (dir / "TVantorellDemo-site").string()) {
    if (std::isalnum(c) != 0 ||
        std::string_view("/-._~").find(static_cast<char>(c)) != std::string_view::npos) {
      address.push_back(static_cast<char>(c));
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      address += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return kernel::to_utf16(address);
}
}  // namespace

const String WebBase = web_base();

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
  make_window_menu();
}

void TForm1::make_window_menu() {
  WindowMenu = New<TPopupMenu>(this);
  const auto add = [&](const char16_t* caption, WORD key, const TNotifyEvent& click) {
    TMenuItem* item = New<TMenuItem>(this);
    item->SetCaption(caption);
    item->SetShortCut(ShortCut(key, scCtrl | scShift));
    item->SetOnClick(click);
    WindowMenu->Items()->Add(item);
  };
  add(u"Print preview of the &form...", 'F', MakeEvent<&TForm1::PreviewFormClick>(this));
  add(u"Print preview of the &image...", 'I', MakeEvent<&TForm1::PreviewImageClick>(this));
  add(u"Control &gallery...", 'G', MakeEvent<&TForm1::GalleryClick>(this));
  SetPopupMenu(WindowMenu);
}

void TForm1::open_preview(DemoPreviewJob Kind) {
  // Not while a job prints this window: the preview would run a second job on the engine.
  if (Printer()->Printing()) return;
  ShowDemoPreview(this, Kind);
}

void TForm1::PreviewFormClick(TObject*) { open_preview(DemoPreviewJob::Form); }
void TForm1::PreviewImageClick(TObject*) { open_preview(DemoPreviewJob::Image); }
void TForm1::GalleryClick(TObject*) { ShowControlGallery(this); }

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
