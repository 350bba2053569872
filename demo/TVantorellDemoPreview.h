// The print preview window: the pages a print command of the main window would print, as the preview
// device of the chosen printer gives them, side by side, with zoom, paging and printing.
#pragma once

#include <cstdint>
#include <vector>

#include "demo/TVantorellDemoMain.h"
#include "platform/print/printers.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/paint_box.h"
#include "platform/vcl/stdctrls.h"

/// The main window's job that a preview shows.
enum class DemoPreviewJob { Form, Image };

/// The resolution of the preview device's pages; shown at 100 % one page pixel is one screen pixel.
constexpr int DemoPreviewDpi = 96;

/// The preview window, built in code. Its keys: + and - zoom, 0 shows whole pages, PgUp/PgDn page
/// through, the arrows scroll a page larger than the view and otherwise page through, Ctrl+P prints,
/// Esc closes; the mouse wheel scrolls (with Shift, across).
class TDemoPreview : public TForm {
  VCL_DECLARE_CLASS(TDemoPreview)
 public:
  explicit TDemoPreview(TComponent* AOwner);
  ~TDemoPreview() override;

  TPanel* ToolBar = nullptr;
  TButton* btnZoomIn = nullptr;
  TButton* btnZoomOut = nullptr;
  TButton* btnFit = nullptr;
  TButton* btnPrevious = nullptr;
  TButton* btnNext = nullptr;
  TButton* btnPrint = nullptr;
  TButton* btnClose = nullptr;
  TLabel* lbStatus = nullptr;
  TScrollBox* ScrollBox = nullptr;  // below the tool bar; scrolls over pages larger than it
  TPaintBox* PageView = nullptr;    // the pages shown, on the preview's grey ground

  /// Runs Kind's job of Main (with the settings of its option boxes now) on the preview device of the
  /// printer selected now, and shows its pages from the first, each whole. A job that cannot run
  /// leaves no pages and says why in the status line.
  void Preview(TForm1* Main, DemoPreviewJob Kind);

  /// Shows Pages (a preview device's, at DemoPreviewDpi, from sheets of Model) from the first, each
  /// whole. Preview ends here; a caller with pages of its own may give them directly.
  void ShowPages(std::vector<print::Raster> Pages, const gdi::PrinterCaps& Model);

  /// The pages shown, as the preview device kept them, at DemoPreviewDpi.
  const std::vector<print::Raster>& Pages() const { return m_pages; }
  /// The preview device's model: the sheet, its printable area and resolution.
  const gdi::PrinterCaps& Model() const { return m_model; }
  DemoPreviewJob Job() const { return m_job; }

  /// The resolution the pages are shown at (DemoPreviewDpi is 100 %).
  int ShownDpi() const { return m_dpi; }
  /// The first page shown (from 0) and how many are shown from it.
  int FirstPage() const { return m_first; }
  int PagesShown() const;
  /// Where the page Index lies in the window's client area, its frame not included; empty when it is
  /// not shown.
  TRect PageRect(int Index) const;
  /// The page Index as shown: the preview page sampled down (or its pixels repeated) to ShownDpi, its
  /// frame and its unprintable margin drawn as a contact sheet has them.
  print::Raster ShownPage(int Index) const;

  void ZoomIn();
  void ZoomOut();
  /// The largest zoom up to 100 % at which a whole page fits the view; it follows the window's size.
  void ZoomToFit();
  void NextPage();
  void PreviousPage();
  /// Prints the job through the main window's print button (print dialog, abort dialog, messages);
  /// shows the job again when another printer was chosen.
  void PrintJob();

  void WindowProc(TMessage& Message) override;

 private:
  struct ShownBits;
  void btnClick(TObject* Sender);
  void PageViewPaint(TObject* Sender);
  bool preview_key(WPARAM Key);
  void set_dpi(int Dpi);
  void layout();
  void arrange();
  TPoint page_origin(int Slot) const;
  void update_status();
  int page_side(int Side) const;
  int fit_dpi() const;
  int pages_that_fit() const;
  const ShownBits& shown_bits(int Index) const;

  TForm1* m_main = nullptr;
  DemoPreviewJob m_job = DemoPreviewJob::Form;
  std::vector<print::Raster> m_pages;
  gdi::PrinterCaps m_model{};
  String m_problem;
  int m_dpi = DemoPreviewDpi;
  bool m_fit = true;
  int m_first = 0;
  mutable std::vector<ShownBits> m_cache;  // the shown pages at m_dpi, made when first painted
};

/// Opens the preview window (modeless, owned by Main), or brings back the one already open, and shows
/// Kind's job of Main in it afresh; returns it.
TDemoPreview* ShowDemoPreview(TForm1* Main, DemoPreviewJob Kind);
