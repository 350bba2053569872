// A print job on a CUPS destination, its document streamed to the server as it is written.
#pragma once

#include <cups/cups.h>

#include <span>
#include <string>
#include <vector>

#include "platform/print/byte_sink.h"
#include "platform/print/cups_connection.h"

namespace print {

/// What a job asks of the destination besides its document.
struct CupsJobOptions {
  std::string title;  // the job's name on the server
  int copies = 1;
  std::string media;  // a PWG media name; empty: the destination's default
};

/// One job on one destination. The document's bytes go out in pieces as they are written; a job that
/// is destroyed before finish() is cancelled on the server, so nothing of it is printed.
class CupsJob final : public ByteSink {
 public:
  CupsJob() = default;
  ~CupsJob() override;
  CupsJob(const CupsJob&) = delete;
  CupsJob& operator=(const CupsJob&) = delete;

  /// Creates the job on `destination` ("queue" or "queue/instance") and starts its one document, a
  /// PDF. Returns an empty string on success, else the reason with the server's message.
  std::string start(const std::string& destination, const CupsJobOptions& options);

  /// The server's number for the job; 0 before start() succeeded.
  int id() const { return m_id; }

  /// Appends bytes; a failure is remembered and reported by send() and finish().
  void write_bytes(std::span<const char> bytes) override;
  long position() const override { return m_position; }

  /// Sends what is buffered. Returns an empty string on success, else the reason (the first failure
  /// of the job).
  std::string send();

  /// Sends the rest and ends the document; the server then prints the job. Returns an empty string on
  /// success, else the reason; a job that failed is cancelled.
  std::string finish();

  /// Withdraws the job from the server if it was created and not finished. Nothing is printed.
  void cancel();

 private:
  void fail(std::string reason);

  CupsHttp m_http;
  CupsDest m_dest;
  CupsDestInfo m_info;
  int m_id = 0;
  bool m_finished = false;
  std::vector<char> m_buffer;
  long m_position = 0;
  std::string m_failure;
};

}  // namespace print
