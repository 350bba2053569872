// The abort dialog of print jobs and its four helpers.
#include "printing/PrnUtils.h"

namespace {

// The dialog's layout. The design position is kept for the record; the dialog is centred on the screen.
constexpr std::string_view kAbortDialogForm = R"(
object AbortDialog: TAbortDialog
  Left = 192
  Top = 108
  BorderIcons = [biMaximize]
  BorderStyle = bsDialog
  Caption = 'Printing'
  ClientHeight = 98
  ClientWidth = 174
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  FormStyle = fsStayOnTop
  Position = poScreenCenter
  object btnCancel: TButton
    Left = 48
    Top = 32
    Width = 75
    Height = 25
    Caption = '&Cancel'
    Default = True
    TabOrder = 0
    OnClick = btnCancelClick
  end
end
)";

const TMethodEntry kAbortDialogMethods[] = {
    PublishedMethod<&TAbortDialog::btnCancelClick>("btnCancelClick"),
};
const TFieldEntry kAbortDialogFields[] = {
    PublishedField<&TAbortDialog::btnCancel>("btnCancel"),
};

}  // namespace

VCL_DEFINE_CLASS(TAbortDialog, TForm, .Construct = &ConstructComponent<TAbortDialog>,
                 VCL_TABLE(Methods, kAbortDialogMethods), VCL_TABLE(Fields, kAbortDialogFields))

std::string_view TAbortDialog::FormDescription() const { return kAbortDialogForm; }

void TAbortDialog::btnCancelClick(TObject*) {
  try {
    Canceled = -1;
  } catch (...) {
  }
}

BOOL TAbortDialog::Aborted() {
  HWND self = Handle();
  MSG msg{};
  while (PeekMessageW(&msg, self, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  return Canceled;
}

TAbortDialog* PrnCreateAbortDialog(HWND AppHandle, TComponent* AOwner) {
  TAbortDialog* dialog = nullptr;
  try {
    Application->SetHandle(AppHandle);
    dialog = New<TAbortDialog>(AOwner);
    dialog->Show();
    dialog->Aborted();
    return dialog;
  } catch (...) {
    // A half-made dialog is freed even when it has an owner: left with it, its name would make every
    // later dialog of that owner fail as a duplicate.
    PrnFreeAbortDialog(dialog);
    return nullptr;
  }
}

void PrnFreeAbortDialog(TAbortDialog* Dialog) {
  try {
    if (Dialog != nullptr) Dialog->Free();
  } catch (...) {
  }
}

void PrnSetAbortDialogText(TAbortDialog* Dialog, const String& Text) {
  if (Dialog == nullptr) return;
  try {
    Dialog->SetCaption(Text);
    Dialog->Aborted();
  } catch (...) {
  }
}

BOOL PrnAbortDialogAborted(TAbortDialog* Dialog) {
  if (Dialog == nullptr) return FALSE;
  try {
    return Dialog->Aborted();
  } catch (...) {
    return FALSE;
  }
}
