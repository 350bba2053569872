// Printer handles: settings, printer DCs and the results of their jobs.
#include "platform/print/cups_printers.h"
#include "platform/print/device.h"
#include "platform/print/printers.h"

namespace print {

// A Printer is a thin handle over a shared PrinterState, which holds the settings and the last
// job. Copies of the handle, the devices made by create_dc and the handles returned by printer_of
// share that state, so a setting made through one shows through the others. Building from a
// PrinterInfo starts a fresh state, so two calls of named give two independent printers.
Printer::Printer(PrinterInfo info) : m_state(std::make_shared<PrinterState>()) {
  m_state->info = std::move(info);
}

Printer::Printer(std::shared_ptr<PrinterState> state) : m_state(std::move(state)) {}

std::optional<Printer> Printer::named(std::string_view name) {
  const PrinterInfo* info = find_printer(name);
  if (info == nullptr) return std::nullopt;
  return Printer(*info);
}

const PrinterInfo& Printer::info() const { return m_state->info; }

void Printer::set_output_path(std::string path) { m_state->output_path = std::move(path); }

const std::string& Printer::output_path() const { return m_state->output_path; }

std::string Printer::set_media(const std::string& media) {
  if (m_state->info.kind != OutputKind::Cups) return "only a CUPS printer can change its media";
  if (m_state->last_job && m_state->last_job->log.state == JobLog::State::Running) {
    return "the media cannot change while a job runs";
  }
  std::string error;
  std::optional<PrinterInfo> changed = cups_printer_with_media(m_state->info, media, error);
  // The model is replaced only when a new one came back; otherwise it stays and the error text
  // says why.
  if (changed) m_state->info = std::move(*changed);
  return error;
}

void Printer::set_copies(int copies) { m_state->copies = copies < 1 ? 1 : copies; }

int Printer::copies() const { return m_state->copies; }

void Printer::set_output_watch(OutputWatch watch) { m_state->watch = std::move(watch); }

void Printer::set_keep_pages(bool keep) { m_state->keep_pages = keep; }

HDC Printer::create_dc() const {
  auto device = std::make_shared<Device>(m_state);
  HDC dc = gdi::CreatePrinterDC(device);
  // The DC is created from the device, so the device can learn its handle only afterwards.
  device->attach(dc);
  return dc;
}

const std::vector<Raster>& Printer::pages() const {
  // Gives callers a reference that stays valid even before the first job.
  static const std::vector<Raster> none;
  return m_state->last_job ? m_state->last_job->pages : none;
}

const JobLog& Printer::log() const {
  static const JobLog none;
  return m_state->last_job ? m_state->last_job->log : none;
}

std::optional<Printer> printer_of(HDC hdc) {
  // The cast yields null for a missing driver or one of another type, so foreign DCs give nullopt.
  auto* device = dynamic_cast<Device*>(gdi::GetPrinterDriver(hdc));
  if (device == nullptr) return std::nullopt;
  return Printer(device->state());
}

}  // namespace print
