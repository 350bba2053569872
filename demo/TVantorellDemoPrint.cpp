// The two print commands: the window itself with the form printer, test.bmp with the image printer.
#include <cstdint>

#include "demo/TVantorellDemoFit.h"
#include "demo/TVantorellDemoJob.h"
#include "demo/TVantorellDemoMain.h"
#include "demo/TVantorellDemoPrnPage.h"
#include "platform/gdi/gdi_guards.h"
#include "platform/kernel/global_block.h"
#include "platform/user/draw.h"
#include "platform/vcl/printers.h"
#include "platform/vcl/sysutils.h"
#include "printing/PrnDib.h"
#include "printing/PrnForm.h"
#include "printing/PrnUtils.h"

namespace {

const String kAlreadyPrinting = u"Already printing... Please try again later!";
const String kNotFound = u"Error - test.bmp not found in current directory!";
const String kPrinterCorrupt = u"Printer corrupt or not installed!";
const String kNoDialog = u"Abort dialog could not be created!";
const String kAborted = u"Printing Aborted!";
const String kCompleted = u"Printing Completed!";

void abort_job(TPrinter* printer) {
  try {
    if (printer->Printing()) printer->Abort();
  } catch (...) {
  }
}

/// Disables the window and starts the job with its abort dialog. On failure the window is enabled
/// again, the job aborted if it had started, the message shown, and the result is nil.
TAbortDialog* start_job(TPrinter* printer, HWND window, TComponent* owner) {
  EnableWindow(window, FALSE);
  SleepProcHook = &DemoSleepProc;
  try {
    printer->BeginDoc();
  } catch (...) {
    EnableWindow(window, TRUE);
    ShowMessage(kPrinterCorrupt);
    return nullptr;
  }
  TAbortDialog* dialog = PrnCreateAbortDialog(Application->Handle(), owner);
  if (dialog == nullptr) {
    abort_job(printer);
    EnableWindow(window, TRUE);
    ShowMessage(kNoDialog);
  }
  return dialog;
}

/// The engine's message owner while a job's dialog exists; the owner the command found is given back
/// on every way out, so that no later box is owned by a freed dialog.
class MessageOwnerSwap {
 public:
  using Setter = HWND (*)(HWND);
  MessageOwnerSwap(Setter setter, HWND owner) : m_setter(setter), m_previous(setter(owner)) {}
  ~MessageOwnerSwap() { m_setter(m_previous); }
  MessageOwnerSwap(const MessageOwnerSwap&) = delete;
  MessageOwnerSwap& operator=(const MessageOwnerSwap&) = delete;

 private:
  Setter m_setter;
  HWND m_previous;
};

/// The "SleepProc" hook's turn, once before each page.
void sleep_before_page() {
  if (SleepProcHook != nullptr) SleepProcHook();
}

// The message for a failure code of the image printer; empty for a code it does not define.
String dib_result_message(std::int32_t result) {
  switch (result) {
    case USER_ABORT_OR_OTHER_ERROR:
      return u"USER_ABORT_OR_OTHER_ERROR!";
    case MEMORY_WRITE_FAILED:
      return u"MEMORY_WRITE_FAILED";
    case MEMORY_READ_FAILED:
      return u"MEMORY_READ_FAILED";
    case MEMORY_ALLOC_FAILED:
      return u"MEMORY_ALLOC_FAILED";
    case BAD_PARAMETER:
      return u"BAD_PARAMETER";
    default:
      return {};
  }
}

}  // namespace

bool DemoPageInfo(HDC DC, TPrnPageInfo& Info) {
  return PrnGetPageInfo(DC, &Info) != FALSE && Info.UsableWidth > 0 && Info.UsableHeight > 0;
}

