// prnprint's command line on CLI11: the commands and their options, help with examples, --version.
#include "tools/prnprint/options.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <limits>

#ifndef PRNPRINT_VERSION
// Turns the argument words into a ParsedCommandLine, in stages. Tables of OptionRow are fed to
// CLI11 by add_rows(); their flags are stored while CLI11 parses, while their values are kept as
// raw text in Values and converted only after the whole line was read. parse_command_line() then
// runs its checks in a fixed order, from leftover words over bad values to options that clash, and
// the first message found is the one reported. The outcome becomes Run only when none of the
// stages produced a message.
#define PRNPRINT_VERSION "0"
#endif

namespace prnprint {

namespace {

constexpr std::int64_t kMaxCoord = std::numeric_limits<std::int32_t>::max();

// Takes the string only as a whole: strtoll stops at the first character it cannot use, so "12x"
// fails on the check that end reached the terminator. out is written only on success, so a default
// in it survives a bad value.
bool parse_int(const std::string& s, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  if (s.empty()) return false;
  // strtoll sets errno on overflow but does not reset it on success, so a leftover value would
  // fail a good number.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || end == s.c_str() || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

/// Splits "a<sep>b..." where sep is one of `seps`.
std::vector<std::string> split(const std::string& s, const std::string& seps) {
  // Starting with one empty part keeps every empty field: "" gives one part and "1,,2" gives
  // three. The callers count the parts, and parse_int() refuses the empty ones.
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

// Needs exactly n fields, each in the same range lo to hi; "2x2x2" fails on the count and "2x" on
// its empty second field. On failure out may hold the fields read so far.
bool parse_list(const std::string& s, std::size_t n, const std::string& seps, std::int64_t lo,
                std::int64_t hi, std::vector<std::int64_t>& out) {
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

/// Help lines read "-o, --output PATH" as man pages and GNU tools write them (CLI11 writes "-o,--output").
class Formatter : public CLI::Formatter {
 public:
  Formatter() {
    column_width(28);
    label("SUBCOMMAND", "COMMAND");
  }
  std::string make_option_name(const CLI::Option* opt, bool positional) const override {
    if (positional) return CLI::Formatter::make_option_name(opt, positional);
    std::string names;
    for (const auto& s : opt->get_snames()) names += (names.empty() ? "-" : ", -") + s;
    for (const auto& l : opt->get_lnames()) names += (names.empty() ? "--" : ", --") + l;
    return names;
  }
  std::string make_option_opts(const CLI::Option* opt) const override {
    if (opt->get_type_name().empty()) return {};
    return " " + opt->get_type_name();
  }
  /// Descriptions wrap at word boundaries; CLI11 indents each continued line to the column.
  std::string make_option_desc(const CLI::Option* opt) const override {
    constexpr std::size_t kWidth = 72;
    std::string out;
    std::size_t line = 0;
    std::string word;
    // The added blank ends the last word, since a word is written out only when a blank follows
    // it.
    const std::string text = opt->get_description() + " ";
    for (char c : text) {
      if (c != ' ') {
        word += c;
        continue;
      }
      if (word.empty()) continue;
      // The 1 is the blank that would join the word to the line: after 66 characters a word of 5
      // makes 72 and stays, one of 6 makes 73 and wraps. A word longer than the limit gets a line
      // of its own, uncut.
      if (line > 0 && line + 1 + word.size() > kWidth) {
        out += "\n";
        line = 0;
      } else if (line > 0) {
        out += ' ';
        ++line;
      }
      out += word;
      line += word.size();
      word.clear();
    }
    return out;
  }
};

/// Values checked after the whole line is read, so that each message names the option and what it
/// expects in the program's own words. A converter returns false when the value is unusable.
class Values {
 public:
  using Convert = std::function<bool(const std::string&)>;

  /// Adds `names` (CLI11 spelling, "-o,--output") taking one value shown as `value_name`; `expects`
  /// completes "option --x expects ...".
  CLI::Option* add(CLI::App* command, const std::string& names, const std::string& value_name,
                   const std::string& help, std::string expects, Convert convert) {
    // CLI11 writes the text through a reference to *raw during the parse, so the string needs an
    // address that outlives this call. The step and m_keep share its ownership, and so the Values
    // object must live until the parse is done.
    auto raw = std::make_shared<std::string>();
    CLI::Option* opt = command->add_option(names, *raw, help)->type_name(value_name);
    m_steps.push_back(
        [opt, raw, expects = std::move(expects), convert = std::move(convert)]() -> std::string {
          // An option that was not given leaves its member at the default; this also passes over
          // the options of the commands that were not chosen.
          if (opt->count() == 0) return {};
          if (convert(*raw)) return {};
          // get_name(false, false) yields a single name, the long one if there is one, so -o and
          // --output are both reported as --output. With --pages 0x2 the user reads: option
          // --pages expects AxD with A and D from 1 to 100, e.g. 2x2, not '0x2'.
          return "option " + opt->get_name(false, false) + " expects " + expects + ", not '" + *raw + "'";
        });
    m_keep.push_back(raw);
    return opt;
  }

  /// Runs every converter of options given on the line; the first failure's message, or empty.
  std::string convert_all() const {
    // The steps run in the order the rows were added, not in the order on the line, so with two
    // bad values the one higher in the tables is reported.
    for (const auto& step : m_steps) {
      std::string error = step();
      if (!error.empty()) return error;
    }
    return {};
  }

 private:
  std::vector<std::function<std::string()>> m_steps;
  std::vector<std::shared_ptr<std::string>> m_keep;
};

// Reads "X,Y,W,H". negative_origin lets X and Y go below zero, as --dest needs for an image that
// starts outside the area: "-10,0,640,480" passes there and fails for --src. A width or height of
// 0 is refused in both.
bool parse_box(const std::string& value, bool negative_origin, Box& out) {
  const auto parts = split(value, ",");
  if (parts.size() != 4) return false;
  std::int64_t v[4] = {};
  for (std::size_t k = 0; k < 4; ++k) {
    const std::int64_t lo = k < 2 ? (negative_origin ? -kMaxCoord : 0) : 1;
    if (!parse_int(parts[k], lo, kMaxCoord, v[k])) return false;
  }
  out = Box{v[0], v[1], v[2], v[3]};
  return true;
}

/// A decimal number with up to three decimals ("7.5") times `unit`, rounded down.
bool parse_decimal(const std::string& s, std::int64_t unit, std::int64_t max, std::int64_t& out) {
  // Without a dot, find() gives npos and substr(0, dot) is the whole string, so "10" takes the
  // same path as "7.5". At least one digit is needed before the dot, which refuses ".5".
  const auto dot = s.find('.');
  std::int64_t whole = 0;
  if (!parse_int(s.substr(0, dot), 0, max, whole)) return false;
  std::int64_t fraction = 0;
  if (dot != std::string::npos) {
    std::string digits = s.substr(dot + 1);
    if (digits.empty() || digits.size() > 3) return false;
    // Padding turns the decimals into thousandths: "5" becomes 500 and "05" becomes 050, which
    // base 10 reads as 50.
    digits.resize(3, '0');
    if (!parse_int(digits, 0, 999, fraction)) return false;
  }
  // For "7.5" with unit 1000 this is 7 * 1000 + 500 * 1000 / 1000 = 7500. Whole and fraction stay
  // integers, so no binary rounding creeps in; "0.333" inch gives 333 * 25400 / 1000 = 8458, with
  // the rest cut off.
  out = whole * unit + fraction * unit / 1000;
  return true;
}

/// "WxH" followed by mm, cm or in, as micrometres.
bool parse_poster_size(const std::string& v, std::pair<std::int64_t, std::int64_t>& out) {
  const std::pair<const char*, std::int64_t> units[] = {{"mm", 1000}, {"cm", 10000}, {"in", 25400}};
  for (const auto& [suffix, unit] : units) {
    if (v.size() <= 2 || v.compare(v.size() - 2, 2, suffix) != 0) continue;
    const auto parts = split(v.substr(0, v.size() - 2), "xX");
    std::int64_t w = 0, h = 0;
    // The limit is 100000000000 micrometres, or 100 km, a side, divided by the unit because
    // parse_decimal() bounds the number before the unit is applied. The products thus stay far
    // below the 64-bit limit. The test for w and h below 1 refuses "0x594mm".
    if (parts.size() != 2 || !parse_decimal(parts[0], unit, 100000000000 / unit, w) ||
        !parse_decimal(parts[1], unit, 100000000000 / unit, h) || w < 1 || h < 1) {
      return false;
    }
    out = {w, h};
    return true;
  }
  return false;
}

/// One row of a command's option table. A value option has a value name and a converter, which stores
/// the value and answers whether it was usable ("option --x expects <expects>" otherwise); a flag sets
/// a member, an action flag runs `act`. Rows are added in table order, which is also the help's order.
template <typename T>
struct OptionRow {
  const char* names;       // CLI11 spelling: "-o,--output"
  const char* value_name;  // nullptr for a flag
  const char* help;        // nullptr: the command gives its own (--rotate differs between commands)
  // Required in a row with a value name, since add_rows() makes a std::string of it.
  const char* expects = nullptr;
  bool (*convert)(T&, const std::string&) = nullptr;
  bool T::*flag = nullptr;
  void (*act)(T&) = nullptr;
};

// The first filled column decides the kind of row: a value name, then a member to set, and
// otherwise act. options is captured by reference, so the object must stay in place until
// convert_all() has run; the lambdas keep the row's function pointer, not the row.
template <typename T, std::size_t N>
void add_rows(CLI::App* cmd, Values& values, const OptionRow<T> (&rows)[N], T& options,
              const char* own_help = nullptr) {
  for (const OptionRow<T>& row : rows) {
    // A row without help relies on own_help; a table with such a row must be added with that
    // argument, as a std::string cannot be made from null.
    const std::string help = row.help != nullptr ? row.help : own_help;
    if (row.value_name != nullptr) {
      values.add(cmd, row.names, row.value_name, help, row.expects,
                 [&options, convert = row.convert](const std::string& v) { return convert(options, v); });
    } else if (row.flag != nullptr) {
      // disable_flag_override() makes CLI11 refuse "--marks=false", which usage_message() reports
      // as an option that takes no value.
      cmd->add_flag(row.names, options.*row.flag, help)->disable_flag_override();
    } else {
      cmd->add_flag_callback(
             row.names, [&options, act = row.act] { act(options); }, help)
          ->disable_flag_override();
    }
  }
}

bool store_int(const std::string& v, std::int64_t lo, std::int64_t hi, int& out) {
  std::int64_t n = 0;
  if (!parse_int(v, lo, hi, n)) return false;
  out = static_cast<int>(n);
  return true;
}

// One range serves both numbers. The optional is filled only when both were good, so a pair found
// in it is a usable one.
bool store_pair(const std::string& v, const char* seps, std::int64_t lo, std::int64_t hi,
                std::optional<std::pair<int, int>>& out) {
  std::vector<std::int64_t> n;
  if (!parse_list(v, 2, seps, lo, hi, n)) return false;
  out = std::make_pair(static_cast<int>(n[0]), static_cast<int>(n[1]));
  return true;
}

/// Notes a placement mode given on the line: the modes exclude each other.
template <typename T>
void choose_mode(T& o, const char* name, FitMode mode) {
  // Each mode given is recorded, not just the last, because placement.mode alone could not tell
  // placement_clash() that an earlier one was overwritten.
  o.modes_given.emplace_back(name);
  o.placement.mode = mode;
}

/// The placement modes, which `image` and `form` share; T has their fields under the same names.
template <typename T>
const OptionRow<T> kPlacementRows[] = {
    {"--fit", "page|half|two-thirds",
     "fit into all of the usable area of the page grid (default), into half of it as the demo program fits "
     "its image, or into two thirds as it fits its window; aspect kept",
     "'page', 'half' or 'two-thirds'",
     [](T& o, const std::string& v) {
       // The mode is set before the value is checked, so a misspelt one stores Page for the
       // moment. The return below then refuses it and the parse ends without Run.
       choose_mode(o, "--fit",
                   v == "half"         ? FitMode::Half
                   : v == "two-thirds" ? FitMode::TwoThirds
                                       : FitMode::Page);
       return v == "page" || v == "half" || v == "two-thirds";
     }},
    {"--fill", nullptr, "cover the whole area, aspect kept; what overflows is cropped, centred", nullptr,
     nullptr, nullptr, [](T& o) { choose_mode(o, "--fill", FitMode::Fill); }},
    {"--shrink-only", nullptr,
     "print at the actual size (--actual-size) when that fits, else fit it to the area", nullptr, nullptr,
     nullptr, [](T& o) { choose_mode(o, "--shrink-only", FitMode::ShrinkOnly); }},
    {"--actual-size", nullptr,
     "print at the resolution the file states (96 pixels per inch where it states none); a form at its size "
     "on the screen, 96 pixels per inch",
     nullptr, nullptr, nullptr, [](T& o) { choose_mode(o, "--actual-size", FitMode::ActualSize); }},
    {"--scale", "PERCENT", "print at PERCENT of the actual size", "a percentage from 1 to 100000",
     [](T& o, const std::string& v) {
       choose_mode(o, "--scale", FitMode::Scale);
       return parse_int(v, 1, 100000, o.placement.scale_percent);
     }},
    {"--align", "WHERE",
     "where it sits in the area: centre (default), top-left, top-right, bottom-left or bottom-right",
     "centre, top-left, top-right, bottom-left or bottom-right",
     [](T& o, const std::string& v) {
       const std::pair<const char*, Align> names[] = {
           {"centre", Align::Centre},          {"center", Align::Centre},
           {"top-left", Align::TopLeft},       {"top-right", Align::TopRight},
           {"bottom-left", Align::BottomLeft}, {"bottom-right", Align::BottomRight}};
       for (const auto& [name, align] : names) {
         if (v == name) {
           o.placement.align = align;
           return true;
         }
       }
       return false;
     }},
    {"--rotate", "auto|0|90", nullptr, "'auto', '0' or '90'",
     [](T& o, const std::string& v) {
       // Anything but 90 and 0 maps to Auto, so the return has to refuse unknown words.
       o.placement.rotate = v == "90" ? Rotate::Quarter : v == "0" ? Rotate::None : Rotate::Auto;
       return v == "auto" || v == "0" || v == "90";
     }},
};

/// The one placement decision among --dest and the modes: empty, or the message naming two that clash
/// (one would be ignored without a word).
template <typename T>
std::string placement_clash(const T& im) {
  // A copy, so that --dest can go in front. The flags were noted during the parse and --fit and
  // --scale only in convert_all(), so "--scale 50 --fill" is reported as --fill and --scale.
  std::vector<std::string> modes = im.modes_given;
  if (im.dest) modes.insert(modes.begin(), "--dest");
  if (modes.size() > 1) return "options " + modes[0] + " and " + modes[1] + " exclude each other";
  return {};
}

/// The image's posters to glue, the preview, and the part of the image to print.
const OptionRow<ImageOptions> kImageRows[] = {
    {"--overlap", "MM", "poster pages repeat MM millimetres of their neighbours' edges, to cut and glue",
     "millimetres from 0 to 1000, e.g. 10 or 7.5",
     [](ImageOptions& im, const std::string& v) { return parse_decimal(v, 1000, 1000, im.overlap_um); }},
    {"--marks", nullptr,
     "cut marks along the middle of each overlap and a 'row r / column c' label, both in the strip that is "
     "cut away",
     nullptr, nullptr, &ImageOptions::marks},
    {"--poster-size", "WxH{mm,cm,in}",
     "a poster of that size: the page count follows, the image is placed in that area",
     "WxH with a unit of mm, cm or in, e.g. 420x594mm or 16.5x23.4in",
     [](ImageOptions& im, const std::string& v) { return parse_poster_size(v, im.poster_um.emplace()); }},
    {"--preview", "FILE.png",
     "print nothing: write a contact sheet of every page, borders and unprintable margins shown",
     "a PNG file name",
     [](ImageOptions& im, const std::string& v) {
       im.preview = v;
       return !v.empty();
     }},
    {"--preview-dpi", "DPI", "the contact sheet's resolution (default 40)", "a resolution from 1 to 600 dpi",
     [](ImageOptions& im, const std::string& v) { return store_int(v, 1, 600, im.preview_dpi); }},
    {"--src", "X,Y,W,H", "print only that part of the image (pixels, from its top-left corner)",
     "X,Y,W,H as whole numbers with W and H at least 1 and X, Y at least 0",
     [](ImageOptions& im, const std::string& v) { return parse_box(v, false, im.src.emplace()); }},
};

/// Where a job goes and how much the program says, for every command that prints.
const OptionRow<JobOptions> kJobRows[] = {
    {"--printer", "NAME",
     "the printer (see 'prnprint printers'); default: PNG when -o ends in .png, else PDF",
     "a printer name (see 'prnprint printers')",
     [](JobOptions& job, const std::string& v) {
       job.printer = v;
       return !v.empty();
     }},
    {"-o,--output", "PATH",
     "the output: the PDF document, or for PNG printers 'page.png' gives page-1.png, page-2.png, ... "
     "(numbered even for one page); '-' is standard output. Default: the input's base name in the current "
     "directory",
     "an output path",
     [](JobOptions& job, const std::string& v) {
       // An empty path is refused because check_image() takes an empty output for a missing -o.
       job.output = v;
       return !v.empty();
     }},
    {"--page", "WxH[@DPI]",
     "an ad-hoc sheet of W x H device pixels (default 600 dpi) with no unprintable border, keeping the "
     "printer's driver and output",
     "WxH[@DPI] with positive whole numbers, e.g. 5100x6600@600",
     [](JobOptions& job, const std::string& v) {
       const auto at = v.find('@');
       std::int64_t dpi = 600;
       std::vector<std::int64_t> wh;
       if (!parse_list(v.substr(0, at), 2, "xX", 1, 1000000, wh)) return false;
       if (at != std::string::npos && !parse_int(v.substr(at + 1), 1, 100000, dpi)) return false;
       // The Box serves as a carrier here: its first value holds the dpi and its second is 0, so
       // "5100x6600@300" stores 300, 0, 5100, 6600.
       job.page = Box{dpi, 0, wh[0], wh[1]};
       return true;
     }},
    {"--strict", nullptr, "an output name whose extension contradicts the printer is an error, not a warning",
     nullptr, nullptr, &JobOptions::strict},
    {"--no-errors", nullptr, "do not report the engine's own failure messages (shown on stderr by default)",
     nullptr, nullptr, &JobOptions::no_errors},
    {"-q,--quiet", nullptr, "print nothing unless the job fails: no progress, no summary", nullptr, nullptr,
     &JobOptions::quiet},
};

/// The page grid, the exact destination and the engine's troubleshooting options, which `image` and
/// `form` share; T has their fields under the same names.
template <typename T>
const OptionRow<T> kPrintRows[] = {
    {"--pages", "AxD", "a poster over A pages across and D down", "AxD with A and D from 1 to 100, e.g. 2x2",
     [](T& o, const std::string& v) {
       std::vector<std::int64_t> n;
       if (!parse_list(v, 2, "xX", 1, 100, n)) return false;
       o.pages_across = static_cast<int>(n[0]);
       o.pages_down = static_cast<int>(n[1]);
       return true;
     }},
    {"--dest", "X,Y,W,H", "place it exactly, in device pixels of the usable area of the grid",
     "X,Y,W,H as whole numbers with W and H at least 1",
     [](T& o, const std::string& v) { return parse_box(v, true, o.dest.emplace()); }},
    {"--ddb", nullptr, "send bands as device-dependent bitmaps from the start", nullptr, nullptr, &T::ddb},
    {"--compress", nullptr, "reduce the pixel count: reduction 2,2", nullptr, nullptr, &T::compress},
    {"--reduce", "RX,RY", "reduce by these factors (1 or more)", "RX,RY with whole numbers from 1 to 1000",
     [](T& o, const std::string& v) { return store_pair(v, ",", 1, 1000, o.reduce); }},
    {"--winstretch", nullptr,
     "let the printer driver do the scaling (with --compress the reduction goes back to 1,1, as in the demo "
     "program; an explicit --reduce stays)",
     nullptr, nullptr, &T::winstretch},
    {"--sleep-blt", "MS", "sleep MS milliseconds after every band", "milliseconds from 0 to 600000",
     [](T& o, const std::string& v) { return store_int(v, 0, 600000, o.sleep_blt); }},
};

/// How a form is laid out before it is printed.
const OptionRow<FormOptions> kFormRows[] = {
    {"--full-color", nullptr, "send every band at 24 bits, without counting its colours", nullptr, nullptr,
     &FormOptions::full_color},
    {"--sharp", nullptr,
     "lay the form out again at the page's scale before printing, so that text and lines are crisp at "
     "printer "
     "resolution (pictures are stretched as always)",
     nullptr, nullptr, &FormOptions::sharp},
    {"--size", "WxH", "lay the form out at this client size first", "WxH with whole numbers from 1 to 32767",
     [](FormOptions& fo, const std::string& v) { return store_pair(v, "xX", 1, 32767, fo.size); }},
    {"--scroll", "X,Y", "scroll the form to this position first (the print does not change)",
     "X,Y with whole numbers from 0 to 32767",
     [](FormOptions& fo, const std::string& v) { return store_pair(v, ",", 0, 32767, fo.scroll); }},
};

// Binds the tables to o, which must outlive the parse since CLI11 keeps references into it. The
// rows are added in the order of the help: job, printing, placement, then the image's own.
void add_image_command(CLI::App& app, Values& values, Options& o) {
  CLI::App* cmd = app.add_subcommand("image", "print an image file: PNG, JPEG, TIFF, WebP, GIF or BMP");
  cmd->callback([&o] { o.command = Command::Image; });
  ImageOptions& im = o.image;
  // FILE is not marked as required; check_image() finds it empty and words the message itself. The
  // empty type name keeps CLI11's own type word out of the help.
  cmd->add_option("FILE", im.input, "the image file to print")->type_name("");
  add_rows(cmd, values, kJobRows, o.job);
  add_rows(cmd, values, kPrintRows<ImageOptions>, im);
  // --rotate has no help in the shared rows, as its default differs: auto here, upright for a
  // form. The text goes in as own_help.
  add_rows(
      cmd, values, kPlacementRows<ImageOptions>, im,
      "auto (default) turns a landscape image on a portrait area and a portrait one on a landscape area; "
      "90 always turns it a quarter anticlockwise; 0 never");
  add_rows(cmd, values, kImageRows, im);
  cmd->footer(
      R"(Options go before or after FILE, as '--opt value' or '--opt=value'; sizes take x or X; '--' ends
the options (for a FILE that starts with '-').

Without --printer, -o chooses the output: a name ending in .png gives PNG pages, any other a PDF.

examples:
  prnprint image photo.jpg                              fill a Letter page, write ./photo.pdf
  prnprint image photo.bmp --fit half --rotate 0        as the demo program prints it
  prnprint image photo.bmp -o out/p.png                 PNG pages: write out/p-1.png
  prnprint image photo.png --pages 2x2                  a poster over four pages
  prnprint image map.tif --poster-size 420x594mm --overlap 10 --marks   a poster to cut and glue
  prnprint image photo.jpg --actual-size --align top-left       at the resolution the file states
  prnprint image photo.jpg --pages 3x2 --preview sheet.png      look at the pages first
  prnprint image photo.bmp --page 640x480@96 --dest 0,0,640,480 -o p.png   1:1 pixels
  prnprint image photo.bmp -o - | lp                    send the PDF down a pipe
  prnprint image photo.bmp --printer NoStretchDIB --compress   a troublesome driver, reduced bands
)");
}

void add_form_command(CLI::App& app, Values& values, Options& o) {
  CLI::App* cmd = app.add_subcommand("form", "print a window form from its text description");
  cmd->callback([&o] { o.command = Command::Form; });
  FormOptions& fo = o.form;
  cmd->add_option("FILE", fo.input, "the form description to print")->type_name("");
  add_rows(cmd, values, kJobRows, o.job);
  add_rows(cmd, values, kPrintRows<FormOptions>, fo);
  add_rows(
      cmd, values, kPlacementRows<FormOptions>, fo,
      "0 (default) prints the form upright; auto turns a landscape form on a portrait area and a portrait "
      "one on a landscape area, 90 always turns it a quarter anticlockwise (a turned form is printed as a "
      "picture of it, at most 16 million pixels)");
  add_rows(cmd, values, kFormRows, fo);
  // Outside the tables because a row's converter takes one value, whereas this option collects
  // several in the order given. CLI11 stores them directly, so convert_all() does not see them.
  cmd->add_option(
         "--ancestor", fo.ancestors,
         "a description the form builds on ('inherited' forms, 'inline' frames); repeat for more, the "
         "nearest ancestor first")
      ->type_name("FILE");
  cmd->footer(
      R"(Options go before or after FILE, as '--opt value' or '--opt=value'; sizes take x or X; '--' ends
the options (for a FILE that starts with '-').

Properties the library does not know are skipped with a warning naming the line; an unknown class, a
bad value, unbalanced 'object'/'end', an absurd size or a missing picture stop with exit status 1.

examples:
  prnprint form demo/forms/main.form                    fill a Letter page, write ./main.pdf
  prnprint form main.form --fit two-thirds              as the demo program prints its window
  prnprint form main.form --actual-size --align top-left   at the form's own size on screen
  prnprint form main.form --sharp -o main.pdf           crisp text at printer resolution
  prnprint form main.form --pages 2x2 --fit page        a poster over four pages
  prnprint form main.form --size 640x480 -o p.png       laid out at another client size first
  prnprint form order.form --ancestor base.form         a form inherited from another
)");
}

void add_printers_command(CLI::App& app, Options& o) {
  CLI::App* cmd = app.add_subcommand("printers", "list the printers: name, kind, sheet, resolution, note");
  cmd->callback([&o] { o.command = Command::Printers; });
  cmd->add_flag("--json", o.printers.json, "one JSON array of objects, for scripts")->disable_flag_override();
  cmd->footer(R"(examples:
  prnprint printers                       a table with a header line
  prnprint printers --json | jq '.[].name'  the names, for scripts
)");
}

constexpr const char* kProgramFooter = R"(Run 'prnprint COMMAND --help' for a command's options and examples.

exit status: 0 printed; 1 the input is unusable; 2 usage; 3 printing failed (the printer or the
output); 129, 130, 143 stopped by SIGHUP, SIGINT (Ctrl+C) or SIGTERM. On any failure no output file
is left, and a file that was at the output path before is untouched.
)";

/// The words for a CLI11 error, in the program's own phrasing where CLI11's is unclear: its messages
/// start with the option's name and a colon.
std::string usage_message(const CLI::ParseError& e, const CLI::App* command) {
  const std::string what = e.what();
  // find_first_of() stops at either character, a colon or a blank, so a text starting with
  // "--output: " yields "--output".
  const std::string first = what.substr(0, what.find_first_of(": "));
  const CLI::Option* opt = nullptr;
  if (command != nullptr && !first.empty()) {
    opt = command->get_option_no_throw(first);
    if (opt == nullptr) opt = command->get_option_no_throw("--" + first);
  }
  if (opt == nullptr) return what;
  // A flag has no type name, so an error about it means that a value came with it; for other
  // options the value name stands for what was expected.
  if (opt->get_type_name().empty()) return "option " + opt->get_name(false, false) + " takes no value";
  return "option " + opt->get_name(false, false) + " expects " + opt->get_type_name();
}

}  // namespace

std::string version_text() {
  return std::string("prnprint ") + PRNPRINT_VERSION +
         "\nPrints images (PNG, JPEG, TIFF, WebP, GIF, BMP) and window forms, also as posters, with the "
         "image and form printers.\n";
}

namespace {
// An explicit --reduce wins over both flags. --compress alone gives 2,2 and falls back to 1,1
// together with --winstretch, while "--reduce 3,3 --winstretch" stays at 3,3.
template <typename T>
std::pair<int, int> reduction_of(const T& o) {
  if (o.reduce) return *o.reduce;
  if (o.compress && !o.winstretch) return {2, 2};
  return {1, 1};
}
}  // namespace

std::pair<int, int> effective_reduction(const ImageOptions& o) { return reduction_of(o); }
std::pair<int, int> effective_reduction(const FormOptions& o) { return reduction_of(o); }

namespace {

/// "prnprint help [COMMAND]" is "prnprint [COMMAND] --help".
std::vector<std::string> help_as_flag(std::vector<std::string> args) {
  // "help image photo.jpg" becomes "image --help" and a bare "help" becomes "--help". Words after
  // the command are dropped, so they cannot raise an error of their own; help counts only as the
  // first word.
  if (args.empty() || args[0] != "help") return args;
  args.erase(args.begin());
  args.resize(std::min<std::size_t>(args.size(), 1));
  args.emplace_back("--help");
  return args;
}

/// Words left over after the command's options: an unknown option, a second file, or an argument to a
/// command that takes none. Empty when there are none.
std::string check_extras(const CLI::App& cmd, const Options& options) {
  for (const std::string& extra : cmd.remaining()) {
    // CLI11 keeps the "--" that ended the options among the extras of a command that allows them.
    if (extra == "--") continue;
    if (extra.size() > 1 && extra[0] == '-') return "unknown option '" + extra + "'";
    if (options.command == Command::Image || options.command == Command::Form) {
      const std::string& input = options.command == Command::Image ? options.image.input : options.form.input;
      return "only one FILE can be printed, got '" + input + "' and '" + extra + "'";
    }
    return "'" + cmd.get_name() + "' takes no arguments, not '" + extra + "'";
  }
  return {};
}

/// The image's options that exclude or need each other.
std::string check_image(const ImageOptions& im, const JobOptions& job) {
  if (im.input.empty()) return "'image' expects a FILE to print";
  if (std::string clash = placement_clash(im); !clash.empty()) return clash;
  // The page counts are compared with 1 by 1 since there is no record of --pages being given, so
  // "--pages 1x1" goes through together with --poster-size.
  if (im.poster_um && (im.pages_across != 1 || im.pages_down != 1)) {
    return "options --poster-size and --pages exclude each other: the size decides the page count";
  }
  if (im.marks && im.overlap_um == 0) {
    return "option --marks needs --overlap: the marks are drawn in the overlap that is cut away";
  }
  if (!im.preview.empty() && !job.output.empty()) {
    return "options --preview and --output exclude each other: a preview prints nothing";
  }
  return {};
}

std::string check_form(const FormOptions& fo) {
  if (fo.input.empty()) return "'form' expects a FILE to print (a form description)";
  return placement_clash(fo);
}

}  // namespace

// Runs the whole parse: builds the CLI11 app, lets it read the line, then applies the program's
// own checks to the result. An error leaves outcome at its initial value and puts the message in
// result.text; result.command is set once a command was recognised, so that a hint can name it.
ParsedCommandLine parse_command_line(const std::vector<std::string>& given) {
  ParsedCommandLine result;
  const std::vector<std::string> args = help_as_flag(given);

  CLI::App app("prnprint - print images and window forms, also as posters", "prnprint");
  // Set before the commands are added, because a CLI11 subcommand copies the formatter of its
  // parent when it is created.
  app.formatter(std::make_shared<Formatter>());
  app.set_help_flag("-h,--help", "show this help and exit");
  app.set_version_flag("--version", version_text(), "show the version and exit");
  app.footer(kProgramFooter);
  // Leftover words would otherwise raise a CLI11 error; allowed, they reach the messages worded
  // below and in check_extras().
  app.allow_extras();
  // CLI11 options refer to strings owned by this object, so it must exist before the commands are
  // added and through the parse.
  Values values;
  add_printers_command(app, result.options);
  add_image_command(app, values, result.options);
  add_form_command(app, values, result.options);
  // With an empty filter this returns every command defined, while get_subcommands() without an
  // argument returns those found on the line.
  for (CLI::App* sub : app.get_subcommands({})) {
    sub->group("Commands");
    sub->allow_extras();
    sub->set_help_flag("-h,--help", "show this help and exit");
  }

  // This overload of parse() takes the words in reverse order and consumes them from the back.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    // Help and version requests arrive as exceptions derived from ParseError, so their handlers
    // must stand before the general one.
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    result.outcome = ParsedCommandLine::Outcome::Show;
    // app.help() hands over to the chosen command, so "image --help" shows the image's help.
    result.text = app.help();
    return result;
  } catch (const CLI::CallForVersion& e) {
    result.outcome = ParsedCommandLine::Outcome::Show;
    result.text = e.what();
    return result;
  } catch (const CLI::ParseError& e) {
    // Empty when the error came before a command was recognised; usage_message() then has no
    // options to look up and keeps CLI11's text.
    const auto subs = app.get_subcommands();
    result.command = subs.empty() ? std::string() : subs[0]->get_name();
    result.text = usage_message(e, subs.empty() ? nullptr : subs[0]);
    return result;
  }

  const auto subs = app.get_subcommands();
  if (subs.empty()) {
    const auto extras = app.remaining();
    result.text = extras.empty() ? "missing command: 'printers', 'image FILE.bmp' or 'form FILE' (see --help)"
                                 : "unknown command '" + extras[0] +
                                       "': use 'printers', 'image FILE.bmp' or 'form FILE' (see --help)";
    return result;
  }
  result.command = subs[0]->get_name();
  // Each stage runs only while text is empty, so the user gets one message at a time. Leftover
  // words come before bad values, and the clash checks last because they read the converted
  // values.
  result.text = check_extras(*subs[0], result.options);
  if (result.text.empty()) result.text = values.convert_all();
  if (result.text.empty() && result.options.command == Command::Image) {
    result.text = check_image(result.options.image, result.options.job);
  }
  if (result.text.empty() && result.options.command == Command::Form)
    result.text = check_form(result.options.form);
  if (result.text.empty()) result.outcome = ParsedCommandLine::Outcome::Run;
  return result;
}

}  // namespace prnprint
