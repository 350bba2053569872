// A print job on a CUPS destination, its document streamed to the server as it is written.
#include "platform/print/cups_job.h"

#include <cstdio>

namespace print {
namespace {

// The document goes out in pieces of this size: small enough to keep little in memory, large enough
// that a page costs few round trips.
constexpr std::size_t kSendSize = 256 * 1024;

bool failed(ipp_status_t status) { return status > IPP_STATUS_OK_EVENTS_COMPLETE; }

}  // namespace

CupsJob::~CupsJob() { cancel(); }

void CupsJob::fail(std::string reason) {
  if (m_failure.empty()) m_failure = std::move(reason);
}

std::string CupsJob::start(const std::string& destination, const CupsJobOptions& options) {
  std::string error;
  m_http = connect_cups(error);
  if (!m_http) return error;

  m_dest = find_destination(m_http.get(), destination, error);
  if (!m_dest) return error;
  m_info.reset(cupsCopyDestInfo(m_http.get(), m_dest.get()));
  if (!m_info) return cups_failure("cannot ask the CUPS destination '" + destination + "'");

  cups_option_t* job_options = nullptr;
  int count = 0;
  if (options.copies > 1) count = cupsAddIntegerOption("copies", options.copies, count, &job_options);
  if (!options.media.empty()) count = cupsAddOption("media", options.media.c_str(), count, &job_options);
  const std::string title = options.title.empty() ? "document" : options.title;
  int id = 0;
  const ipp_status_t created =
      cupsCreateDestJob(m_http.get(), m_dest.get(), m_info.get(), &id, title.c_str(), count, job_options);
  cupsFreeOptions(count, job_options);
  if (failed(created) || id <= 0) return cups_failure("cannot create a job on '" + destination + "'");
  m_id = id;

  const http_status_t started = cupsStartDestDocument(m_http.get(), m_dest.get(), m_info.get(), m_id,
                                                      title.c_str(), CUPS_FORMAT_PDF, 0, nullptr, 1);
  if (started != HTTP_STATUS_CONTINUE) {
    const std::string why = cups_failure("cannot send the document to '" + destination + "'");
    cancel();
    return why;
  }
  return {};
}

void CupsJob::write_bytes(std::span<const char> bytes) {
  if (m_id == 0 || m_finished || !m_failure.empty()) return;
  m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
  m_position += static_cast<long>(bytes.size());
  if (m_buffer.size() >= kSendSize) send();
}

std::string CupsJob::send() {
  if (!m_failure.empty() || m_buffer.empty()) return m_failure;
  if (cupsWriteRequestData(m_http.get(), m_buffer.data(), m_buffer.size()) != HTTP_STATUS_CONTINUE) {
    fail(cups_failure("cannot send the document of job " + std::to_string(m_id) + " to '" + m_dest->name +
                      "'"));
  }
  m_buffer.clear();
  return m_failure;
}

std::string CupsJob::finish() {
  if (m_id == 0) return "no job was started";
  send();
  if (m_failure.empty()) {
    const ipp_status_t status = cupsFinishDestDocument(m_http.get(), m_dest.get(), m_info.get());
    if (failed(status))
      fail(cups_failure("job " + std::to_string(m_id) + " on '" + m_dest->name + "' failed"));
  }
  if (!m_failure.empty()) {
    cancel();
    return m_failure;
  }
  m_finished = true;
  return {};
}

void CupsJob::cancel() {
  m_buffer.clear();
  if (m_id == 0 || m_finished) return;
  // The document request may be half sent; that connection is spent, and the job is withdrawn over a
  // fresh one.
  m_http.reset();
  std::string error;
  CupsHttp http = connect_cups(error);
  if (http) cupsCancelDestJob(http.get(), m_dest.get(), m_id);
  m_finished = true;
}

}  // namespace print
