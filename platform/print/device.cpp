// A printer device: the driver behind one printer DC, which runs its jobs and writes their output.
#include "platform/print/device.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/unicode.h"
#include "platform/print/cups_printers.h"
#include "platform/print/output_names.h"
#include "platform/print/palette_device.h"
#include "platform/print/placement_image.h"
#include "platform/print/png_writer.h"
#include "platform/print/trouble.h"

namespace print {
namespace {

std::atomic<int> g_next_job_id{1};

bool is_empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

std::int64_t area(const RECT& r) { return std::int64_t{r.right - r.left} * (r.bottom - r.top); }

RECT intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

std::string utf8_or_empty(LPCWSTR s) {
  if (s == nullptr) return {};
  return kernel::to_utf8(std::u16string_view(s, kernel::wide_length(s)));
}

}  // namespace

Device::Device(std::shared_ptr<PrinterState> state) : m_state(std::move(state)) {}

Device::~Device() {
  // A DC deleted in the middle of a job takes the job with it, as on the platform.
  if (running()) abort_doc();
  drop_page();
}

gdi::PrinterCaps Device::caps() const { return m_state->info.model; }

POINT Device::sheet_origin() const {
  return POINT{m_state->info.model.offset_x, m_state->info.model.offset_y};
}

RECT Device::to_sheet(const RECT& r) const {
  const POINT o = sheet_origin();
  return RECT{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
}

// The DC's clip in sheet pixels, always limited to the printable area. Empty when nothing is visible.
std::vector<RECT> Device::sheet_clip(std::span<const RECT> clip) const {
  const gdi::PrinterCaps& m = m_state->info.model;
  const RECT printable{0, 0, m.printable_width, m.printable_height};
  std::vector<RECT> out;
  if (clip.empty()) {
    out.push_back(to_sheet(printable));
    return out;
  }
  for (const RECT& r : clip) {
    const RECT visible = intersect(r, printable);
    if (!is_empty(visible)) out.push_back(to_sheet(visible));
  }
  return out;
}

void Device::fail(std::string reason) {
  if (m_failure.empty()) m_failure = std::move(reason);
}

void Device::drop_page() {
  if (m_page != nullptr) DeleteObject(m_page);
  m_page = nullptr;
  m_page_bits = nullptr;
  m_page_stride = 0;
  m_drawn = RECT{};
}

void Device::drop_output() {
  m_pdf.reset();
  m_pdf_file.discard();
  m_cups_job.reset();  // withdraws a job that did not finish
  m_png_first.discard();
  m_png_pages.clear();  // each discards its temporary file
}

bool Device::keep_going(const OutputProgress& progress) {
  if (!m_state->watch || m_state->watch(progress)) return true;
  fail("cancelled");
  return false;
}

int Device::start_doc(const DOCINFOW& info) {
  if (running()) return SP_ERROR;  // one job at a time on a DC
  m_job = std::make_shared<PrintJob>();
  m_state->last_job = m_job;
  JobLog log;
  log.state = JobLog::State::Running;
  log.doc_name = utf8_or_empty(info.lpszDocName);
  m_failure.clear();
  drop_output();

  std::string path = utf8_or_empty(info.lpszOutput);
  if (path.empty()) path = m_state->output_path;
  std::string error;
  int job_id = g_next_job_id++;
  switch (m_state->info.kind) {
    case OutputKind::Pdf:
      log.output_path = pdf_path(path, log.doc_name);
      error = m_pdf_file.open(log.output_path);
      if (error.empty()) m_pdf.emplace(m_pdf_file, [this] { return pdf_keeps_going(); });
      break;
    case OutputKind::Png: {
      m_png_path = path;
      log.output_path = png_page_path(path, log.doc_name, 1);
      // Find an unwritable place now rather than after the first page.
      error = m_png_first.open(log.output_path);
      break;
    }
    case OutputKind::Memory:
      break;
    case OutputKind::Cups:
      m_cups_job.emplace();
      error = m_cups_job->start(cups_destination(m_state->info),
                                CupsJobOptions{log.doc_name, m_state->copies, m_state->info.media});
      if (error.empty()) {
        m_pdf.emplace(*m_cups_job, [this] { return pdf_keeps_going(); });
        job_id = m_cups_job->id();
      }
      break;
  }
  if (!error.empty()) {
    drop_output();
    log.state = JobLog::State::Failed;
    log.error = std::move(error);
    m_job->log = std::move(log);
    return SP_ERROR;
  }
  log.job_id = job_id;
  m_job->log = std::move(log);
  return job_id;
}

int Device::start_page() {
  if (!running() || m_page != nullptr) return SP_ERROR;
  const gdi::PrinterCaps& m = m_state->info.model;
  // Paper is white, the unprintable border included; top-down, like the raster.
  void* bits = nullptr;
  m_page = gdi::create_page_bitmap(m.sheet_width, m.sheet_height, &bits);
  if (m_page == nullptr) return SP_ERROR;
  m_page_bits = static_cast<std::uint8_t*>(bits);
  m_page_stride = (static_cast<std::size_t>(m.sheet_width) * 24 + 31) / 32 * 4;
  m_job->log.pages.emplace_back();
  if (m_pdf) m_pdf->begin_page(m.sheet_width, m.sheet_height, m.dpi_x, m.dpi_y);
  return 1;
}

Raster Device::page_raster() const {
  const gdi::PrinterCaps& m = m_state->info.model;
  Raster raster;
  raster.width = m.sheet_width;
  raster.height = m.sheet_height;
  const std::size_t row = static_cast<std::size_t>(m.sheet_width) * 3;
  raster.bgr.resize(row * static_cast<std::size_t>(m.sheet_height));
  for (int y = 0; y < m.sheet_height; ++y) {
    std::memcpy(raster.bgr.data() + static_cast<std::size_t>(y) * row,
                m_page_bits + static_cast<std::size_t>(y) * m_page_stride, row);
  }
  return raster;
}

int Device::end_page() {
  if (!running() || m_page == nullptr) return SP_ERROR;
  const OutputKind kind = m_state->info.kind;
  const bool keep = m_state->keep_pages || kind == OutputKind::Memory;
  if (m_pdf) {
    flush_drawn();
    m_pdf->end_page();
    // The page goes to the server now, so that a server that gave up fails this page, not the end.
    if (m_cups_job) fail(m_cups_job->send());
  }
  if (kind == OutputKind::Png || keep) {
    Raster raster = page_raster();
    if (kind == OutputKind::Png) write_png_page(raster, static_cast<int>(m_job->log.pages.size()));
    if (keep && m_state->info.preview_dpi > 0) {
      const gdi::PrinterCaps& m = m_state->info.model;
      m_job->pages.push_back(sample_down(raster, m.dpi_x, m.dpi_y, m_state->info.preview_dpi));
    } else if (keep) {
      m_job->pages.push_back(std::move(raster));
    }
  }
  drop_page();
  if (m_failure.empty()) return 1;
  m_job->log.error = m_failure;
  return SP_ERROR;
}

// Asked before every PDF object: a cancelled file takes no more bytes, and the writer compresses
// nothing more.
bool Device::pdf_keeps_going() {
  const OutputProgress progress{OutputProgress::Phase::Writing, static_cast<int>(m_job->log.pages.size()),
                                m_pdf_file.is_open() ? m_pdf_file.position() : 0, 0};
  if (keep_going(progress)) return true;
  m_pdf_file.cancel();
  return false;
}

void Device::write_png_page(Raster& raster, int number) {
  if (!m_failure.empty()) return;
  AtomicFile file;
  if (number == 1) {
    file = std::move(m_png_first);
  } else if (!m_png_pages.empty() && m_png_pages.front().is_stream()) {
    fail("cannot write page " + std::to_string(number) + " into '" + m_png_pages.front().target() +
         "': a stream takes one PNG page only");
    return;
  } else {
    std::string error = file.open(png_page_path(m_png_path, m_job->log.doc_name, number));
    if (!error.empty()) {
      fail(std::move(error));
      return;
    }
  }
  std::vector<std::uint8_t> png;
  std::string error = encode_png(raster, png, [&](int row, int rows) {
    return keep_going(OutputProgress{OutputProgress::Phase::Encoding, number, row, rows});
  });
  if (!error.empty()) {
    fail(std::move(error));
    return;
  }
  const auto size = static_cast<std::int64_t>(png.size());
  if (!keep_going(OutputProgress{OutputProgress::Phase::Writing, number, 0, size})) return;
  file.write_bytes(std::span<const char>(reinterpret_cast<const char*>(png.data()), png.size()));
  m_png_pages.push_back(std::move(file));
}

// Every file is flushed to the disk before any is put in place, and the watch is asked between the
// two: a job cancelled while its files are flushed replaces none of them, and one that is not
// replaces all of them within a few renames.
void Device::finish_files() {
  std::vector<AtomicFile*> files;
  if (m_pdf_file.is_open()) files.push_back(&m_pdf_file);
  for (AtomicFile& page : m_png_pages) files.push_back(&page);
  const auto count = static_cast<std::int64_t>(files.size());
  for (std::int64_t i = 0; i < count && m_failure.empty(); ++i) {
    if (!keep_going(OutputProgress{OutputProgress::Phase::Finishing, 0, i, count})) break;
    fail(files[static_cast<std::size_t>(i)]->finish());
  }
  if (m_failure.empty()) keep_going(OutputProgress{OutputProgress::Phase::Finishing, 0, count, count});
  for (AtomicFile* file : files) {
    if (!m_failure.empty()) break;
    const std::string target = file->target();
    std::string error = file->commit();
    if (error.empty()) m_job->log.files.push_back(target);
    fail(std::move(error));
  }
}

int Device::end_doc() {
  if (!running()) return SP_ERROR;
  if (m_page != nullptr) end_page();  // a page left open ends with the document
  JobLog& log = m_job->log;
  // A document without pages writes no file and prints nothing (its CUPS job is withdrawn), as no
  // PNG page is written for it either: readers reject a PDF without pages.
  if (m_pdf && log.pages.empty()) m_pdf.reset();
  if (m_pdf) {
    m_pdf->finish();
    m_pdf.reset();
    if (m_failure.empty() && m_cups_job) fail(m_cups_job->finish());
  } else {
    m_pdf_file.discard();  // a document without pages
  }
  finish_files();
  drop_output();
  if (!m_failure.empty()) {
    log.state = JobLog::State::Failed;
    log.error = m_failure;
    return SP_ERROR;
  }
  log.state = JobLog::State::Finished;
  return 1;
}

int Device::abort_doc() {
  if (!running()) return SP_ERROR;
  drop_page();
  drop_output();
  m_job->log.state = JobLog::State::Aborted;
  return 1;
}

HBITMAP Device::page_bitmap() { return m_page; }

int Device::place_bitmap(const gdi::BitmapPlacement& p) {
  if (m_page == nullptr) return 0;
  LoggedOp op;
  op.kind = LoggedOp::Kind::Placement;
  op.via = p.via;
  op.bits_per_pixel = p.source.bits_per_pixel;
  op.source_width = p.source.width;
  op.source_height = p.source.height;
  op.source_bytes = bitmap_bytes(p.source);
  op.source_rect = p.source_rect;
  op.rect = p.dest_rect;
  op.mirror_x = p.mirror_x;
  op.mirror_y = p.mirror_y;
  op.clip_rects = p.clip.size();
  std::vector<LoggedOp>& page_log = m_job->log.pages.back();

  const Quirk quirk = m_state->info.quirk;
  const bool from_ddb = p.via != gdi::PlacementVia::StretchDIBits;
  if ((quirk == Quirk::NoStretchDIB && !from_ddb) || (quirk == Quirk::NoDDB && from_ddb)) {
    op.result = 0;
    op.outcome = Outcome::Refused;
    page_log.push_back(op);
    return 0;
  }
  op.result = from_ddb ? 1 : p.source_rect.bottom - p.source_rect.top;
  const bool too_big = op.source_bytes > kTroubleByteLimit;
  if (quirk == Quirk::BlankAboveLimit && too_big) {
    op.outcome = Outcome::Blank;
    page_log.push_back(op);
    return op.result;
  }

  std::optional<GarbledBitmap> garbled;
  std::optional<PaletteMapped> mapped;
  gdi::BitmapPlacement actual = p;
  if (quirk == Quirk::GarbledAboveLimit && too_big) {
    garbled.emplace(p.source, kTroubleByteLimit);
    actual.source = garbled->view();
    op.outcome = Outcome::Garbled;
  }
  if (quirk == Quirk::PaletteDevice && m_dc != nullptr && !is_empty(p.source_rect)) {
    mapped.emplace(p, selected_palette(m_dc));
    actual = mapped->placement();
  }
  gdi::render_placement(m_page, sheet_origin(), actual);
  if (m_pdf && !is_empty(p.source_rect) && !is_empty(p.dest_rect)) {
    const std::vector<RECT> clip = sheet_clip(p.clip);
    if (!clip.empty()) {
      flush_drawn();
      m_pdf->image(placement_image(actual), to_sheet(p.dest_rect), clip);
    }
  }
  page_log.push_back(op);
  return op.result;
}

void Device::fill(const RECT& rect, COLORREF color, std::span<const RECT> clip) {
  if (m_page == nullptr) return;
  gdi::render_fill(m_page, sheet_origin(), rect, color, clip);
  if (m_pdf && !is_empty(rect)) {
    const std::vector<RECT> sheet = sheet_clip(clip);
    if (!sheet.empty()) {
      flush_drawn();
      m_pdf->fill(to_sheet(rect), color, sheet);
    }
  }
  LoggedOp op;
  op.kind = LoggedOp::Kind::Fill;
  op.rect = rect;
  op.color = color;
  op.clip_rects = clip.size();
  m_job->log.pages.back().push_back(op);
}

// What was drawn is on the page raster already; the PDF shows that part of the raster. Consecutive
// drawing (the characters of a line, the pixels of a curve) is gathered into one crop, taken when
// anything else is placed or the page ends: a crop of the raster as it stands then is exact whatever
// it covers, since the PDF already shows everything that came before.
void Device::flush_drawn() {
  if (is_empty(m_drawn)) return;
  m_pdf->image(page_crop(m_page_bits, m_page_stride, m_drawn), m_drawn, {});
  m_drawn = RECT{};
}

void Device::drawn(const RECT& bounds) {
  if (m_page == nullptr) return;
  const gdi::PrinterCaps& m = m_state->info.model;
  const RECT on_sheet = intersect(to_sheet(bounds), RECT{0, 0, m.sheet_width, m.sheet_height});
  if (m_pdf && !is_empty(on_sheet)) {
    if (is_empty(m_drawn)) {
      m_drawn = on_sheet;
    } else {
      // Merge unless the merged crop would be mostly pixels nobody drew on.
      const RECT merged{std::min(m_drawn.left, on_sheet.left), std::min(m_drawn.top, on_sheet.top),
                        std::max(m_drawn.right, on_sheet.right), std::max(m_drawn.bottom, on_sheet.bottom)};
      if (area(merged) > 2 * (area(m_drawn) + area(on_sheet))) flush_drawn();
      m_drawn = is_empty(m_drawn) ? on_sheet : merged;
    }
  }
  LoggedOp op;
  op.kind = LoggedOp::Kind::Drawn;
  op.rect = bounds;
  m_job->log.pages.back().push_back(op);
}

}  // namespace print
