// The printers of the platform: a registry of named printer models, and printer DCs whose jobs end up
// as PDF files, PNG pages or pages kept in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/printer_dc.h"
#include "platform/gdi/wingdi.h"

namespace print {

/// Where a printer's jobs go. A CUPS printer sends each job as a PDF to a destination of the CUPS
/// server.
enum class OutputKind { Pdf, Png, Memory, Cups };

/// How a printer's driver treats what it is given. Every misbehaving driver imitates one kind of real,
/// troublesome printer driver.
enum class Quirk {
  None,               // prints everything faithfully
  NoStretchDIB,       // StretchDIBits returns 0; blits of device-dependent bitmaps work
  BlankAboveLimit,    // a bitmap above kTroubleByteLimit is accepted but prints nothing
  GarbledAboveLimit,  // a bitmap above kTroubleByteLimit prints with rows shifted and repeated
  NoDDB,              // BitBlt/StretchBlt of a device-dependent bitmap return 0
  PaletteDevice,      // shows only the colours of the palette selected into its DC
};

/// The bitmap size (stride x height of the whole bitmap handed over) above which the blank and the
/// garbled drivers misprint.
constexpr std::size_t kTroubleByteLimit = 64 * 1024;

/// A printer: its name (a short word without spaces), output kind, device model (what GetDeviceCaps
/// answers), driver behaviour and a one-sentence note saying what it imitates or what it is.
struct PrinterInfo {
  std::string name;
  OutputKind kind = OutputKind::Pdf;
  gdi::PrinterCaps model;
  Quirk quirk = Quirk::None;
  std::string note;
  std::string media;        // CUPS printers: the PWG name of the sheet the model describes, sent with jobs
  bool is_default = false;  // the CUPS server's default destination
  int preview_dpi = 0;      // a preview: each page is kept sampled down to this resolution (Memory only)
};

/// Every named printer, in listing order: our own (PDF, PNG, Memory, A4 and one per troublesome
/// driver), then the destinations of the CUPS server, asked for at the first call. A destination
/// named like one of ours is listed as "cups:NAME". Not safe to call from several threads at once.
const std::vector<PrinterInfo>& printers();

/// Asks the CUPS server again. References and pointers obtained from printers() or find_printer() for
/// CUPS printers become invalid.
const std::vector<PrinterInfo>& refresh_printers();

/// Why printers() holds no CUPS destinations ("cannot reach the CUPS server at localhost:631:
/// Connection refused"); empty when the server answered, even with none.
const std::string& printers_problem();

/// The printer of that name (compared without regard to ASCII case), nullptr when there is none. Our
/// own printers are found without asking the CUPS server; "cups:NAME" names a CUPS destination only.
const PrinterInfo* find_printer(std::string_view name);

/// "PDF", "PNG", "Memory" or "cups".
std::string_view kind_name(OutputKind kind);

/// One line of the listing, without a line break: `NAME  kind  sheet  dpi  note`, the sheet as
/// WIDTHxHEIGHT in device pixels, the dpi as one number (or XxY when the two differ).
std::string printer_line(const PrinterInfo& printer);

/// The whole listing, one printer per line, each line ending in '\n'.
std::string list_printers();

/// A printer with the driver, output kind, bit depth and raster caps of the printer `base`, but a sheet
/// of width x height device pixels at `dpi`, printable all over (no unprintable border). nullopt when
/// `base` is unknown, a size or the dpi is not positive, or a page raster would exceed 1 GiB.
std::optional<PrinterInfo> ad_hoc_printer(std::string_view base, int width, int height, int dpi);

/// The preview of `base`: the same device model and driver, so a job draws exactly what `base` would
/// get, but its pages are kept in memory (Printer::pages) sampled down to `dpi` (at least 1, at most
/// the model's resolution) and nothing is written.
PrinterInfo preview_printer(const PrinterInfo& base, int dpi);

/// A finished page: the whole sheet at device resolution, 24 bits, top-down, rows packed without
/// padding, 3 bytes per pixel in the order blue, green, red.
struct Raster {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgr;

