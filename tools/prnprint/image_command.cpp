// `prnprint image`: prints a BMP file with the image printer.
#include "tools/prnprint/image_command.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

#include "platform/kernel/unicode.h"
#include "platform/print/printers.h"
#include "platform/user/winuser.h"
#include "printing/PrnDib.h"
#include "printing/PrnUtils.h"
#include "tools/prnprint/console.h"
#include "tools/prnprint/exit_codes.h"
#include "tools/prnprint/layout.h"
#include "tools/prnprint/output_choice.h"

namespace prnprint {

namespace {

namespace fs = std::filesystem;

constexpr int kExitCancelled = 130;

volatile std::sig_atomic_t g_interrupted = 0;

void on_interrupt(int) { g_interrupted = 1; }

const char* result_name(std::int32_t r) {
  switch (r) {
    case BAD_PARAMETER:
      return "BAD_PARAMETER";
    case MEMORY_ALLOC_FAILED:
      return "MEMORY_ALLOC_FAILED";
    case MEMORY_READ_FAILED:
      return "MEMORY_READ_FAILED";
    case MEMORY_WRITE_FAILED:
      return "MEMORY_WRITE_FAILED";
    case USER_ABORT_OR_OTHER_ERROR:
      return "USER_ABORT_OR_OTHER_ERROR";
    default:
      return "an unknown result";
  }
}

/// The two blocks of the loaded image, released on every way out.
struct DibBlocks {
  void* header = nullptr;
  void* bits = nullptr;
  ~DibBlocks() {
    PrnGlobalFree(header);
    PrnGlobalFree(bits);
  }
};

/// The printer DC; a job still open when it goes is aborted, so that no output is left.
struct JobDc {
  HDC dc = nullptr;
  bool in_job = false;
  ~JobDc() {
    if (dc == nullptr) return;
    if (in_job) AbortDoc(dc);
    DeleteDC(dc);
  }
};

struct Progress {
  bool show = false;
  int page = 1;
  int pages = 1;
  int last_percent = -1;
};

std::int32_t progress_callback(std::int32_t tile, std::int32_t count, void* user) {
  if (g_interrupted) return 0;
  auto* p = static_cast<Progress*>(user);
  if (!p->show || count <= 0) return 1;
  const int percent = static_cast<int>(static_cast<std::int64_t>(static_cast<std::uint32_t>(tile)) * 100 /
                                       static_cast<std::uint32_t>(count));
  if (percent == p->last_percent) return 1;
  p->last_percent = percent;
  constexpr int kBar = 30;
  std::string bar(static_cast<std::size_t>(percent * kBar / 100), '#');
  bar.resize(kBar, '.');
  std::fprintf(stderr, "\r[%s] %3d%%  page %d of %d", bar.c_str(), percent, p->page, p->pages);
  std::fflush(stderr);
  return 1;
}

bool fits32(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

int run_image(const Options& options) {
  const JobOptions& jo = options.job;
  const ImageOptions& o = options.image;
  struct sigaction sa {};
  sa.sa_handler = on_interrupt;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);

  // The printer, or an ad-hoc sheet with that printer's driver and output.
  OutputChoice choice;
  std::string why;
  const int chosen = choose_output(jo, o.input, choice, why);
  if (chosen != kExitPrinted) return fail(chosen, why, "image");
  if (!why.empty() && !jo.quiet) warn(why);
  const print::PrinterInfo& info = choice.printer;

  // The input.
  std::error_code ec;
  if (!fs::exists(o.input, ec)) return fail(kExitInput, "cannot read " + shown(o.input) + ": no such file");
  if (fs::is_directory(o.input, ec))
    return fail(kExitInput, "cannot read " + shown(o.input) + ": it is a directory");
  if (::access(o.input.c_str(), R_OK) != 0)
    return fail(kExitInput, "cannot read " + shown(o.input) + ": permission denied");
  DibBlocks dib;
  std::int32_t width = 0, height = 0;
  if (!PrnLoadDibFromFile(kernel::to_utf16(o.input), dib.header, dib.bits, width, height)) {
    return fail(kExitInput, shown(o.input) + " is not a BMP file the image printer can read");
  }
  if (!PrnDibValidateHeader(dib.header)) {
    return fail(kExitInput, shown(o.input) + " is a BMP file of a kind the image printer does not print");
  }
  Box src{0, 0, width, height};
  if (o.src) {
    src = *o.src;
    if (src.x + src.w > width || src.y + src.h > height) {
      return fail(kExitUsage,
                  "option --src expects a rectangle inside the image (" + std::to_string(width) + "x" +
                      std::to_string(height) + ")",
                  "image");
    }
  }

  // The job.
  print::Printer printer(info);
  printer.set_output_path(choice.output);
  JobDc job;
  job.dc = printer.create_dc();
  if (job.dc == nullptr) return fail(kExitPrint, "the printer could not make a device context");
  const std::u16string doc_name = kernel::to_utf16(fs::path(o.input).filename().string());
  DOCINFOW di{};
  di.cbSize = sizeof di;
  di.lpszDocName = doc_name.c_str();
  if (StartDocW(job.dc, &di) <= 0) {
    const std::string error = printer.log().error;
    return fail(kExitPrint,
                "the printer could not start the job" + (error.empty() ? std::string() : ": " + error));
  }
  job.in_job = true;

  // Engine settings, as the demo program sets them from its check boxes.
  const auto [rx, ry] = effective_reduction(o);
  PrnDibSetReduction(rx, ry);
  PrnDibSetWinStretch(o.winstretch ? TRUE : FALSE);
  PrnDibSetShowErrors(jo.no_errors || jo.quiet ? FALSE : TRUE);
  PrnDibSetUseDdb(o.ddb ? TRUE : FALSE);
  PrnDibSetSleepAfterBlt(o.sleep_blt);
  Progress progress;
  progress.show = !jo.quiet && ::isatty(STDERR_FILENO) != 0;
  // The engine's message boxes become lines on stderr, below the progress bar.
  user::set_message_box_presenter([&progress](const user::MessageBoxRecord& box) {
    std::fprintf(stderr, "%sprnprint: %s: %s\n", progress.show ? "\n" : "", box.caption.c_str(),
                 box.text.c_str());
    return IDOK;
  });

  progress.pages = o.pages_across * o.pages_down;
  int printed_pages = 0;
  for (int row = 1; row <= o.pages_down; ++row) {
    for (int col = 1; col <= o.pages_across; ++col) {
      if (g_interrupted) return fail(kExitCancelled, "cancelled; nothing was written");
      if (StartPage(job.dc) <= 0) return fail(kExitPrint, "the printer could not start a page");
      TPrnPageInfo page{};
      if (!PrnGetPageInfo(job.dc, &page) || page.UsableWidth < 1 || page.UsableHeight < 1) {
        return fail(kExitPrint, "the page metrics could not be read");
      }
      Placement at;
      if (o.dest) {
        at = Placement{o.dest->x, o.dest->y, o.dest->w, o.dest->h};
      } else {
        at = fit_image(src.w, src.h, page.UsableWidth, page.UsableHeight, o.pages_across, o.pages_down,
                       o.fit == Fit::Page);
      }
      const std::int64_t x = at.x - static_cast<std::int64_t>(col - 1) * page.UsableWidth;
      const std::int64_t y = at.y - static_cast<std::int64_t>(row - 1) * page.UsableHeight;
      if (!fits32(x) || !fits32(y) || !fits32(x + at.w) || !fits32(y + at.h)) {
        return fail(kExitUsage, "option --dest expects a rectangle within the 32-bit range of device pixels",
                    "image");
      }
      progress.page = (row - 1) * o.pages_across + col;
      progress.last_percent = -1;
      const int saved = SaveDC(job.dc);
      MoveWindowOrg(job.dc, page.UsableOffsetX, page.UsableOffsetY);
      IntersectClipRect(job.dc, 0, 0, page.UsableWidth, page.UsableHeight);
      const std::int32_t r = PrnDibPrint(
          job.dc, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), static_cast<std::int32_t>(at.w),
          static_cast<std::int32_t>(at.h), static_cast<std::int32_t>(src.x), static_cast<std::int32_t>(src.y),
          static_cast<std::int32_t>(src.w), static_cast<std::int32_t>(src.h), dib.header, dib.bits, nullptr,
          TRUE, FALSE, TRect(0, 0, page.UsableWidth, page.UsableHeight), progress_callback, &progress);
      RestoreDC(job.dc, saved);
      if (progress.show) std::fputc('\n', stderr);
      if (r < 0 && g_interrupted) return fail(kExitCancelled, "cancelled; nothing was written");
      if (r < 0) return fail(kExitPrint, std::string("printing failed: ") + result_name(r));
      if (r == 1) ++printed_pages;
      if (EndPage(job.dc) <= 0) return fail(kExitPrint, "the printer could not finish a page");
    }
  }
  if (printed_pages == 0) {
    return fail(kExitPrint, "nothing was printed: the destination misses every page");
  }
  if (EndDoc(job.dc) <= 0) {
    const std::string error = printer.log().error;
    return fail(kExitPrint,
                "the output could not be written" + (error.empty() ? std::string() : ": " + error));
  }
  job.in_job = false;

  if (jo.quiet) return kExitPrinted;
  const int pages = o.pages_across * o.pages_down;
  const std::string count = std::to_string(pages) + (pages == 1 ? " page" : " pages");
  const auto& files = printer.log().files;
  if (files.empty()) {
    std::printf("prnprint: printed %s to the %s printer (%s, kept in memory)\n", shown(o.input).c_str(),
                info.name.c_str(), count.c_str());
  } else {
    std::printf("prnprint: printed %s to %s (%s)\n", shown(o.input).c_str(),
                files.size() == 1 ? shown(files[0]).c_str()
                                  : (shown(files[0]) + " ... " + shown(files.back())).c_str(),
                count.c_str());
  }
  return kExitPrinted;
}

}  // namespace prnprint
