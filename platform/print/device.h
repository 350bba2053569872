// A printer device: the driver behind one printer DC, which runs its jobs and writes their output.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/printer_dc.h"
#include "platform/print/atomic_file.h"
#include "platform/print/cups_job.h"
#include "platform/print/pdf_writer.h"
#include "platform/print/printers.h"

namespace print {

/// One job's record and kept pages.
struct PrintJob {
  JobLog log;
  std::vector<Raster> pages;
};

/// What a printer's handles and devices share: the model, the settings, and the job started last.
struct PrinterState {
  PrinterInfo info;
  std::string output_path;
  int copies = 1;
  bool keep_pages = false;
  OutputWatch watch;
  std::shared_ptr<const PrintJob> last_job;
};

/// The driver of one printer DC. It draws what the GDI hands it into a sheet-sized page bitmap, lets
/// its printer's quirk decide what reaches the page, and writes the job as PDF, PNG pages or kept
/// rasters, or streams its PDF to a CUPS destination.
class Device final : public gdi::PrinterDriver {
 public:
  explicit Device(std::shared_ptr<PrinterState> state);
  ~Device() override;
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  const std::shared_ptr<PrinterState>& state() const { return m_state; }

  /// The DC this device drives; a palette device reads the selected palette from it.
  void attach(HDC dc) { m_dc = dc; }

  gdi::PrinterCaps caps() const override;
  int start_doc(const DOCINFOW& info) override;
  int start_page() override;
  int end_page() override;
  int end_doc() override;
  int abort_doc() override;
  HBITMAP page_bitmap() override;
  int place_bitmap(const gdi::BitmapPlacement& placement) override;
  void fill(const RECT& rect, COLORREF color, std::span<const RECT> clip) override;
  void drawn(const RECT& bounds) override;

 private:
  bool running() const { return m_job && m_job->log.state == JobLog::State::Running; }
  POINT sheet_origin() const;
  std::vector<RECT> sheet_clip(std::span<const RECT> clip) const;
  RECT to_sheet(const RECT& device_rect) const;
  Raster page_raster() const;
  void fail(std::string reason);
  /// Asks the printer's watch whether the job goes on; false (the job is cancelled) records the failure.
  bool keep_going(const OutputProgress& progress);
  bool pdf_keeps_going();
  void write_png_page(Raster& raster, int number);
  void finish_files();
  void drop_page();
  void drop_output();
  void flush_drawn();

  std::shared_ptr<PrinterState> m_state;
  std::shared_ptr<PrintJob> m_job;  // the job of this DC, running or ended
  HDC m_dc = nullptr;
  HBITMAP m_page = nullptr;
  std::uint8_t* m_page_bits = nullptr;
  std::size_t m_page_stride = 0;
  std::string m_failure;  // the first output failure of the running job
  RECT m_drawn{};         // sheet pixels drawn since the PDF last showed the raster

  // File output of the running job.
  AtomicFile m_pdf_file;
  std::optional<CupsJob> m_cups_job;
  std::optional<PdfWriter> m_pdf;
  std::string m_png_path;  // the explicit path the PNG pages are named after, or empty
  AtomicFile m_png_first;  // page 1's file, opened when the job starts so that a bad path fails early
  std::vector<AtomicFile> m_png_pages;
};

}  // namespace print
