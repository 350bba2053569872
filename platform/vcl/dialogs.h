// Dialogs: ShowMessage and the print dialog.
#pragma once

#include <functional>

#include "platform/vcl/classes.h"

/// Shows a modal message box with the application's title as its caption and an OK button, owned by the
/// active form.
void ShowMessage(const String& Msg);

/// The print dialog. Headless, Execute asks the responder that a test has set; without one it confirms
/// with the printer that is selected. Copies, FromPage and ToPage are kept for the caller; when the
/// user confirms, the printer object takes Copies.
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
  int m_copies = 1;
};
