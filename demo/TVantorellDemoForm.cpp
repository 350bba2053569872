// The main window's class record that publishes its fields and handlers.
#include "demo/TVantorellDemoMain.h"
#include "demo/TVantorellDemoMainForm.h"

namespace {

// Connects the names in the main window's form description with the members of TForm1, so that
// controls and events given as text reach compiled code. The tables of methods, fields and
// messages all go into the class record at the end, and FormDescription supplies the text. A
// handler or control that is renamed has to change in the class, in its string here and in the
// description together. The handlers of the right-click menu are absent because make_window_menu
// attaches them in code.
const TMethodEntry kForm1Methods[] = {
    PublishedMethod<&TForm1::FormCreate>("FormCreate"),
    PublishedMethod<&TForm1::FormShow>("FormShow"),
    PublishedMethod<&TForm1::btnPrintFormClick>("btnPrintFormClick"),
    PublishedMethod<&TForm1::btnPrintImageClick>("btnPrintImageClick"),
    PublishedMethod<&TForm1::btnHomePageClick>("btnHomePageClick"),
    PublishedMethod<&TForm1::btnDocsClick>("btnDocsClick"),
    PublishedMethod<&TForm1::btnBuyFormPrinterClick>("btnBuyFormPrinterClick"),
    PublishedMethod<&TForm1::btnBuyImagePrinterClick>("btnBuyImagePrinterClick"),
    PublishedMethod<&TForm1::lbSalesMailToClick>("lbSalesMailToClick"),
    PublishedMethod<&TForm1::lbSupportMailToClick>("lbSupportMailToClick"),
};
// WindowMenu is left out because make_window_menu creates it. The pointers listed here start as
// nullptr, and FormCreate uses Image1 and both mail labels, so they must be filled before it runs.
const TFieldEntry kForm1Fields[] = {
    PublishedField<&TForm1::lbWhatIsIs>("lbWhatIsIs"),
    PublishedField<&TForm1::Panel1>("Panel1"),
    PublishedField<&TForm1::Label11>("Label11"),
    PublishedField<&TForm1::Panel2>("Panel2"),
    PublishedField<&TForm1::Label12>("Label12"),
    PublishedField<&TForm1::Panel3>("Panel3"),
    PublishedField<&TForm1::btnPrintForm>("btnPrintForm"),
    PublishedField<&TForm1::btnPrintImage>("btnPrintImage"),
    PublishedField<&TForm1::btnHomePage>("btnHomePage"),
    PublishedField<&TForm1::btnDocs>("btnDocs"),
    PublishedField<&TForm1::btnBuyFormPrinter>("btnBuyFormPrinter"),
    PublishedField<&TForm1::btnBuyImagePrinter>("btnBuyImagePrinter"),
    PublishedField<&TForm1::Image1>("Image1"),
    PublishedField<&TForm1::GroupBoxQuestionsAndProblems>("GroupBoxQuestionsAndProblems"),
    PublishedField<&TForm1::lbSalesMailTo>("lbSalesMailTo"),
    PublishedField<&TForm1::lbSupportMailTo>("lbSupportMailTo"),
    PublishedField<&TForm1::GroupBoxOptions>("GroupBoxOptions"),
    PublishedField<&TForm1::CkBxDDB>("CkBxDDB"),
    PublishedField<&TForm1::CkBxCompress>("CkBxCompress"),
    PublishedField<&TForm1::CkBxWinStretch>("CkBxWinStretch"),
    PublishedField<&TForm1::CkBxFullColorForm>("CkBxFullColorForm"),
    PublishedField<&TForm1::CkBxSleep>("CkBxSleep"),
    PublishedField<&TForm1::ckbxSleepBlt>("ckbxSleepBlt"),
    PublishedField<&TForm1::PrintDialog1>("PrintDialog1"),
};
// Found by message number, so no name is needed; whatever the handler does not refuse it passes on
// to TCustomForm.
const TMessageEntry kForm1Messages[] = {
    MessageHandler<&TForm1::WMShowWindow>(WM_SHOWWINDOW),
};

}  // namespace

VCL_DEFINE_CLASS(TForm1, TForm, .Construct = &ConstructComponent<TForm1>, VCL_TABLE(Messages, kForm1Messages),
                 VCL_TABLE(Methods, kForm1Methods), VCL_TABLE(Fields, kForm1Fields))

std::string_view TForm1::FormDescription() const { return kForm1Description; }
