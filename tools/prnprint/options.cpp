// Parsing of prnprint's command line: options before or after the file, --opt value and --opt=value.
#include "tools/prnprint/options.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace prnprint {

namespace {

constexpr std::int64_t kMaxCoord = std::numeric_limits<std::int32_t>::max();

bool parse_int(const std::string& s, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || end == s.c_str() || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

/// Splits "a<sep>b..." where sep is one of `seps`.
std::vector<std::string> split(const std::string& s, const std::string& seps) {
  std::vector<std::string> parts(1);
  for (char c : s) {
    if (seps.find(c) != std::string::npos) {
      parts.emplace_back();
    } else {
      parts.back().push_back(c);
    }
  }
  return parts;
}

bool parse_list(const std::string& s, std::size_t n, const std::string& seps, std::int64_t lo, std::int64_t hi,
                std::vector<std::int64_t>& out) {
  const auto parts = split(s, seps);
  if (parts.size() != n) return false;
  out.clear();
  for (const auto& p : parts) {
    std::int64_t v = 0;
    if (!parse_int(p, lo, hi, v)) return false;
    out.push_back(v);
  }
  return true;
}

}  // namespace

const char* usage_text() {
  return R"(prnprint - print BMP images and posters with the image printer

usage:
  prnprint printers                     list the printers: name, kind, sheet, resolution, and what a
                                        troublesome one imitates
  prnprint image FILE.bmp [options]     print a BMP file
  prnprint --help                       this text

options of 'image' (before or after FILE; '--opt value' or '--opt=value'):
  --printer NAME        the printer (default PDF); see 'prnprint printers'
  -o, --output PATH     the output: the PDF document, or for PNG printers 'page.png' gives page-1.png,
                        page-2.png, ... (numbered even for one page). Default: the input's base name in
                        the current directory: photos/x.bmp gives ./x.pdf (or ./x-1.png, ...)
  --page WxH[@DPI]      an ad-hoc sheet of W x H device pixels (default 600 dpi) with no unprintable
                        border, keeping the chosen printer's driver and output
  --pages AxD           a poster over A pages across and D down
  --fit half|page       fit the image into half of the usable area of the page grid, centred (default,
                        as the demo program does), or into all of it
  --dest X,Y,W,H        place the image exactly, in device pixels of the usable area of the grid
  --src X,Y,W,H         print only that part of the image (pixels, from its top-left corner)
  --ddb                 send bands as device-dependent bitmaps from the start
  --compress            reduce the pixel count: reduction 2,2
  --reduce RX,RY        reduce by these factors (1 or more)
  --winstretch          let the printer driver do the scaling (with --compress the reduction goes back to
                        1,1, as in the demo program; an explicit --reduce stays)
  --sleep-blt MS        sleep MS milliseconds after every band
  --no-errors           do not report the engine's own failure messages (shown on stderr by default)
  -q, --quiet           no progress bar

exit status: 0 printed; 1 the input is unusable; 2 usage; 3 printing failed; 130 cancelled (Ctrl+C).
On any failure no output file is left, and a file that was at the output path before is untouched.

examples:
  prnprint image photo.bmp                              fit half a Letter page, write ./photo.pdf
  prnprint image photo.bmp --printer PNG -o out/p.png   write out/p-1.png
  prnprint image photo.bmp --pages 2x2 --fit page       a poster over four pages
  prnprint image photo.bmp --page 640x480@96 --dest 0,0,640,480 --printer PNG   1:1 pixels
  prnprint image photo.bmp --printer NoStretchDIB --compress   a troublesome driver, reduced bands
)";
}

std::pair<int, int> effective_reduction(const Options& o) {
  if (o.reduce) return *o.reduce;
  if (o.compress && !o.winstretch) return {2, 2};
  return {1, 1};
}

