// One print job of prnprint: the printer and output chosen and checked against the input, the
// document on its DC, the progress, the engine's messages, and how the job ends.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/wingdi.h"
#include "platform/print/printers.h"
#include "platform/user/message_box.h"
#include "tools/prnprint/options.h"
#include "tools/prnprint/output_choice.h"

namespace prnprint {

/// A job from the choice of the printer to the summary line. Every method that can fail prints its
/// message and returns the exit status (kExitPrinted when it did not fail); a job stopped by a signal
/// returns kExitStopped. A document still open when the job goes is aborted, so no file is left.
class Job {
 public:
  /// `command` names the subcommand for usage hints.
  Job(const JobOptions& options, std::string command);
  ~Job();
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  /// Chooses the printer and the output for the input file `input` (stat'ed in `input_stat`) and a job
  /// of `pages` pages. Refuses an output that is the input file itself (same device and inode, links
  /// followed), several PNG pages into one stream, and binary output to a terminal.
  int prepare(const std::string& input, const struct stat& input_stat, int pages);

  const print::PrinterInfo& printer() const { return m_choice.printer; }
  /// Makes the job a preview: the printer's preview device at `dpi` (pages kept in memory, nothing
  /// written, no summary line). Before start().
  void preview_at(int dpi);
  /// The pages kept by a preview job, once it has finished.
  const std::vector<print::Raster>& kept_pages() const { return m_printer->pages(); }
  /// The page count, when it is known only once the page metrics are.
  void set_pages(int pages) { m_pages = pages; }

  /// Starts the document (StartDoc) named `doc_name`, and routes the engine's message boxes here.
  int start(const std::string& doc_name);

  HDC dc() const { return m_dc; }

  /// StartPage of page `number` (from 1).
  int start_page(int number);
  /// The device pixels the page's printing covers, for the rate shown.
  void set_page_area(std::int64_t area) { m_area = area; }
  int end_page();

  /// The engine's progress callback: shows the page's progress and returns 0 once a stop signal came.
  static std::int32_t engine_progress(std::int32_t tile, std::int32_t count, void* job);

  /// Ends the document (EndDoc), shows the engine's messages and the summary line (none with -q).
  /// `input` is shown in the summary.
  int finish(const std::string& input);

  /// The job failed with `message`; returns `code`, or kExitStopped when a stop signal was the cause.
  int failed(int code, const std::string& message);

  /// The engine's last message, empty when it said nothing.
  std::string last_engine_message() const;

 private:
  bool watch(const print::OutputProgress& progress);
  void show_engine_messages();
  std::string page_label(const char* verb, int page) const;

  JobOptions m_options;
  std::string m_command;
  OutputChoice m_choice;
  std::optional<print::Printer> m_printer;
  HDC m_dc = nullptr;
  bool m_in_doc = false;
  std::optional<user::MessageBoxPresenter> m_previous_presenter;  // given back when the job goes
  bool m_to_stdout = false;  // the output is the standard output: the summary goes to stderr
  bool m_preview = false;    // a preview: pages kept sampled down, nothing written, no summary
  int m_pages = 1;
  int m_page = 0;
  std::int64_t m_area = 0;
  std::vector<std::pair<std::string, int>> m_engine_messages;  // text and count, in order of first sight
  int m_encoding_page = 0;                                     // the page whose encoding the progress shows
};

}  // namespace prnprint
