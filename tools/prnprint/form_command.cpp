// `prnprint form`: reads a form description into a plain form, lays it out at the size and scroll
// position asked for, and prints it with the form printer, page by page.
#include "tools/prnprint/form_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/gdi_guards.h"
#include "platform/kernel/unicode.h"
#include "platform/print/printers.h"
#include "platform/user/winuser.h"
#include "platform/vcl/form_reader.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/sysutils.h"
#include "printing/PrnDib.h"
#include "printing/PrnForm.h"
#include "printing/PrnUtils.h"
#include "tools/prnprint/console.h"
#include "tools/prnprint/exit_codes.h"
#include "tools/prnprint/form_picture.h"
#include "tools/prnprint/job.h"
#include "tools/prnprint/placement.h"
#include "tools/prnprint/progress.h"
#include "tools/prnprint/signals.h"

namespace prnprint {

namespace {

namespace fs = std::filesystem;

// A description larger than this is not a form anybody drew.
constexpr std::uintmax_t kMaxDescriptionBytes = 16u << 20;

/// The text of a description file (and its status, which the job compares with the output), or a
/// message saying why there is none.
bool read_description(const std::string& path, std::string& text, struct stat& st, std::string& why) {
  const auto cannot = [&](const std::string& reason) {
    why = "cannot read " + shown(path) + ": " + reason;
    return false;
  };
  if (::stat(path.c_str(), &st) != 0) return cannot(errno == ENOENT ? "no such file" : std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return cannot("it is a directory");
  if (!S_ISREG(st.st_mode)) return cannot("it is not a regular file");
  if (::access(path.c_str(), R_OK) != 0) return cannot("permission denied");
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxDescriptionBytes) {
    why = shown(path) + " is too large for a form description";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in && !in.eof()) return cannot("read error");
  text = bytes.str();
  return true;
}

/// The reader's message without its own heading: "line N: what".
std::string reader_message(const EReadError& e) {
  std::string message = kernel::to_utf8(e.Message());
  const std::string heading = "Error reading form description, ";
  if (message.rfind(heading, 0) == 0) message.erase(0, heading.size());
  return message;
}

struct FreeForm {
  void operator()(TForm* form) const { form->Free(); }
};
using FormPtr = std::unique_ptr<TForm, FreeForm>;

bool fits32(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

/// Where the form goes on the grid of pages whose usable area the job's DC shows.
/// A form's actual size is its size on the screen it was laid out for.
Placed place_form(const FormOptions& o, const TSize& full, HDC dc, const TPrnPageInfo& page) {
  if (o.dest) return Placed{o.dest->x, o.dest->y, o.dest->w, o.dest->h, false};
  const std::int64_t ppi = Screen->PixelsPerInch();
  const ImageShape shape{full.cx, full.cy, ppi, 1, ppi, 1};
  const AreaShape area{std::int64_t{page.UsableWidth} * o.pages_across,
                       std::int64_t{page.UsableHeight} * o.pages_down, GetDeviceCaps(dc, LOGPIXELSX),
                       GetDeviceCaps(dc, LOGPIXELSY)};
  return place_image(shape, area, o.placement);
}

}  // namespace

int run_form(const Options& options) {
  const JobOptions& jo = options.job;
  const FormOptions& o = options.form;
  Progress::enable(!jo.quiet && ::isatty(STDERR_FILENO) != 0);

  // The form: its description and the ones it builds on, read into a plain form.
  std::string text;
  std::string why;
  struct stat input_stat {};
  if (!read_description(o.input, text, input_stat, why)) return fail(kExitInput, why);
  std::vector<std::string> ancestor_texts(o.ancestors.size());
  for (std::size_t i = 0; i < o.ancestors.size(); ++i) {
    struct stat st {};
    if (!read_description(o.ancestors[i], ancestor_texts[i], st, why)) return fail(kExitInput, why);
  }
  const int pages = o.pages_across * o.pages_down;
  Job job(jo, "form");
  if (const int status = job.prepare(o.input, input_stat, pages); status != kExitPrinted) return status;

  Progress::phase("reading " + shown(o.input));
  pause_for_test("reading");
  TFormReadContext context;
  context.BaseDir = fs::path(o.input).parent_path();
  context.Ancestors.assign(ancestor_texts.begin(), ancestor_texts.end());
  std::vector<std::string> warnings;
  context.OnWarning = [&warnings](const String& w) { warnings.push_back(kernel::to_utf8(w)); };
  FormPtr form(New<TForm>(nullptr));
  try {
    ReadFormDescription(form.get(), text, context);
  } catch (const EReadError& e) {
    return fail(kExitInput, shown(o.input) + ": " + reader_message(e));
  } catch (const Exception& e) {
    return fail(kExitInput, shown(o.input) + ": " + kernel::to_utf8(e.Message()));
  }
  if (!jo.quiet) {
    for (const std::string& w : warnings) warn(shown(o.input) + ": " + w);
  }
  if (o.size) {
    form->SetClientWidth(o.size->first);
    form->SetClientHeight(o.size->second);
  }
  if (o.scroll) {
    form->HorzScrollBar()->SetPosition(o.scroll->first);
    form->VertScrollBar()->SetPosition(o.scroll->second);
  }
  TSize full{};
  PrnFormGetFullSize(form.get(), full);
  if (full.cx < 1 || full.cy < 1)
    return fail(kExitInput, shown(o.input) + " describes a form without any area");
  if (stop_signal() != 0) return job.failed(kExitInput, "");

  // The job.
  if (const int status = job.start(fs::path(o.input).filename().string()); status != kExitPrinted) {
    return status;
  }
  // Engine settings, as the demo program sets them from its check boxes. Its messages are always
  // asked for: they explain a failure even when --no-errors keeps them off the screen.
  const auto [rx, ry] = effective_reduction(o);
  PrnFormSetReduction(rx, ry);
  PrnFormSetWinStretch(o.winstretch ? TRUE : FALSE);
  PrnFormSetShowErrors(TRUE);
  PrnFormSetUseDdb(o.ddb ? TRUE : FALSE);
  PrnFormSetSleepAfterBlt(o.sleep_blt);
  PrnFormSetSharp(o.sharp ? TRUE : FALSE);
  TPrnFormOptions form_options{};
  form_options.Size = sizeof form_options;
  form_options.FullColor = o.full_color ? -1 : 0;

  // A turned form is printed as its picture, drawn once at the size it has on the grid.
  std::optional<Placed> at;
  imageio::PackedDib picture;
  int printed_pages = 0;
  for (int row = 1; row <= o.pages_down; ++row) {
    for (int col = 1; col <= o.pages_across; ++col) {
      TPrnPageInfo page{};
      const int number = (row - 1) * o.pages_across + col;
      if (const int status = job.start_page(number); status != kExitPrinted) return status;
      if (!PrnGetPageInfo(job.dc(), &page) || page.UsableWidth < 1 || page.UsableHeight < 1) {
        return job.failed(kExitPrint, "the page metrics could not be read");
      }
      if (!at) {
        at = place_form(o, full, job.dc(), page);
        if (at->turned) {
          const std::int64_t d = form_picture_divisor(at->h, at->w);
          std::string error;
          if (!draw_form_picture(form.get(), static_cast<std::int32_t>(at->h / d),
                                 static_cast<std::int32_t>(at->w / d), form_options, Job::engine_progress,
                                 &job, picture, error)) {
            return job.failed(kExitPrint, "printing failed: " + error);
          }
          imageio::turn_anticlockwise(picture);
          PrnDibSetReduction(rx, ry);
          PrnDibSetWinStretch(o.winstretch ? TRUE : FALSE);
          PrnDibSetShowErrors(TRUE);
          PrnDibSetUseDdb(o.ddb ? TRUE : FALSE);
          PrnDibSetSleepAfterBlt(o.sleep_blt);
        }
      }
      const std::int64_t x = at->x - static_cast<std::int64_t>(col - 1) * page.UsableWidth;
      const std::int64_t y = at->y - static_cast<std::int64_t>(row - 1) * page.UsableHeight;
      if (!fits32(x) || !fits32(y) || !fits32(x + at->w) || !fits32(y + at->h)) {
        return fail(kExitUsage,
                    std::string(o.dest ? "option --dest expects" : "the placement needs") +
                        " a rectangle within the 32-bit range of device pixels",
                    "form");
      }
      // The part of the form on this page: the rate shown, and whether the page gets anything at all
      // (the form printer answers true for a destination that misses it).
      const std::int64_t visible_w = std::max<std::int64_t>(
          0, std::min<std::int64_t>(x + at->w, page.UsableWidth) - std::max<std::int64_t>(x, 0));
      const std::int64_t visible_h = std::max<std::int64_t>(
          0, std::min<std::int64_t>(y + at->h, page.UsableHeight) - std::max<std::int64_t>(y, 0));
      job.set_page_area(visible_w * visible_h);
      if (visible_w * visible_h > 0) ++printed_pages;
      gdi::SavedDC saved(job.dc());
      MoveWindowOrg(job.dc(), page.UsableOffsetX, page.UsableOffsetY);
      IntersectClipRect(job.dc(), 0, 0, page.UsableWidth, page.UsableHeight);
      const TRect clip(0, 0, page.UsableWidth, page.UsableHeight);
      const auto px = static_cast<std::int32_t>(x), py = static_cast<std::int32_t>(y);
      const auto pw = static_cast<std::int32_t>(at->w), ph = static_cast<std::int32_t>(at->h);
      const bool printed = at->turned
                               ? PrnDibPrint(job.dc(), px, py, pw, ph, 0, 0, picture.width, picture.height,
                                             picture.header.data(), picture.bits.data(), nullptr, TRUE, FALSE,
                                             clip, Job::engine_progress, &job) >= 0
                               : PrnFormPrint(form.get(), job.dc(), px, py, pw, ph, clip,
                                              Job::engine_progress, &job, {}, {}, &form_options) != FALSE;
      saved.restore();
      if (!printed) {
        const std::string said = job.last_engine_message();
        return job.failed(kExitPrint,
                          std::string("printing failed: the ") + (at->turned ? "image" : "form") +
                              " printer could not print every band" +
                              (said.empty() ? std::string() : ", the engine said \"" + said + "\""));
      }
      if (const int status = job.end_page(); status != kExitPrinted) return status;
    }
  }
  if (printed_pages == 0) {
    return job.failed(kExitPrint, "nothing was printed: the destination misses every page");
  }
  return job.finish(o.input);
}

}  // namespace prnprint
