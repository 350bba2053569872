// prnprint's command line: the commands, their options and the usage text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace prnprint {

struct Box {
  std::int64_t x = 0, y = 0, w = 0, h = 0;
};

enum class Command { Help, Printers, Image };
enum class Fit { Half, Page };

struct Options {
  Command command = Command::Help;
  std::string input;                 // the BMP file
  std::string printer = "PDF";
  std::string output;                // empty: derived from the input's name
  std::optional<Box> page;           // ad-hoc sheet: w x h device pixels; x holds the dpi
  int pages_across = 1;
  int pages_down = 1;
  Fit fit = Fit::Half;
  bool fit_given = false;
  std::optional<Box> dest;
  std::optional<Box> src;
  bool ddb = false;
  bool compress = false;
  std::optional<std::pair<int, int>> reduce;
  bool winstretch = false;
  int sleep_blt = -1;
  bool show_errors = true;
  bool quiet = false;
};

/// Parses argv. On a usage error returns std::nullopt and sets `error` to a message naming the option
/// and what it expects.
std::optional<Options> parse_command_line(const std::vector<std::string>& args, std::string& error);

/// The whole --help text.
const char* usage_text();

/// The reduction the engine gets: --reduce as given; else 2, 2 with --compress unless --winstretch
/// (which, as in the demo program, puts it back to 1, 1); else 1, 1.
std::pair<int, int> effective_reduction(const Options& options);

}  // namespace prnprint
