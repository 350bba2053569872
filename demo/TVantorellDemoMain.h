// The demo's main window: its controls, the two print commands, the options and the links.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "printing/PrnForm.h"

class TAbortDialog;
enum class DemoPreviewJob;

/// The main window. Its controls come from its form description; the handlers are published so the
/// description can name them.
class TForm1 : public TForm {
  VCL_DECLARE_CLASS(TForm1)
 public:
  explicit TForm1(TComponent* AOwner) : TForm(AOwner) {}

  TLabel* lbWhatIsIs = nullptr;
  TPanel* Panel1 = nullptr;
  TLabel* Label11 = nullptr;
  TPanel* Panel2 = nullptr;
  TLabel* Label12 = nullptr;
  TPanel* Panel3 = nullptr;
  TButton* btnPrintForm = nullptr;
  TButton* btnPrintImage = nullptr;
  TButton* btnHomePage = nullptr;
  TButton* btnDocs = nullptr;
  TButton* btnBuyFormPrinter = nullptr;
  TButton* btnBuyImagePrinter = nullptr;
  TImage* Image1 = nullptr;
  TGroupBox* GroupBoxQuestionsAndProblems = nullptr;
  TLabel* lbSalesMailTo = nullptr;
  TLabel* lbSupportMailTo = nullptr;
  TGroupBox* GroupBoxOptions = nullptr;
  TCheckBox* CkBxDDB = nullptr;
  TCheckBox* CkBxCompress = nullptr;
  TCheckBox* CkBxWinStretch = nullptr;
  TCheckBox* CkBxFullColorForm = nullptr;
  TCheckBox* CkBxSleep = nullptr;
  TCheckBox* ckbxSleepBlt = nullptr;
  TPrintDialog* PrintDialog1 = nullptr;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void btnPrintFormClick(TObject* Sender);
  void btnPrintImageClick(TObject* Sender);
  void btnHomePageClick(TObject* Sender);
  void btnDocsClick(TObject* Sender);
  void btnBuyFormPrinterClick(TObject* Sender);
  void btnBuyImagePrinterClick(TObject* Sender);
  void lbSalesMailToClick(TObject* Sender);
  void lbSupportMailToClick(TObject* Sender);

  /// Refuses (result 1, not passed on) to be hidden while the printer object runs a job; everything
  /// else goes to the form's default handling.
  void WMShowWindow(TMessage& Message);

  /// The window's right-click menu: the two previews and the control gallery. Its items' shortcuts
  /// (Ctrl+Shift+F, I, G) work whichever control of the window has the focus.
  TPopupMenu* WindowMenu = nullptr;
  void PreviewFormClick(TObject* Sender);
  void PreviewImageClick(TObject* Sender);
  void GalleryClick(TObject* Sender);

 protected:
  std::string_view FormDescription() const override;

 private:
  void open_link(const String& Address);
  void make_window_menu();
  void open_preview(DemoPreviewJob Kind);
};

/// The main window, set by Application->CreateForm.
extern TForm1* Form1;

/// The web site (scheme and host) of the links, without a trailing slash.
extern const String WebBase;

/// The caption FormCreate gives the window: the product and version, the build tag and "x86".
String DemoCaption();

/// The print-form command on a form: prints Form on the printer chosen in the print dialog (already
/// run), fitted into two thirds of the page and centred, with the engine's current settings and
/// Options, while the form's window is disabled and the abort dialog shows the progress; the outcome
/// is reported with ShowMessage.
void DemoPrintForm(TCustomForm* Form, const TPrnFormOptions& Options);

/// The progress callback of both print commands. UserData points to the command's variable holding
/// the job's abort dialog (nil: no dialog). Shows "Printing - N%" with N = TileNumber * 100 / TileCount
/// taken as unsigned and truncated (0 for a count of 0), and answers true (-1) until Cancel was clicked,
/// false (0) from then on.
std::int32_t DemoProgressFn(std::int32_t TileNumber, std::int32_t TileCount, void* UserData);
