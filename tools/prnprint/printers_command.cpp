// `prnprint printers`: the printers as an aligned table or as JSON.
#include "tools/prnprint/printers_command.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "tools/prnprint/console.h"
#include "tools/prnprint/exit_codes.h"

namespace prnprint {

namespace {

// Turns the list of printers into text for stdout, as padded columns or as JSON. run_printers
// picks the form; both builders return one finished string, so nothing is printed until the text
// is complete. The table shortens equal resolutions through dpi_text, while the JSON keeps both as
// numbers and sends names, kinds and notes through json_string.
std::string dpi_text(const gdi::PrinterCaps& m) {
  std::string dpi = std::to_string(m.dpi_x);
  if (m.dpi_y != m.dpi_x) dpi += "x" + std::to_string(m.dpi_y);
  return dpi;
}

std::string json_string(std::string_view s) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "\"";
  for (char c : s) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative, pass the b < 0x20 test
    // and index kDigits out of range.
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20) {
      out += "\\u00";
      out += kDigits[b >> 4];
      out += kDigits[b & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string printers_table(const std::vector<print::PrinterInfo>& printers) {
  using Row = std::array<std::string, 5>;
  std::vector<Row> rows{{"NAME", "KIND", "SHEET", "DPI", "NOTE"}};
  for (const auto& p : printers) {
    rows.push_back({p.name, std::string(print::kind_name(p.kind)),
                    std::to_string(p.model.sheet_width) + "x" + std::to_string(p.model.sheet_height),
                    dpi_text(p.model), p.note});
  }
  // Four widths for five columns: NOTE comes last and needs no padding.
  std::array<std::size_t, 4> width{};
  for (const Row& r : rows) {
    for (std::size_t c = 0; c < width.size(); ++c) width[c] = std::max(width[c], r[c].size());
  }
  std::string text;
  for (const Row& r : rows) {
    for (std::size_t c = 0; c < width.size(); ++c) {
      text += r[c];
      // With a width of 4, "PDF" gets 4 - 3 + 2 = 3 spaces. The width is the column's maximum, so
      // the unsigned subtraction cannot wrap.
      text.append(width[c] - r[c].size() + 2, ' ');
    }
    text += r[4] + "\n";
  }
  return text;
}

std::string printers_json(const std::vector<print::PrinterInfo>& printers) {
  std::string text = "[";
  for (std::size_t i = 0; i < printers.size(); ++i) {
    const auto& p = printers[i];
    const auto& m = p.model;
    // The separator precedes each object, so no comma trails the last; an empty list gives "[" and
    // "]" on two lines.
    text += i == 0 ? "\n" : ",\n";
    text += "  {\"name\": " + json_string(p.name) + ", \"kind\": " + json_string(print::kind_name(p.kind)) +
            ", \"sheet_width\": " + std::to_string(m.sheet_width) +
            ", \"sheet_height\": " + std::to_string(m.sheet_height) +
            ", \"printable_x\": " + std::to_string(m.offset_x) +
            ", \"printable_y\": " + std::to_string(m.offset_y) +
            ", \"printable_width\": " + std::to_string(m.printable_width) +
            ", \"printable_height\": " + std::to_string(m.printable_height) +
            ", \"dpi_x\": " + std::to_string(m.dpi_x) + ", \"dpi_y\": " + std::to_string(m.dpi_y) +
            ", \"note\": " + json_string(p.note) + "}";
  }
  return text + "\n]\n";
}

int run_printers(const PrintersOptions& options) {
  const auto& all = print::printers();
  // A CUPS problem only warns: the printers in the list are still shown and the status stays
  // kExitPrinted.
  if (const std::string& problem = print::printers_problem(); !problem.empty()) {
    warn("no CUPS destinations listed: " + problem);
  }
  const std::string text = options.json ? printers_json(all) : printers_table(all);
  std::fputs(text.c_str(), stdout);
  return kExitPrinted;
}

}  // namespace prnprint