// The options of both printers, from the check boxes, in the same order for both.
TPrnFormOptions DemoApplyFormOptions(const TForm1& Form) {
  PrnFormSetReduction(Form.CkBxCompress->Checked() ? 2 : 1, Form.CkBxCompress->Checked() ? 2 : 1);
  if (Form.CkBxWinStretch->Checked()) {
    PrnFormSetReduction(1, 1);
    PrnFormSetWinStretch(-1);
  } else {
    PrnFormSetWinStretch(FALSE);
  }
  PrnFormSetShowErrors(-1);
  PrnFormSetUseDdb(Form.CkBxDDB->Checked() ? -1 : FALSE);
  PrnFormSetSleepAfterBlt(Form.ckbxSleepBlt->Checked() ? 1000 : -1);
  TPrnFormOptions options{};
  options.Size = 16;
  if (Form.CkBxFullColorForm->Checked()) options.FullColor = -1;
  return options;
}

void DemoApplyImageOptions(const TForm1& Form) {
  PrnDibSetReduction(Form.CkBxCompress->Checked() ? 2 : 1, Form.CkBxCompress->Checked() ? 2 : 1);
  if (Form.CkBxWinStretch->Checked()) {
    PrnDibSetReduction(1, 1);
    PrnDibSetWinStretch(-1);
  } else {
    PrnDibSetWinStretch(FALSE);
  }
  PrnDibSetShowErrors(-1);
  PrnDibSetUseDdb(Form.CkBxDDB->Checked() ? -1 : FALSE);
  PrnDibSetSleepAfterBlt(Form.ckbxSleepBlt->Checked() ? 1000 : -1);
}

bool DemoLoadImage(TDemoImage& Image) {
  void* header = nullptr;
  void* bits = nullptr;
  const BOOL loaded = PrnLoadDibFromFile(u"test.bmp", header, bits, Image.Width, Image.Height);
  Image.Bits = kernel::GlobalBlock::adopt(bits);
  Image.Header = kernel::GlobalBlock::adopt(header);
  if (loaded != FALSE) return true;
  Image.Header.reset();
  Image.Bits.reset();
  return false;
}

BOOL DemoPrintFormPage(TCustomForm* Form, HDC DC, const TPrnPageInfo& Info, std::int32_t Column,
                       std::int32_t Row, const TPrnFormOptions& Options, TAbortDialog** Dialog) {
  const std::int32_t W = Info.UsableWidth;
  const std::int32_t H = Info.UsableHeight;
  const TRect clip(0, 0, W, H);
  TSize full{};
  PrnFormGetFullSize(Form, full);
  const TDemoFit fit = DemoFitForm(full.cx, full.cy, W, H, DemoPagesAcross, DemoPagesDown);
  gdi::SavedDC saved(DC);
  MoveWindowOrg(DC, Info.UsableOffsetX, Info.UsableOffsetY);
  IntersectClipRect(DC, 0, 0, W, H);
  return PrnFormPrint(Form, DC, fit.X0 - (Column - 1) * W, fit.Y0 - (Row - 1) * H, fit.DW, fit.DH, clip,
                      &DemoProgressFn, Dialog, {}, {}, &Options);
}

std::int32_t DemoPrintImagePage(const TDemoImage& Image, HDC DC, const TPrnPageInfo& Info,
                                std::int32_t Column, std::int32_t Row, TAbortDialog** Dialog) {
  const std::int32_t W = Info.UsableWidth;
  const std::int32_t H = Info.UsableHeight;
  const TRect clip(0, 0, W, H);
  const TDemoFit fit = DemoFitImage(Image.Width, Image.Height, W, H, DemoPagesAcross, DemoPagesDown);
  gdi::SavedDC saved(DC);
  MoveWindowOrg(DC, Info.UsableOffsetX, Info.UsableOffsetY);
  IntersectClipRect(DC, 0, 0, W, H);
  return PrnDibPrint(DC, fit.X0 - (Column - 1) * W, fit.Y0 - (Row - 1) * H, fit.DW, fit.DH, 0, 0, Image.Width,
                     Image.Height, Image.Header.get(), Image.Bits.get(), nullptr, -1, FALSE, clip,
                     &DemoProgressFn, Dialog);
}

void TForm1::btnPrintFormClick(TObject*) {
  Application->ProcessMessages();
  TPrinter* printer = Printer();
  if (printer->Printing()) {
    ShowMessage(kAlreadyPrinting);
    return;
  }
  if (!PrintDialog1->Execute()) return;
  const TPrnFormOptions options = DemoApplyFormOptions(*this);
  DemoPrintForm(this, options);
}

