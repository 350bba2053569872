// prnprint: prints images and window forms, also as posters, from scripts and terminals.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/prnprint/console.h"
#include "tools/prnprint/exit_codes.h"
#include "tools/prnprint/form_command.h"
#include "tools/prnprint/image_command.h"
#include "tools/prnprint/options.h"
#include "tools/prnprint/printers_command.h"
#include "tools/prnprint/signals.h"

int main(int argc, char** argv) {
  using namespace prnprint;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ParsedCommandLine parsed = parse_command_line(args);
  switch (parsed.outcome) {
    case ParsedCommandLine::Outcome::Show:
      std::fputs(parsed.text.c_str(), stdout);
      return kExitPrinted;
    case ParsedCommandLine::Outcome::Usage:
      return fail(kExitUsage, parsed.text, parsed.command);
    case ParsedCommandLine::Outcome::Run:
      break;
  }
  switch (parsed.options.command) {
    case Command::Printers:
      return run_printers(parsed.options.printers);
    case Command::Image:
    case Command::Form: {
      catch_stop_signals();
      const int status =
          parsed.options.command == Command::Image ? run_image(parsed.options) : run_form(parsed.options);
      // The job has cleaned up; now the program ends as the signal would have ended it.
      if (status == kExitStopped) end_by_signal(stop_signal());
      return status;
    }
  }
  return kExitUsage;
}
