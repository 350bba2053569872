// ShowMessage and the print dialog.
#include "platform/vcl/dialogs.h"

#include "platform/vcl/forms.h"
#include "platform/vcl/printers.h"

void ShowMessage(const String& Msg) {
  const String caption = Application->Title();
  TCustomForm* active = Screen->ActiveForm();
  HWND owner = active != nullptr && active->HandleAllocated() ? active->Handle() : nullptr;
  MessageBoxW(owner, Msg.c_str(), caption.c_str(), MB_OK);
}

namespace {
TPrintDialog::TResponder& responder() {
  static TPrintDialog::TResponder r;
  return r;
}
const TPropInfo kPrintDialogProps[] = {
    IntProp<&TPrintDialog::Copies, &TPrintDialog::SetCopies>("Copies"),
};
}  // namespace

VCL_DEFINE_CLASS(TPrintDialog, TComponent, .Construct = &ConstructComponent<TPrintDialog>,
                 VCL_TABLE(Props, kPrintDialogProps))

bool TPrintDialog::Execute() {
  const bool confirmed = responder() ? responder()(*this) : true;
  if (confirmed) Printer()->SetCopies(m_copies);
  return confirmed;
}

TPrintDialog::TResponder TPrintDialog::SetResponder(TResponder Responder) {
  TResponder old = std::move(responder());
  responder() = std::move(Responder);
  return old;
}
