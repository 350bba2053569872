// `prnprint image`: prints a BMP file with the image printer.
#include "tools/prnprint/image_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/kernel/unicode.h"
#include "printing/PrnDib.h"
#include "printing/PrnUtils.h"
#include "tools/prnprint/bmp_diagnosis.h"
#include "tools/prnprint/console.h"
#include "tools/prnprint/exit_codes.h"
#include "tools/prnprint/job.h"
#include "tools/prnprint/layout.h"
#include "tools/prnprint/progress.h"
#include "tools/prnprint/signals.h"

namespace prnprint {

namespace {

/// The two blocks of the loaded image, released on every way out.
struct DibBlocks {
  void* header = nullptr;
  void* bits = nullptr;
  ~DibBlocks() {
    PrnGlobalFree(header);
    PrnGlobalFree(bits);
  }
};

/// The input, opened once: the checks, the reader and the comparison with the output all see this one
/// file, whatever happens to its name meanwhile.
struct InputFile {
  int fd = -1;
  struct stat st {};
  std::vector<std::uint8_t> head;  // the first bytes, for the reason of a refusal
  ~InputFile() {
    if (fd >= 0) ::close(fd);
  }
  /// The name the reader opens: the descriptor itself where the system offers one, so that a name
  /// that is not UTF-8 (the reader takes UTF-16 names) reads as well as any.
  std::string reader_path(const std::string& name) const {
    const std::string by_fd = "/proc/self/fd/" + std::to_string(fd);
    return ::access(by_fd.c_str(), R_OK) == 0 ? by_fd : name;
  }
};

int open_input(const std::string& name, InputFile& in) {
  const auto cannot = [&](const char* why) {
    return fail(kExitInput, "cannot read " + shown(name) + ": " + why);
  };
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) {
    return errno == ENOENT ? cannot("no such file") : cannot(std::strerror(errno));
  }
  if (S_ISDIR(st.st_mode)) return cannot("it is a directory");
  if (!S_ISREG(st.st_mode)) return cannot("it is not a regular file (the reader needs to know its size)");
  in.fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (in.fd < 0) return errno == EACCES ? cannot("permission denied") : cannot(std::strerror(errno));
  if (::fstat(in.fd, &in.st) != 0) return cannot(std::strerror(errno));
  in.head.resize(4096);
  const ssize_t n = ::pread(in.fd, in.head.data(), in.head.size(), 0);
  if (n < 0) return cannot(std::strerror(errno));
  in.head.resize(static_cast<std::size_t>(n));
  return kExitPrinted;
}

bool fits32(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

/// The engine's result in words, and whose fault it is.
int engine_failure(Job& job, std::int32_t result, const std::string& input) {
  switch (result) {
    case BAD_PARAMETER:
      return job.failed(kExitPrint,
                        "printing failed: the image printer refused the placement as a bad parameter "
                        "(BAD_PARAMETER)");
    case MEMORY_ALLOC_FAILED:
      return job.failed(kExitPrint,
                        "printing failed: not enough memory for the image's bands (MEMORY_ALLOC_FAILED)");
    case MEMORY_READ_FAILED:
      return job.failed(kExitInput,
                        "the image data of " + shown(input) + " could not be read (MEMORY_READ_FAILED)");
    case USER_ABORT_OR_OTHER_ERROR: {
      const std::string said = job.last_engine_message();
      if (said.empty()) {
        return job.failed(kExitPrint,
                          "printing failed: the image printer stopped before every band was printed "
                          "(USER_ABORT_OR_OTHER_ERROR)");
      }
      return job.failed(kExitPrint,
                        "printing failed: the printer refused the image's bands, the engine said \"" + said +
                            "\" (USER_ABORT_OR_OTHER_ERROR, though nobody aborted)");
    }
    default:
      return job.failed(kExitPrint, "printing failed: the image printer returned " + std::to_string(result));
  }
}

}  // namespace

int run_image(const Options& options) {
  const JobOptions& jo = options.job;
  const ImageOptions& o = options.image;
  Progress::enable(!jo.quiet && ::isatty(STDERR_FILENO) != 0);

  InputFile in;
  if (const int status = open_input(o.input, in); status != kExitPrinted) return status;
  const int pages = o.pages_across * o.pages_down;
  Job job(jo, "image");
  if (const int status = job.prepare(o.input, in.st, pages); status != kExitPrinted) return status;

  // The image.
  Progress::phase("reading " + shown(o.input) + " (" + megabytes(in.st.st_size) + ")");
  pause_for_test("reading");
  DibBlocks dib;
  std::int32_t width = 0, height = 0;
  const bool read =
      PrnLoadDibFromFile(kernel::to_utf16(in.reader_path(o.input)), dib.header, dib.bits, width, height);
  Progress::update(in.st.st_size, in.st.st_size);
  if (stop_signal() != 0) return job.failed(kExitInput, "");
  if (!read) return fail(kExitInput, shown(o.input) + " " + refusal_reason(in.head, in.st.st_size));
  if (const std::string why = unprintable_reason(dib.header);
      !why.empty() || !PrnDibValidateHeader(dib.header)) {
    return fail(kExitInput,
                shown(o.input) + " " +
                    (why.empty() ? "is a BMP file of a kind the image printer does not print" : why));
  }
  std::string what;
  if (const std::int64_t at = rle_fault(dib.header, static_cast<const std::uint8_t*>(dib.bits), what);
      at >= 0) {
    std::uint32_t offset = 0;  // the file header's bfOffBits: the reader accepted the file, so it is there
    std::memcpy(&offset, in.head.data() + 10, sizeof offset);
    return fail(kExitInput, shown(o.input) + " has a corrupt RLE stream at byte " + std::to_string(at) +
                                " of its image data (byte " + std::to_string(offset + at) +
                                " of the file): " + what);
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
  if (const int status = job.start(std::filesystem::path(o.input).filename().string());
      status != kExitPrinted) {
    return status;
  }
  // Engine settings, as the demo program sets them from its check boxes. Its messages are always
  // asked for: they explain a failure even when --no-errors keeps them off the screen.
  const auto [rx, ry] = effective_reduction(o);
  PrnDibSetReduction(rx, ry);
  PrnDibSetWinStretch(o.winstretch ? TRUE : FALSE);
  PrnDibSetShowErrors(TRUE);
  PrnDibSetUseDdb(o.ddb ? TRUE : FALSE);
  PrnDibSetSleepAfterBlt(o.sleep_blt);

  int printed_pages = 0;
  for (int row = 1; row <= o.pages_down; ++row) {
    for (int col = 1; col <= o.pages_across; ++col) {
      TPrnPageInfo page{};
      const int number = (row - 1) * o.pages_across + col;
      if (const int status = job.start_page(number); status != kExitPrinted) return status;
      if (!PrnGetPageInfo(job.dc(), &page) || page.UsableWidth < 1 || page.UsableHeight < 1) {
        return job.failed(kExitPrint, "the page metrics could not be read");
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
      // The part of the image on this page, for the rate shown.
      const std::int64_t visible_w = std::max<std::int64_t>(
          0, std::min<std::int64_t>(x + at.w, page.UsableWidth) - std::max<std::int64_t>(x, 0));
      const std::int64_t visible_h = std::max<std::int64_t>(
          0, std::min<std::int64_t>(y + at.h, page.UsableHeight) - std::max<std::int64_t>(y, 0));
      job.set_page_area(visible_w * visible_h);
      const int saved = SaveDC(job.dc());
      MoveWindowOrg(job.dc(), page.UsableOffsetX, page.UsableOffsetY);
      IntersectClipRect(job.dc(), 0, 0, page.UsableWidth, page.UsableHeight);
      const std::int32_t r = PrnDibPrint(
          job.dc(), static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
          static_cast<std::int32_t>(at.w), static_cast<std::int32_t>(at.h), static_cast<std::int32_t>(src.x),
          static_cast<std::int32_t>(src.y), static_cast<std::int32_t>(src.w),
          static_cast<std::int32_t>(src.h), dib.header, dib.bits, nullptr, TRUE, FALSE,
          TRect(0, 0, page.UsableWidth, page.UsableHeight), Job::engine_progress, &job);
      RestoreDC(job.dc(), saved);
      if (r < 0) return engine_failure(job, r, o.input);
      if (r == 1) ++printed_pages;
      if (const int status = job.end_page(); status != kExitPrinted) return status;
    }
  }
  if (printed_pages == 0)
    return job.failed(kExitPrint, "nothing was printed: the destination misses every page");
  return job.finish(o.input);
}

}  // namespace prnprint