std::optional<Options> parse_command_line(const std::vector<std::string>& args, std::string& error) {
  Options o;
  if (args.empty()) {
    error = "missing command: 'printers' or 'image FILE.bmp' (see --help)";
    return std::nullopt;
  }
  std::size_t i = 0;
  const std::string& cmd = args[0];
  if (cmd == "--help" || cmd == "-h" || cmd == "help") {
    o.command = Command::Help;
    return o;
  }
  if (cmd == "printers") {
    o.command = Command::Printers;
    if (args.size() > 1) {
      if (args[1] == "--help" || args[1] == "-h") {
        o.command = Command::Help;
        return o;
      }
      error = "'printers' takes no arguments, not '" + args[1] + "'";
      return std::nullopt;
    }
    return o;
  }
  if (cmd != "image") {
    error = "unknown command '" + cmd + "': use 'printers' or 'image FILE.bmp' (see --help)";
    return std::nullopt;
  }
  o.command = Command::Image;
  for (i = 1; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool has_inline = false;
    if (arg.rfind("--", 0) == 0) {
      const auto eq = arg.find('=');
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        has_inline = true;
      }
    }
    auto take = [&](const char* what) -> bool {
      if (has_inline) return true;
      if (i + 1 >= args.size()) {
        error = "option " + arg + " expects " + what;
        return false;
      }
      value = args[++i];
      return true;
    };
    auto no_value = [&]() -> bool {
      if (has_inline) {
        error = "option " + arg + " takes no value";
        return false;
      }
      return true;
    };
    std::vector<std::int64_t> v;
    if (arg == "--help" || arg == "-h") {
      o.command = Command::Help;
      return o;
    } else if (arg == "--printer") {
      if (!take("a printer name")) return std::nullopt;
      if (value.empty()) {
        error = "option --printer expects a printer name (see 'prnprint printers')";
        return std::nullopt;
      }
      o.printer = value;
    } else if (arg == "-o" || arg == "--output") {
      if (!take("an output path")) return std::nullopt;
      if (value.empty()) {
        error = "option " + arg + " expects an output path";
        return std::nullopt;
      }
      o.output = value;
    } else if (arg == "--page") {
      if (!take("WxH[@DPI], e.g. 5100x6600@600")) return std::nullopt;
      const auto at = value.find('@');
      std::int64_t dpi = 600;
      const std::string size = value.substr(0, at);
      if (!parse_list(size, 2, "xX", 1, 1000000, v) ||
          (at != std::string::npos && !parse_int(value.substr(at + 1), 1, 100000, dpi))) {
        error = "option --page expects WxH[@DPI] with positive whole numbers, e.g. 5100x6600@600, not '" + value + "'";
        return std::nullopt;
      }
      o.page = Box{dpi, 0, v[0], v[1]};
    } else if (arg == "--pages") {
      if (!take("AxD, e.g. 2x2")) return std::nullopt;
      if (!parse_list(value, 2, "xX", 1, 100, v)) {
        error = "option --pages expects AxD with A and D from 1 to 100, e.g. 2x2, not '" + value + "'";
        return std::nullopt;
      }
      o.pages_across = static_cast<int>(v[0]);
      o.pages_down = static_cast<int>(v[1]);
    } else if (arg == "--fit") {
      if (!take("'half' or 'page'")) return std::nullopt;
      o.fit_given = true;
      if (value == "half") {
        o.fit = Fit::Half;
      } else if (value == "page") {
        o.fit = Fit::Page;
      } else {
        error = "option --fit expects 'half' or 'page', not '" + value + "'";
        return std::nullopt;
      }
    } else if (arg == "--dest" || arg == "--src") {
      if (!take("X,Y,W,H")) return std::nullopt;
      const bool dest = arg == "--dest";
      std::vector<std::int64_t> xy, wh;
      const auto parts = split(value, ",");
      bool ok = parts.size() == 4;
      if (ok) {
        std::int64_t n = 0;
        for (int k = 0; k < 4 && ok; ++k) {
          const std::int64_t lo = k < 2 ? (dest ? -kMaxCoord : 0) : 1;
          ok = parse_int(parts[static_cast<std::size_t>(k)], lo, kMaxCoord, n);
          (k < 2 ? xy : wh).push_back(n);
        }
      }
      if (!ok) {
        error = "option " + arg + " expects X,Y,W,H as whole numbers with W and H at least 1" +
                (dest ? std::string() : std::string(" and X, Y at least 0")) + ", not '" + value + "'";
        return std::nullopt;
      }
      (dest ? o.dest : o.src) = Box{xy[0], xy[1], wh[0], wh[1]};
    } else if (arg == "--ddb") {
      if (!no_value()) return std::nullopt;
      o.ddb = true;
    } else if (arg == "--compress") {
      if (!no_value()) return std::nullopt;
      o.compress = true;
    } else if (arg == "--reduce") {
      if (!take("RX,RY")) return std::nullopt;
      if (!parse_list(value, 2, ",", 1, 1000, v)) {
        error = "option --reduce expects RX,RY with whole numbers from 1 to 1000, not '" + value + "'";
        return std::nullopt;
      }
      o.reduce = std::make_pair(static_cast<int>(v[0]), static_cast<int>(v[1]));
    } else if (arg == "--winstretch") {
      if (!no_value()) return std::nullopt;
      o.winstretch = true;
    } else if (arg == "--sleep-blt") {
      if (!take("milliseconds")) return std::nullopt;
      std::int64_t ms = 0;
      if (!parse_int(value, 0, 600000, ms)) {
        error = "option --sleep-blt expects milliseconds from 0 to 600000, not '" + value + "'";
        return std::nullopt;
      }
      o.sleep_blt = static_cast<int>(ms);
    } else if (arg == "--no-errors") {
      if (!no_value()) return std::nullopt;
      o.show_errors = false;
    } else if (arg == "-q" || arg == "--quiet") {
      if (!no_value()) return std::nullopt;
      o.quiet = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option '" + arg + "' (see --help)";
      return std::nullopt;
    } else {
      if (!o.input.empty()) {
        error = "only one FILE can be printed, got '" + o.input + "' and '" + arg + "'";
        return std::nullopt;
      }
      o.input = arg;
    }
  }
  if (o.input.empty()) {
    error = "'image' expects a FILE.bmp to print";
    return std::nullopt;
  }
  if (o.dest && o.fit_given) {
    // --dest places the image itself; the fit would otherwise be ignored without a word.
    error = "options --dest and --fit exclude each other";
    return std::nullopt;
  }
  return o;
}

}  // namespace prnprint
