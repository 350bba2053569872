// `prnprint image`: prints an image file with the image printer, placed, as a poster, or previewed.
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

#include "platform/gdi/gdi_guards.h"
#include "platform/kernel/unicode.h"
#include "platform/print/atomic_file.h"
#include "platform/print/contact_sheet.h"
#include "platform/print/png_writer.h"
#include "printing/PrnDib.h"
#include "printing/PrnUtils.h"
#include "tools/prnprint/bmp_diagnosis.h"
#include "tools/prnprint/console.h"
#include "tools/prnprint/exit_codes.h"
#include "tools/prnprint/image_source.h"
#include "tools/prnprint/job.h"
#include "tools/prnprint/placement.h"
#include "tools/prnprint/poster.h"
#include "tools/prnprint/progress.h"
#include "tools/prnprint/signals.h"

namespace prnprint {

namespace {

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

/// Device pixels of `um` micrometres at `dpi`.
std::int64_t um_to_pixels(std::int64_t um, std::int64_t dpi) { return um * dpi / 25400; }

/// The poster grid from the page metrics and --pages, --overlap and --poster-size; the area the
/// image is placed in. Returns an empty message, or the usage error.
std::string plan_grid(const ImageOptions& o, const TPrnPageInfo& page, int dpi_x, int dpi_y, PosterGrid& grid,
                      AreaShape& area) {
  grid.page_w = page.UsableWidth;
  grid.page_h = page.UsableHeight;
  grid.overlap_x = um_to_pixels(o.overlap_um, dpi_x);
  grid.overlap_y = um_to_pixels(o.overlap_um, dpi_y);
  if (grid.overlap_x >= grid.page_w || grid.overlap_y >= grid.page_h) {
    return "option --overlap expects less than a page's usable width and height";
  }
  if (o.marks && (grid.overlap_x < 2 || grid.overlap_y < 2)) {
    return "option --marks needs an --overlap of at least two device pixels";
  }
  grid.across = o.pages_across;
  grid.down = o.pages_down;
  area = AreaShape{0, 0, dpi_x, dpi_y};
  if (o.poster_um) {
    const std::int64_t w = std::max<std::int64_t>(1, um_to_pixels(o.poster_um->first, dpi_x));
    const std::int64_t h = std::max<std::int64_t>(1, um_to_pixels(o.poster_um->second, dpi_y));
    grid.across = pages_for(w, grid.page_w, grid.overlap_x, 100);
    grid.down = pages_for(h, grid.page_h, grid.overlap_y, 100);
    if (grid.across == 0 || grid.down == 0)
      return "option --poster-size expects at most 100 pages across and down";
    area.width = w;
    area.height = h;
    return {};
  }
  area.width = grid.width();
  area.height = grid.height();
  return {};
}

/// The page metrics of the job's printer, read from a DC of its own before the job starts.
bool page_metrics(const print::PrinterInfo& info, TPrnPageInfo& page, int& dpi_x, int& dpi_y) {
  print::Printer printer(info);
  HDC dc = printer.create_dc();
  if (dc == nullptr) return false;
  const bool ok = PrnGetPageInfo(dc, &page) && page.UsableWidth >= 1 && page.UsableHeight >= 1;
  dpi_x = GetDeviceCaps(dc, LOGPIXELSX);
  dpi_y = GetDeviceCaps(dc, LOGPIXELSY);
  DeleteDC(dc);
  return ok;
}

/// The part of the image that --src names, after the image was turned a quarter anticlockwise.
Box turned_box(const Box& b, std::int64_t image_width) {
  return Box{b.y, image_width - (b.x + b.w), b.h, b.w};
}

/// Writes the preview printer's pages as one contact sheet.
std::string write_contact_sheet(const Job& job, int columns, const std::string& path) {
  const print::Raster sheet = print::contact_sheet(job.kept_pages(), job.printer().model, columns);
  std::vector<std::uint8_t> png;
  std::string error = print::encode_png(sheet, png);
  print::AtomicFile file;
  if (error.empty()) error = file.open(path);
  if (!error.empty()) return error;
  file.write_bytes(std::span<const char>(reinterpret_cast<const char*>(png.data()), png.size()));
  return file.commit();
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

/// Reads the image and checks what the engine would refuse, with the reason of a refusal in words.
int read_image(const ImageOptions& o, bool quiet, const InputFile& in, Job& job, ImageSource& image) {
  // A BMP the engines' reader takes as stored, any other through the decoders.
  Progress::phase("reading " + shown(o.input) + " (" + megabytes(in.st.st_size) + ")");
  pause_for_test("reading");
  std::string unreadable;
  const bool read = image.load(in.reader_path(o.input), unreadable);
  Progress::update(in.st.st_size, in.st.st_size);
  if (stop_signal() != 0) return job.failed(kExitInput, "");
  if (!read) {
    // A file of a format the decoders know gets their reason; a BMP or an unknown file the reasoned
    // diagnosis from its bytes, which names the field at fault or what the file looks like.
    const imageio::Format format = imageio::sniff_format(in.head);
    const bool known = format != imageio::Format::Unknown && format != imageio::Format::Bmp;
    const std::string why = known ? std::string() : refusal_reason(in.head, in.st.st_size);
    return fail(kExitInput, why.empty() ? "cannot read " + shown(o.input) + ": " + unreadable
                                        : shown(o.input) + " " + why);
  }
  if (!quiet) {
    for (const std::string& note : image.notes()) warn(shown(o.input) + ": " + note);
  }
  std::string what;
  if (const std::int64_t at =
          image.stored() ? rle_fault(image.header(), static_cast<const std::uint8_t*>(image.bits()), what)
                         : -1;
      at >= 0) {
    std::uint32_t offset = 0;  // the file header's bfOffBits: the reader accepted the file, so it is there
    std::memcpy(&offset, in.head.data() + 10, sizeof offset);
    return fail(kExitInput, shown(o.input) + " has a corrupt RLE stream at byte " + std::to_string(at) +
                                " of its image data (byte " + std::to_string(offset + at) +
                                " of the file): " + what);
  }
  return kExitPrinted;
}

/// The part of the image to print: --src, or the whole image.
int source_box(const ImageOptions& o, const ImageSource& image, Box& src) {
  const std::int64_t width = image.width(), height = image.height();
  src = Box{0, 0, width, height};
  if (!o.src) return kExitPrinted;
  src = *o.src;
  if (src.x + src.w > width || src.y + src.h > height) {
    return fail(kExitUsage,
                "option --src expects a rectangle inside the image (" + std::to_string(width) + "x" +
                    std::to_string(height) + ")",
                "image");
  }
  return kExitPrinted;
}

/// Where the image goes: the page metrics, the poster grid and the placement in it.
struct ImageLayout {
  TPrnPageInfo page{};
  int dpi_x = 0;
  int dpi_y = 0;
  PosterGrid grid;
  Placed at;
};

/// Plans the grid and the placement; a turned image is turned here, before the job starts.
int plan_layout(const ImageOptions& o, Job& job, ImageSource& image, Box& src, ImageLayout& layout) {
  if (!page_metrics(job.printer(), layout.page, layout.dpi_x, layout.dpi_y))
    return fail(kExitPrint, "the page metrics could not be read");
  AreaShape area;
  if (const std::string error = plan_grid(o, layout.page, layout.dpi_x, layout.dpi_y, layout.grid, area);
      !error.empty()) {
    return fail(kExitUsage, error, "image");
  }
  job.set_pages(layout.grid.across * layout.grid.down);
  if (o.dest) {
    layout.at = Placed{o.dest->x, o.dest->y, o.dest->w, o.dest->h, false};
  } else {
    ImageShape shape = image.shape();
    shape.width = src.w;
    shape.height = src.h;
    layout.at = place_image(shape, area, o.placement);
  }
  if (layout.at.turned) {
    const std::int64_t width = image.width();
    std::string error;
    if (!image.turn(error)) return fail(kExitInput, "cannot read " + shown(o.input) + ": " + error);
    src = turned_box(src, width);
  }
  return kExitPrinted;
}

/// Engine settings, as the demo program sets them from its check boxes. Its messages are always asked
/// for: they explain a failure even when --no-errors keeps them off the screen.
void set_engine(const ImageOptions& o) {
  const auto [rx, ry] = effective_reduction(o);
  PrnDibSetReduction(rx, ry);
  PrnDibSetWinStretch(o.winstretch ? TRUE : FALSE);
  PrnDibSetShowErrors(TRUE);
  PrnDibSetUseDdb(o.ddb ? TRUE : FALSE);
  PrnDibSetSleepAfterBlt(o.sleep_blt);
}

/// One page of the grid; `printed` tells whether the image reached it.
int print_page(Job& job, const ImageOptions& o, const ImageSource& image, const Box& src,
               const ImageLayout& layout, int col, int row, bool& printed) {
  const TPrnPageInfo& page = layout.page;
  const Placed& at = layout.at;
  const std::int64_t x = at.x - layout.grid.page_x(col);
  const std::int64_t y = at.y - layout.grid.page_y(row);
  if (!fits32(x) || !fits32(y) || !fits32(x + at.w) || !fits32(y + at.h)) {
    return fail(kExitUsage,
                std::string(o.dest ? "option --dest expects" : "the placement needs") +
                    " a rectangle within the 32-bit range of device pixels",
                "image");
  }
  // The part of the image on this page, for the rate shown.
  const std::int64_t visible_w = std::max<std::int64_t>(
      0, std::min<std::int64_t>(x + at.w, page.UsableWidth) - std::max<std::int64_t>(x, 0));
  const std::int64_t visible_h = std::max<std::int64_t>(
      0, std::min<std::int64_t>(y + at.h, page.UsableHeight) - std::max<std::int64_t>(y, 0));
  job.set_page_area(visible_w * visible_h);
  gdi::SavedDC saved(job.dc());
  MoveWindowOrg(job.dc(), page.UsableOffsetX, page.UsableOffsetY);
  IntersectClipRect(job.dc(), 0, 0, page.UsableWidth, page.UsableHeight);
  const std::int32_t r = PrnDibPrint(
      job.dc(), static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), static_cast<std::int32_t>(at.w),
      static_cast<std::int32_t>(at.h), static_cast<std::int32_t>(src.x), static_cast<std::int32_t>(src.y),
      static_cast<std::int32_t>(src.w), static_cast<std::int32_t>(src.h), image.header(), image.bits(),
      nullptr, TRUE, FALSE, TRect(0, 0, page.UsableWidth, page.UsableHeight), Job::engine_progress, &job);
  if (r >= 0 && o.marks) draw_cut_marks(job.dc(), layout.grid, col, row, layout.dpi_x);
  saved.restore();
  if (r < 0) return engine_failure(job, r, o.input);
  printed = r == 1;
  return kExitPrinted;
}

/// Every page of the grid, row by row.
int print_pages(Job& job, const ImageOptions& o, const ImageSource& image, const Box& src,
                const ImageLayout& layout) {
  int printed_pages = 0;
  for (int row = 0; row < layout.grid.down; ++row) {
    for (int col = 0; col < layout.grid.across; ++col) {
      const int number = row * layout.grid.across + col + 1;
      if (const int status = job.start_page(number); status != kExitPrinted) return status;
      bool printed = false;
      if (const int status = print_page(job, o, image, src, layout, col, row, printed);
          status != kExitPrinted)
        return status;
      if (printed) ++printed_pages;
      if (const int status = job.end_page(); status != kExitPrinted) return status;
    }
  }
  if (printed_pages == 0)
    return job.failed(kExitPrint, "nothing was printed: the destination misses every page");
  return kExitPrinted;
}

/// The preview printer's pages as a contact sheet, and the line that says where it went.
int write_preview(const Job& job, const ImageOptions& o, bool quiet, int across, int count) {
  if (const std::string error = write_contact_sheet(job, across, o.preview); !error.empty()) {
    return fail(kExitPrint, "the preview could not be written: " + error);
  }
  if (!quiet) {
    std::printf("prnprint: wrote a preview of %d %s to %s (nothing printed)\n", count,
                count == 1 ? "page" : "pages", shown(o.preview).c_str());
  }
  return kExitPrinted;
}

}  // namespace

int run_image(const Options& options) {
  const JobOptions& jo = options.job;
  const ImageOptions& o = options.image;
  Progress::enable(!jo.quiet && ::isatty(STDERR_FILENO) != 0);

  InputFile in;
  if (const int status = open_input(o.input, in); status != kExitPrinted) return status;
  // With --poster-size the count follows from the page metrics; until then it counts as several pages.
  const int pages = o.poster_um ? 2 : o.pages_across * o.pages_down;
  Job job(jo, "image");
  if (const int status = job.prepare(o.input, in.st, pages); status != kExitPrinted) return status;

  ImageSource image;
  if (const int status = read_image(o, jo.quiet, in, job, image); status != kExitPrinted) return status;
  Box src;
  if (const int status = source_box(o, image, src); status != kExitPrinted) return status;
  ImageLayout layout;
  if (const int status = plan_layout(o, job, image, src, layout); status != kExitPrinted) return status;
  const bool preview = !o.preview.empty();
  if (preview) job.preview_at(o.preview_dpi);

  if (const int status = job.start(std::filesystem::path(o.input).filename().string());
      status != kExitPrinted) {
    return status;
  }
  set_engine(o);
  if (const int status = print_pages(job, o, image, src, layout); status != kExitPrinted) return status;
  if (const int status = job.finish(o.input); status != kExitPrinted || !preview) return status;
  return write_preview(job, o, jo.quiet, layout.grid.across, layout.grid.across * layout.grid.down);
}

}  // namespace prnprint
