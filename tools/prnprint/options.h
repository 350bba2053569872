// prnprint's command line: the commands, their options, their help and the version text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/prnprint/placement.h"

namespace prnprint {

struct Box {
  std::int64_t x = 0, y = 0, w = 0, h = 0;
};

enum class Command { Printers, Image, Form };

/// What every command that prints a job takes: where it goes, and how much the program says.
struct JobOptions {
  std::string printer;      // empty: chosen by the extension of `output` (PNG for .png, else PDF)
  std::string output;       // empty: derived from the input's name; "-": standard output
  std::optional<Box> page;  // ad-hoc sheet: w x h device pixels; x holds the dpi
  bool strict = false;      // an output name that contradicts the printer is a usage error
  bool no_errors = false;   // hide the engine's own failure messages
  bool quiet = false;       // nothing on stderr or stdout unless the job fails
};

/// The options of `image`.
struct ImageOptions {
  std::string input;  // the image file: PNG, JPEG, TIFF, WebP, GIF or BMP
  int pages_across = 1;
  int pages_down = 1;
  PlacementOptions placement;   // the mode follows --fit, --fill, --shrink-only, --actual-size, --scale
  std::int64_t overlap_um = 0;  // --overlap: each page repeats this much of its neighbours' edges
  bool marks = false;           // cut marks and a page label in the overlap that is cut away
  std::optional<std::pair<std::int64_t, std::int64_t>> poster_um;  // --poster-size in micrometres
  std::string preview;  // --preview: the contact sheet to write instead of printing
  int preview_dpi = 40;
  std::vector<std::string> modes_given;  // the placement options on the line, which exclude each other
  std::optional<Box> dest;
  std::optional<Box> src;
  bool ddb = false;
  bool compress = false;
  std::optional<std::pair<int, int>> reduce;
  bool winstretch = false;
  int sleep_blt = -1;
};

/// The options of `form`: the placement and engine options as for `image`, and how the form is laid out.
struct FormOptions {
  std::string input;                   // the form description
  std::vector<std::string> ancestors;  // descriptions that `inherited` and `inline` objects build on
  int pages_across = 1;
  int pages_down = 1;
  /// As for images, except that a form is not turned unless asked: it is read upright, and a turned
  /// form goes to the page as a picture of it rather than through the form printer.
  PlacementOptions placement{FitMode::Page, 100, Align::Centre, Rotate::None};
  std::vector<std::string> modes_given;
  std::optional<Box> dest;
  bool ddb = false;
  bool compress = false;
  std::optional<std::pair<int, int>> reduce;
  bool winstretch = false;
  int sleep_blt = -1;
  bool full_color = false;
  bool sharp = false;
  std::optional<std::pair<int, int>> size;    // client size to lay the form out at first
  std::optional<std::pair<int, int>> scroll;  // scroll position to print from
};

/// The options of `printers`.
struct PrintersOptions {
  bool json = false;
};

struct Options {
  Command command = Command::Printers;
  JobOptions job;
  ImageOptions image;
  FormOptions form;
  PrintersOptions printers;
};

/// The outcome of reading the command line: options to run, a text to show (help, version) and
/// exit 0, or a usage error to report and exit 2.
struct ParsedCommandLine {
  enum class Outcome { Run, Show, Usage };
  Outcome outcome = Outcome::Usage;
  Options options;
  std::string text;     // Show: the help or version text; Usage: the message naming the option
  std::string command;  // the command the help hint names ("image"), empty for the program itself
};

/// Parses argv without the program name. Options go before or after the operands, as `--opt value`
/// or `--opt=value`; `--` ends the options. Never throws.
ParsedCommandLine parse_command_line(const std::vector<std::string>& args);

/// "prnprint VERSION" and a line about the program, for --version and the man page.
std::string version_text();

/// The reduction the engine gets: --reduce as given; else 2, 2 with --compress unless --winstretch
/// (which, as in the demo program, puts it back to 1, 1); else 1, 1.
std::pair<int, int> effective_reduction(const ImageOptions& options);
std::pair<int, int> effective_reduction(const FormOptions& options);

}  // namespace prnprint
