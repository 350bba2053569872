// One print job of prnprint: the printer and output chosen and checked against the input, the
// document on its DC, the progress, the engine's messages, and how the job ends.
#include "tools/prnprint/job.h"

#include <unistd.h>

#include <cstdio>

#include "platform/kernel/unicode.h"
#include "platform/print/atomic_file.h"
#include "platform/print/output_names.h"
#include "platform/user/message_box.h"
#include "tools/prnprint/console.h"
#include "tools/prnprint/exit_codes.h"
#include "tools/prnprint/progress.h"
#include "tools/prnprint/signals.h"

namespace prnprint {

namespace {

// Carries one document through the printer in a fixed order: prepare(), then preview_at() if
// wanted, start(), start_page() and end_page() for each page, and finish(). The choice that
// prepare() leaves in m_choice feeds the steps after it, and m_in_doc tells the destructor whether
// a document is still open. While the document runs, the printer reports to watch() and the engine
// to engine_progress(), and both answer with a stop once a signal came. failed() ends a broken job
// and lets such a signal outrank the error.
bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

/// Whether `path` (links followed; "-" is the standard output) is the file `other` is.
bool is_file(const std::string& path, const struct stat& other) {
  struct stat st {};
  const int rc = path == "-" ? ::fstat(STDOUT_FILENO, &st) : ::stat(path.c_str(), &st);
  return rc == 0 && same_file(st, other);
}

}  // namespace

Job::Job(const JobOptions& options, std::string command)
    : m_options(options), m_command(std::move(command)) {}

// The document is aborted before its DC is deleted, and m_printer outlives both calls because
// members are destroyed after this body. The presenter set in start() captures this, so the
// previous one must go back before the job is gone.
Job::~Job() {
  if (m_dc != nullptr) {
    if (m_in_doc) AbortDoc(m_dc);
    DeleteDC(m_dc);
  }
  if (m_previous_presenter) user::set_message_box_presenter(std::move(*m_previous_presenter));
  Progress::clear();
}

// An empty output returns before the checks, since there is no file that could clash. The message
// from choose_output() is an error with a failing status and a mere warning with kExitPrinted.
int Job::prepare(const std::string& input, const struct stat& input_stat, int pages) {
  m_pages = pages;
  std::string message;
  const int chosen = choose_output(m_options, input, m_choice, message);
  if (chosen != kExitPrinted) return fail(chosen, message, m_command);
  if (!message.empty() && !m_options.quiet) warn(message);

  const std::string& out = m_choice.output;
  if (out.empty()) return kExitPrinted;  // a printer that writes nothing
  struct stat stdout_stat {};
  // Compared by device and inode, so a name such as /dev/stdout or the file the shell redirected
  // to counts as standard output just as "-" does.
  m_to_stdout = ::fstat(STDOUT_FILENO, &stdout_stat) == 0 && is_file(out, stdout_stat);
  if (out == "-" && ::isatty(STDOUT_FILENO) != 0) {
    return fail(kExitUsage,
                "-o - would write the " + std::string(print::kind_name(printer().kind)) +
                    " output to the terminal; redirect it to a file or a pipe",
                m_command);
  }
  const bool png = printer().kind == print::OutputKind::Png;
  if (png && pages > 1 && print::is_stream_target(out)) {
    return fail(kExitUsage,
                shown(out) + " is a stream and takes one PNG page, but the job has " + std::to_string(pages) +
                    " pages; name a file (-o page.png gives page-1.png, ...)",
                m_command);
  }
  // The input must survive the job: no page may be written over it, whatever name leads there.
  for (int page = 1; page <= (png ? pages : 1); ++page) {
    // For -o page.png and three pages this tests page-1.png, page-2.png and page-3.png, because
    // page.png itself is not a name that gets written.
    const std::string path = png ? print::png_page_path(out, "", page) : out;
    if (is_file(path, input_stat)) {
      return fail(kExitUsage,
                  "the output " + shown(path) + " is the input file " + shown(input) +
                      "; printing would replace it (choose another -o)",
                  m_command);
    }
  }
  return kExitPrinted;
}

void Job::preview_at(int dpi) {
  m_choice.printer = print::preview_printer(m_choice.printer, dpi);
  // With the output cleared, start() hands the printer an empty path and watch() skips its message
  // about the disk.
  m_choice.output.clear();
  m_preview = true;
}

int Job::start(const std::string& doc_name) {
  m_printer.emplace(printer());
  // The output path goes in as bytes, so that a name that is not UTF-8 is written as given.
  m_printer->set_output_path(m_choice.output);
  m_printer->set_output_watch([this](const print::OutputProgress& p) { return watch(p); });
  m_dc = m_printer->create_dc();
  if (m_dc == nullptr) return fail(kExitPrint, "the printer could not make a device context");

  // The engine's message boxes are gathered, to be shown once each when the job ends.
  m_previous_presenter = user::set_message_box_presenter([this](const user::MessageBoxRecord& box) {
    const std::string text = box.caption.empty() ? box.text : box.caption + ": " + box.text;
    for (auto& [seen, count] : m_engine_messages) {
      // A repeat raises the count of its first entry, so the list keeps the order of first sight
      // and the box is answered with IDOK without waiting for a user.
      if (seen == text) {
        ++count;
        return IDOK;
      }
    }
    m_engine_messages.emplace_back(text, 1);
    return IDOK;
  });

  const std::u16string doc16 = kernel::to_utf16(doc_name);
  DOCINFOW di{};
  di.cbSize = sizeof di;
  di.lpszDocName = doc16.c_str();
  if (StartDocW(m_dc, &di) <= 0) {
    // After a stop signal the refusal of StartDocW may be a mere consequence, so failed() reports
    // the stop in its place.
    if (stop_signal() != 0) return failed(kExitPrint, "");
    const std::string why = m_printer->log().error;
    return fail(kExitPrint,
                "the printer could not start the job" + (why.empty() ? std::string() : ": " + why));
  }
  m_in_doc = true;
  return kExitPrinted;
}

std::string Job::page_label(const char* verb, int page) const {
  return std::string(verb) + " page " + std::to_string(page) + "/" + std::to_string(m_pages);
}

int Job::start_page(int number) {
  if (stop_signal() != 0) return failed(kExitPrint, "");
  m_page = number;
  // Cleared so that the progress of this page is not scaled by the area of the page before;
  // set_page_area() supplies the new one.
  m_area = 0;
  if (StartPage(m_dc) <= 0)
    return failed(kExitPrint, "the printer could not start page " + std::to_string(number));
  Progress::phase(page_label("printing", number), "Mpx");
  return kExitPrinted;
}

std::int32_t Job::engine_progress(std::int32_t tile, std::int32_t count, void* user) {
  auto* job = static_cast<Job*>(user);
  pause_for_test("printing");
  if (stop_signal() != 0) return 0;
  if (count > 0) {
    const auto done = static_cast<std::int64_t>(static_cast<std::uint32_t>(tile));
    // Tiles are converted to pixels: with an area of 34000000 and tile 25 of 100 the display gets
    // 8500000. The product is formed in 64 bits before the division, so small steps are not lost.
    Progress::update(job->m_area * done / static_cast<std::uint32_t>(count), job->m_area);
  }
  return 1;
}

int Job::end_page() {
  if (EndPage(m_dc) <= 0) {
    const std::string why = m_printer->log().error;
    return failed(kExitPrint, "the printer could not finish page " + std::to_string(m_page) +
                                  (why.empty() ? std::string() : ": " + why));
  }
  return kExitPrinted;
}

bool Job::watch(const print::OutputProgress& p) {
  using Phase = print::OutputProgress::Phase;
  switch (p.phase) {
    case Phase::Encoding: {
      // Counts 3 bytes for each pixel of a row, so a sheet 5100 pixels wide adds 15300 bytes a row
      // to the progress.
      const std::int64_t row_bytes = std::int64_t{printer().model.sheet_width} * 3;
      // Opens a new phase only when the page changes; later reports of the same page just update
      // the figure.
      if (p.page != m_encoding_page) {
        m_encoding_page = p.page;
        Progress::phase(page_label("encoding", p.page));
      }
      pause_for_test("encoding");
      Progress::update(p.done * row_bytes, p.total * row_bytes);
      break;
    }
    case Phase::Writing:
      if (p.total > 0) {
        Progress::phase(page_label("writing", p.page) + " (" + megabytes(p.total) + ")");
        pause_for_test("writing");
      }
      break;
    case Phase::Finishing:
      // A printer that writes no file (memory, CUPS) has nothing to put on the disk.
      if (p.done == 0 && !m_choice.output.empty()) {
        Progress::phase("writing " + shown(m_choice.output) + " to the disk");
      }
      pause_for_test("writing");
      break;
  }
  // False after a stop signal asks the printer to give up the output.
  return stop_signal() == 0;
}

void Job::show_engine_messages() {
  if (m_options.no_errors || m_options.quiet) return;
  for (const auto& [text, count] : m_engine_messages) {
    note(count == 1 ? text : text + " (" + std::to_string(count) + " times)");
  }
  m_engine_messages.clear();
}

std::string Job::last_engine_message() const {
  return m_engine_messages.empty() ? std::string() : m_engine_messages.back().first;
}

// The progress line goes first so that messages do not land on it. A stop signal replaces both
// code and message, so callers may pass an empty message once they have seen a signal.
int Job::failed(int code, const std::string& message) {
  Progress::clear();
  show_engine_messages();
  if (const int signal = stop_signal(); signal != 0) {
    const bool streamed = print::is_stream_target(m_choice.output);
    note(std::string("stopped by ") + signal_name(signal) +
         (streamed ? "; the output stream is incomplete" : "; nothing was written"));
    return kExitStopped;
  }
  return fail(code, message);
}

int Job::finish(const std::string& input) {
  if (EndDoc(m_dc) <= 0) {
    // A failed EndDoc also closes the document for this job, so the destructor does not call
    // AbortDoc for it.
    m_in_doc = false;
    const std::string why = m_printer->log().error;
    const bool cups = printer().kind == print::OutputKind::Cups;
    return failed(kExitPrint, std::string(cups ? "the CUPS server did not take the job"
                                               : "the output could not be written") +
                                  (why.empty() ? std::string() : ": " + why));
  }
  m_in_doc = false;
  Progress::clear();
  show_engine_messages();
  if (m_options.quiet || m_preview) return kExitPrinted;

  const std::string count = std::to_string(m_pages) + (m_pages == 1 ? " page" : " pages");
  const auto& files = m_printer->log().files;
  std::string where;
  if (printer().kind == print::OutputKind::Cups) {
    where = "the " + printer().name + " printer (" + count + ", job " +
            std::to_string(m_printer->log().job_id) + ")";
  } else if (files.empty()) {
    where = "the " + printer().name + " printer (" + count + ", kept in memory)";
  } else {
    where = (files.size() == 1 ? shown(files[0]) : shown(files[0]) + " ... " + shown(files.back())) + " (" +
            count + ")";
  }
  // With the document on the standard output, the summary must not mix into it.
  std::FILE* out = m_to_stdout ? stderr : stdout;
  std::fprintf(out, "prnprint: printed %s to %s\n", shown(input).c_str(), where.c_str());
  return kExitPrinted;
}

}  // namespace prnprint
