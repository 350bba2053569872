// The printer object: the platform's printers by name, the selected one's DC and the print job on it.
#pragma once

#include <memory>
#include <vector>

#include "platform/print/printers.h"
#include "platform/vcl/graphics.h"

/// The application's printer. PrinterIndex selects one of Printers (the first, "PDF", by default);
/// Handle is that printer's DC, which during a job is the page's DC (also Canvas->Handle()). BeginDoc
/// raises EPrinter when the job cannot start, and so do NewPage and EndDoc when the printer fails them
/// (a job whose output could not be written is not reported as printed).
class TPrinter : public TObject {
  VCL_DECLARE_CLASS(TPrinter)
 public:
  TPrinter();
  ~TPrinter() override;

  /// The printers' names, in the registry's order.
  const std::vector<String>& Printers();
  int PrinterIndex() const { return m_index; }
  /// -1 selects the default printer: the CUPS server's default destination when there is one, else the
  /// first. Raises EPrinter out of range or while printing.
  void SetPrinterIndex(int Value);
  /// How many copies a job asks the printer for; a CUPS printer prints them, file printers write one.
  int Copies() const { return m_copies; }
  /// Values below 1 count as 1. Raises EPrinter while printing.
  void SetCopies(int Value);
  const String& Title() const { return m_title; }
  void SetTitle(const String& Value) { m_title = Value; }
  bool Printing() const { return m_printing; }
  bool Aborted() const { return m_aborted; }
  int PageNumber() const { return m_page_number; }
  int PageWidth();
  int PageHeight();

  void BeginDoc();
  void NewPage();
  void EndDoc();
  /// Abandons the job: nothing of it is kept. Raises EPrinter when no job runs.
  void Abort();

  /// The selected printer's DC, made on first use. Raises EPrinter when the printer cannot give one.
  HDC Handle();
  TCanvas* Canvas() const { return m_canvas.get(); }
  /// The device behind the selected printer: its output path, kept pages and job record.
  print::Printer& Device();

 private:
  void load();
  int default_index();
  void free_dc();
  std::vector<print::Printer> m_devices;
  std::vector<String> m_names;
  int m_index = 0;
  int m_copies = 1;
  String m_title;
  bool m_printing = false;
  bool m_aborted = false;
  int m_page_number = 0;
  HDC m_dc = nullptr;
  std::unique_ptr<TCanvas> m_canvas;
};

/// The application's printer object, made on first use.
TPrinter* Printer();
/// Replaces it (nil: a fresh one on next use); returns the previous one, which the caller then owns.
TPrinter* SetPrinter(TPrinter* NewPrinter);
