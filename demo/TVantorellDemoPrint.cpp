// The two print commands: the window itself with the form printer, test.bmp with the image printer.
#include <cstdint>

#include "demo/TVantorellDemoFit.h"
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

// The options of both printers, from the check boxes, in the same order for both.
void apply_form_options(const TForm1& form) {
  PrnFormSetReduction(form.CkBxCompress->Checked() ? 2 : 1, form.CkBxCompress->Checked() ? 2 : 1);
  if (form.CkBxWinStretch->Checked()) {
    PrnFormSetReduction(1, 1);
    PrnFormSetWinStretch(-1);
  } else {
    PrnFormSetWinStretch(FALSE);
  }
  PrnFormSetShowErrors(-1);
  PrnFormSetUseDdb(form.CkBxDDB->Checked() ? -1 : FALSE);
  PrnFormSetSleepAfterBlt(form.ckbxSleepBlt->Checked() ? 1000 : -1);
}

void apply_dib_options(const TForm1& form) {
  PrnDibSetReduction(form.CkBxCompress->Checked() ? 2 : 1, form.CkBxCompress->Checked() ? 2 : 1);
  if (form.CkBxWinStretch->Checked()) {
    PrnDibSetReduction(1, 1);
    PrnDibSetWinStretch(-1);
  } else {
    PrnDibSetWinStretch(FALSE);
  }
  PrnDibSetShowErrors(-1);
  PrnDibSetUseDdb(form.CkBxDDB->Checked() ? -1 : FALSE);
  PrnDibSetSleepAfterBlt(form.ckbxSleepBlt->Checked() ? 1000 : -1);
}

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

/// The page metrics; false when the device answers none, or no usable area, which would print
/// nothing and report it as printed.
bool page_info(HDC dc, TPrnPageInfo& info) {
  return PrnGetPageInfo(dc, &info) != FALSE && info.UsableWidth > 0 && info.UsableHeight > 0;
}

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

void TForm1::btnPrintFormClick(TObject*) {
  Application->ProcessMessages();
  TPrinter* printer = Printer();
  if (printer->Printing()) {
    ShowMessage(kAlreadyPrinting);
    return;
  }
  if (!PrintDialog1->Execute()) return;
  apply_form_options(*this);

  TPrnFormOptions options{};
  options.Size = 16;
  if (CkBxFullColorForm->Checked()) options.FullColor = -1;
  DemoPrintForm(this, options);
}

void DemoPrintForm(TCustomForm* Form, const TPrnFormOptions& Options) {
  TPrinter* printer = Printer();
  const std::int32_t PagesAcross = 1;
  const std::int32_t PagesDown = 1;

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
    if (page_info(dc, info)) {
      const std::int32_t W = info.UsableWidth;
      const std::int32_t H = info.UsableHeight;
      const TRect clip(0, 0, W, H);
      TSize full{};
      PrnFormGetFullSize(Form, full);
      const TDemoFit fit = DemoFitForm(full.cx, full.cy, W, H, PagesAcross, PagesDown);
      completed = true;
      for (std::int32_t row = 1; completed && row <= PagesDown; ++row) {
        for (std::int32_t column = 1; completed && column <= PagesAcross; ++column) {
          sleep_before_page();
          PrnSetAbortDialogText(dialog, u"Printing - 0%");
          if (PrnAbortDialogAborted(dialog) != FALSE) {
            completed = false;
            break;
          }
          gdi::SavedDC saved(dc);
          MoveWindowOrg(dc, info.UsableOffsetX, info.UsableOffsetY);
          IntersectClipRect(dc, 0, 0, W, H);
          const BOOL printed = PrnFormPrint(Form, dc, fit.X0 - (column - 1) * W, fit.Y0 - (row - 1) * H,
                                            fit.DW, fit.DH, clip, &DemoProgressFn, &dialog, {}, {}, &Options);
          saved.restore();
          if (printed == FALSE) {
            completed = false;
            break;
          }
          if (column != PagesAcross || row != PagesDown) printer->NewPage();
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

  const std::int32_t PagesAcross = 1;
  const std::int32_t PagesDown = 1;
  apply_dib_options(*this);

  // The two blocks of test.bmp, released header first, each exactly once on every way out.
  void* header = nullptr;
  void* bits = nullptr;
  std::int32_t image_width = 0;
  std::int32_t image_height = 0;
  const BOOL loaded = PrnLoadDibFromFile(u"test.bmp", header, bits, image_width, image_height);
  kernel::GlobalBlock bits_block = kernel::GlobalBlock::adopt(bits);
  kernel::GlobalBlock header_block = kernel::GlobalBlock::adopt(header);
  if (loaded == FALSE) {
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
    if (page_info(dc, info)) {
      const std::int32_t W = info.UsableWidth;
      const std::int32_t H = info.UsableHeight;
      const TRect clip(0, 0, W, H);
      const TDemoFit fit = DemoFitImage(image_width, image_height, W, H, PagesAcross, PagesDown);
      completed = true;
      for (std::int32_t row = 1; completed && row <= PagesDown; ++row) {
        for (std::int32_t column = 1; completed && column <= PagesAcross; ++column) {
          sleep_before_page();
          PrnSetAbortDialogText(dialog, u"Printing - 0%");
          if (PrnAbortDialogAborted(dialog) != FALSE) {
            completed = false;
            break;
          }
          gdi::SavedDC saved(dc);
          MoveWindowOrg(dc, info.UsableOffsetX, info.UsableOffsetY);
          IntersectClipRect(dc, 0, 0, W, H);
          const std::int32_t result =
              PrnDibPrint(dc, fit.X0 - (column - 1) * W, fit.Y0 - (row - 1) * H, fit.DW, fit.DH, 0, 0,
                          image_width, image_height, header_block.get(), bits_block.get(), nullptr, -1, FALSE,
                          clip, &DemoProgressFn, &dialog);
          saved.restore();
          if (result < 0) {
            completed = false;
            failure = dib_result_message(result);
            break;
          }
          if (column != PagesAcross || row != PagesDown) printer->NewPage();
        }
      }
    }
  } catch (...) {
    completed = false;
    failure = kAborted;
  }
  header_block.reset();
  bits_block.reset();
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
