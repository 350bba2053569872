// Dialogs: ShowMessage and the print dialog.
#pragma once

#include <functional>

#include "platform/vcl/classes.h"

/// Shows a modal message box with the application's title as its caption and an OK button, owned by the
/// active form.
void ShowMessage(const String& Msg);

/// A message box as a modal form of the library: the icon of Type, the text, the caption and the
/// buttons of Type (OK, OK and Cancel, Yes and No); every other form is disabled until a button is
/// chosen. Returns IDOK, IDCANCEL, IDYES or IDNO. A display host shows MessageBoxW this way.
int MessageBoxForm(HWND Owner, const String& Text, const String& Caption, UINT Type);

/// The print dialog. Execute asks the responder that a test has set; without one, on a display it shows
/// a modal dialog listing every printer with its output, sheet and resolution, and the number of copies
/// (OK selects the printer), and headless it confirms with the printer that is selected. When the user
/// confirms, the printer object takes Copies.
class TPrintDialog : public TComponent {
  VCL_DECLARE_CLASS(TPrintDialog)
 public:
  using TComponent::TComponent;
  /// True when the user confirmed; the responder may have selected another printer.
  bool Execute();
  int Copies() const { return m_copies; }
  void SetCopies(int Value) { m_copies = Value < 1 ? 1 : Value; }

  /// Answers Execute for every print dialog; returns the previous responder. Empty: confirm.
  using TResponder = std::function<bool(TPrintDialog& Dialog)>;
  static TResponder SetResponder(TResponder Responder);

 private:
  bool ExecuteOnScreen();
  int m_copies = 1;
};
