// Which printer a job prints on and where its output goes, from --printer, --page and -o.
#include "tools/prnprint/output_choice.h"

#include <filesystem>

#include "tools/prnprint/console.h"
#include "tools/prnprint/exit_codes.h"

namespace prnprint {

namespace {

// Expects `tail` in lower case, since only the characters of `s` are folded, and only A to Z:
// "Scan.PNG" matches ".png".
bool ends_with_ignoring_case(const std::string& s, std::string_view tail) {
  // Without this check the unsigned subtraction below would wrap for a short name and index
  // outside the string.
  if (s.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    char c = s[s.size() - tail.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  return true;
}

std::string printer_names() {
  std::string names;
  for (const auto& p : print::printers()) names += (names.empty() ? "" : ", ") + p.name;
  return names;
}

}  // namespace

// Returns kExitPrinted when the job can go ahead, and `message` may then still hold a warning, so
// callers must test the code and not the text. On any other code `choice` may be partly filled in.
int choose_output(const JobOptions& o, const std::string& input, OutputChoice& choice, std::string& message) {
  message.clear();
  const bool named_png = ends_with_ignoring_case(o.output, ".png");
  const bool named_pdf = ends_with_ignoring_case(o.output, ".pdf");
  // An explicit printer wins over the extension. With neither, as for an empty output or "-", the
  // job goes to PDF.
  const std::string wanted = !o.printer.empty() ? o.printer : named_png ? "PNG" : "PDF";
  const print::PrinterInfo* named = print::find_printer(wanted);
  if (named == nullptr) {
    // While the CUPS server is away a destination cannot be told from a typing error: the server is
    // what failed.
    if (const std::string& problem = print::printers_problem(); !problem.empty()) {
      message = "no printer '" + o.printer + "' among our own, and no CUPS destinations: " + problem;
      return kExitPrint;
    }
    message = "option --printer expects one of " + printer_names() + "; '" + o.printer + "' is unknown";
    return kExitUsage;
  }
  choice.printer = *named;
  if (o.page) {
    auto adhoc = print::ad_hoc_printer(named->name, static_cast<int>(o.page->w), static_cast<int>(o.page->h),
                                       static_cast<int>(o.page->x));
    if (!adhoc) {
      message = "option --page expects a sheet of at most 1 GiB of page raster";
      return kExitUsage;
    }
    // Replaced before the kind is read below, so the output rules follow the printer actually
    // used.
    choice.printer = *adhoc;
  }

  const print::OutputKind kind = choice.printer.kind;
  // These kinds refuse any -o, even "-".
  if (kind == print::OutputKind::Memory || kind == print::OutputKind::Cups) {
    if (!o.output.empty()) {
      message = "the " + choice.printer.name + " printer " +
                (kind == print::OutputKind::Cups ? "sends its jobs to the CUPS server"
                                                 : "keeps its pages in memory") +
                " and writes no file; -o " + shown(o.output) + " would never be written";
      return kExitUsage;
    }
    choice.output.clear();
    return kExitPrinted;
  }

  if (o.output.empty()) {
    // Only the last extension and the directory are dropped: "scans/a.b.png" on the PDF printer
    // gives "a.b.pdf" in the current directory, not beside the input.
    const std::string stem = std::filesystem::path(input).stem().string();
    choice.output = (std::filesystem::path(".") / (stem.empty() ? std::string("output") : stem)).string() +
                    (kind == print::OutputKind::Png ? ".png" : ".pdf");
    return kExitPrinted;
  }
  choice.output = o.output;
  // A name with neither extension, "-" included, passes through unchanged and without a message.
  if (kind == print::OutputKind::Pdf && named_png) {
    message = "the " + choice.printer.name + " printer writes a PDF document; " + shown(o.output) +
              " will hold a PDF although its name says PNG";
  } else if (kind == print::OutputKind::Png && named_pdf) {
    // The pages are numbered files anyway: they take the name without its contradicting extension.
    choice.output.resize(choice.output.size() - 4);
    // Built after the cut, so for -o "sheet.pdf" it quotes both the name asked for and
    // "sheet-1.png".
    message = "the " + choice.printer.name + " printer writes PNG pages, not the PDF " + shown(o.output) +
              " names; writing " + shown(choice.output + "-1.png") + ", ...";
  }
  // Earlier failures have already returned, so a message here can only be a name mismatch: an
  // error under --strict, otherwise a warning.
  if (!message.empty() && o.strict) {
    message += " (--strict)";
    return kExitUsage;
  }
  return kExitPrinted;
}

}  // namespace prnprint