  /// The pixel at sheet position (x, y) as a COLORREF; x and y must lie inside.
  COLORREF pixel(int x, int y) const;
};

/// `page` at `to_dpi` instead of `from_dpi_x` x `from_dpi_y`: floor(side * to / from) pixels a side
/// (at least 1), each the rounded mean of the page pixels under it, the footprint of output pixel i
/// being page pixels [i * side div out, (i + 1) * side div out).
Raster sample_down(const Raster& page, int from_dpi_x, int from_dpi_y, int to_dpi);

/// What became of one operation the GDI handed to the driver.
enum class Outcome {
  Printed,  // drawn as asked
  Refused,  // the driver returned 0 and drew nothing
  Blank,    // accepted, but nothing reached the page
  Garbled,  // accepted and drawn with rows shifted and repeated
};

/// One operation on a page, as the driver saw it.
struct LoggedOp {
  enum class Kind { Placement, Fill, Drawn };
  Kind kind = Kind::Placement;
  gdi::PlacementVia via = gdi::PlacementVia::StretchDIBits;  // placements only
  int bits_per_pixel = 0;                                    // placements: the source bitmap's
  int source_width = 0;                                      // placements: the whole source bitmap
  int source_height = 0;
  std::size_t source_bytes = 0;  // placements: stride x height of the whole source bitmap
  RECT source_rect{};            // placements
  RECT rect{};                   // destination, fill rectangle or drawn bounds; device pixels
  bool mirror_x = false;
  bool mirror_y = false;
  std::size_t clip_rects = 0;  // rectangles of the DC's clip at that moment (0: no clip)
  COLORREF color = 0;          // fills
  int result = 0;              // what the driver answered the GDI (placements)
  Outcome outcome = Outcome::Printed;
};

/// The record of the current or last job of a printer.
struct JobLog {
  enum class State { None, Running, Finished, Aborted, Failed };
  State state = State::None;
  int job_id = 0;                  // what StartDoc returned; for a CUPS printer the server's job number
  std::string doc_name;            // as given to StartDoc, in UTF-8
  std::string output_path;         // the PDF file, or the first PNG page's file; empty for Memory
  std::vector<std::string> files;  // the files written, once the job has finished (none without pages)
  std::vector<std::vector<LoggedOp>> pages;  // every page begun, with its operations in order
  std::string error;                         // why StartDoc, EndPage or EndDoc failed, empty otherwise
};

/// What a printer is doing with a job's output, for a program that shows progress or stops the job.
struct OutputProgress {
  enum class Phase {
    Writing,    // bytes going out: between PDF objects (total 0), or a PNG page's bytes (total: its size)
    Encoding,   // a PNG page, row by row: done and total count rows
    Finishing,  // the files are flushed to the disk and put in place: done and total count files
  };
  Phase phase = Phase::Writing;
  int page = 0;  // the page concerned, from 1; 0 for the whole document
  std::int64_t done = 0;
  std::int64_t total = 0;  // 0 when not known
};

/// Called as a job's output is produced; returning false cancels the job: the page or the document
/// being ended fails (the job log's error says "cancelled") and no file is put in place.
using OutputWatch = std::function<bool(const OutputProgress&)>;

struct PrinterState;

/// A printer ready to print: its model, its settings and the record of its last job. Copies are
/// handles to the same printer. Every DC made from it is a device of its own that shares the settings
/// and reports its job to the printer; the printer lives as long as a handle or a DC.
class Printer {
 public:
  explicit Printer(PrinterInfo info);

  /// The named printer, nullopt when there is none.
  static std::optional<Printer> named(std::string_view name);

  const PrinterInfo& info() const;

  /// The output path used when StartDoc names none. Empty: DOCNAME.pdf / DOCNAME-N.png in the current
  /// directory. For PNG output a path P (with or without ".png") gives the pages P-1.png, P-2.png, ...
  void set_output_path(std::string path);
  const std::string& output_path() const;

  /// Makes a CUPS printer print on another media of its destination (a PWG name such as
  /// "iso_a4_210x297mm"): its model takes the sheet and margins the server states for that media, and
  /// its jobs ask for it. Returns an empty string on success, else why nothing changed (not a CUPS
  /// printer, a job running, a media the destination does not offer, no server).
  std::string set_media(const std::string& media);

  /// How many copies a CUPS printer's jobs ask for (below 1: one). File printers write one.
  void set_copies(int copies);
  int copies() const;

  /// The watch every job of this printer reports its output to (none by default).
  void set_output_watch(OutputWatch watch);

  /// Keep every finished page as a Raster (the Memory printer always does). Off by default for file
  /// printers, since a Letter page at 600 dpi is about 100 MB.
  void set_keep_pages(bool keep);

  /// A new printer DC (gdi::CreatePrinterDC), nullptr when the GDI cannot make one. The caller
  /// deletes it with DeleteDC; deleting it during a job aborts the job. One job runs at a time on a
  /// DC (StartDoc fails while one runs); DCs of one printer may run jobs side by side.
  HDC create_dc() const;

  /// The pages finished with EndPage by the job started last (kept pages only). The reference stays
  /// valid until another job starts on this printer.
  const std::vector<Raster>& pages() const;

  /// The record of the job started last; valid as long as pages().
  const JobLog& log() const;

 private:
  friend std::optional<Printer> printer_of(HDC hdc);
  explicit Printer(std::shared_ptr<PrinterState> state);

  std::shared_ptr<PrinterState> m_state;
};

/// The printer behind a DC made by Printer::create_dc, nullopt for any other DC.
std::optional<Printer> printer_of(HDC hdc);

}  // namespace print