void DemoPrintForm(TCustomForm* Form, const TPrnFormOptions& Options) {
  TPrinter* printer = Printer();
  HWND window = Form->Handle();
  TAbortDialog* dialog = start_job(printer, window, Form);
  if (dialog == nullptr) return;

  // A page the engine could not finish, a Cancel, or a printer that fails a page or the end of the
  // job (its output is then not written) all end as an aborted job: none is reported as printed.
  bool completed = false;
  try {
    const MessageOwnerSwap owner(&PrnFormSetMessageOwner, dialog->Handle());
    HDC dc = printer->Handle();
    TPrnPageInfo info{};
    if (DemoPageInfo(dc, info)) {
      completed = true;
      for (std::int32_t row = 1; completed && row <= DemoPagesDown; ++row) {
        for (std::int32_t column = 1; completed && column <= DemoPagesAcross; ++column) {
          sleep_before_page();
          PrnSetAbortDialogText(dialog, u"Printing - 0%");
          if (PrnAbortDialogAborted(dialog) != FALSE) {
            completed = false;
            break;
          }
          if (DemoPrintFormPage(Form, dc, info, column, row, Options, &dialog) == FALSE) {
            completed = false;
            break;
          }
          if (column != DemoPagesAcross || row != DemoPagesDown) printer->NewPage();
        }
      }
    }
  } catch (...) {
    completed = false;
  }
  PrnFreeAbortDialog(dialog);
  if (completed) {
    try {
      printer->EndDoc();
    } catch (...) {
      completed = false;
    }
  }
  if (!completed) abort_job(printer);
  EnableWindow(window, TRUE);
  ShowMessage(completed ? kCompleted : kAborted);
}

void TForm1::btnPrintImageClick(TObject*) {
  Application->ProcessMessages();
  TPrinter* printer = Printer();
  if (printer->Printing()) {
    ShowMessage(kAlreadyPrinting);
    return;
  }
  if (!FileExists(u"test.bmp")) {
    ShowMessage(kNotFound);
    return;
  }
  if (!PrintDialog1->Execute()) return;
  DemoApplyImageOptions(*this);

  // The two blocks of test.bmp, released header first, each exactly once on every way out.
  TDemoImage image;
  if (!DemoLoadImage(image)) {
    ShowMessage(u"Bitmap load error");
    return;
  }

  HWND window = Handle();
  TAbortDialog* dialog = start_job(printer, window, this);
  if (dialog == nullptr) return;

  // As for the form: only a job whose every page went out and whose end succeeded is completed. The
  // message of a failed page is the image printer's result code, when it names one.
  bool completed = false;
  String failure = kAborted;
  try {
    const MessageOwnerSwap owner(&PrnDibSetMessageOwner, dialog->Handle());
    HDC dc = printer->Canvas()->Handle();
    TPrnPageInfo info{};
    if (DemoPageInfo(dc, info)) {
      completed = true;
      for (std::int32_t row = 1; completed && row <= DemoPagesDown; ++row) {
        for (std::int32_t column = 1; completed && column <= DemoPagesAcross; ++column) {
          sleep_before_page();
          PrnSetAbortDialogText(dialog, u"Printing - 0%");
          if (PrnAbortDialogAborted(dialog) != FALSE) {
            completed = false;
            break;
          }
          const std::int32_t result = DemoPrintImagePage(image, dc, info, column, row, &dialog);
          if (result < 0) {
            completed = false;
            failure = dib_result_message(result);
            break;
          }
          if (column != DemoPagesAcross || row != DemoPagesDown) printer->NewPage();
        }
      }
    }
  } catch (...) {
    completed = false;
    failure = kAborted;
  }
  image.Header.reset();
  image.Bits.reset();
  PrnFreeAbortDialog(dialog);
  if (completed) {
    try {
      printer->EndDoc();
    } catch (...) {
      completed = false;
      failure = kAborted;
    }
  }
  if (!completed) abort_job(printer);
  EnableWindow(window, TRUE);
  if (completed) {
    ShowMessage(kCompleted);
  } else if (!failure.empty()) {
    ShowMessage(failure);
  }
}
