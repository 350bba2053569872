// The named printers: their device models, drivers and notes, lookup and the text listing.
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/print/cups_printers.h"
#include "platform/print/printers.h"

namespace print {
namespace {

// Keeps the list of printers: built-in models made once, followed by the CUPS destinations, which
// are fetched on first need and again by refresh_printers. find_printer tries the built-in ones
// first, so their names resolve without contacting the server. ad_hoc_printer and preview_printer
// return altered copies and leave the registry as it is. The registry is a static without a lock,
// so calls that may fill it must not overlap.
constexpr int kStandardCaps =
    RC_BITBLT | RC_BANDING | RC_STRETCHBLT | RC_STRETCHDIB | RC_DI_BITMAP | RC_DIBTODEV;

// A sheet at 600 dpi with the unprintable borders of a typical laser printer: 100 px left and right,
// 120 px at the top, 180 px at the bottom.
gdi::PrinterCaps laser_model(int sheet_width, int sheet_height) {
  gdi::PrinterCaps caps;
  caps.sheet_width = sheet_width;
  caps.sheet_height = sheet_height;
  caps.offset_x = 100;
  caps.offset_y = 120;
  // The borders come off both sides: a Letter sheet of 5100 x 6600 leaves 4900 x 6300 printable.
  caps.printable_width = sheet_width - 200;
  caps.printable_height = sheet_height - 300;
  caps.dpi_x = 600;
  caps.dpi_y = 600;
  caps.bits_per_pixel = 24;
  caps.raster_caps = kStandardCaps;
  return caps;
}

gdi::PrinterCaps letter() { return laser_model(5100, 6600); }
gdi::PrinterCaps a4() { return laser_model(4960, 7016); }  // 210 x 297 mm

gdi::PrinterCaps without_banding(gdi::PrinterCaps caps) {
  // Clears this one bit and keeps the others; caps is a copy, so the model passed in is
  // unaffected.
  caps.raster_caps &= ~RC_BANDING;
  return caps;
}

gdi::PrinterCaps palette_device(gdi::PrinterCaps caps) {
  caps.bits_per_pixel = 8;
  caps.raster_caps |= RC_PALETTE;
  return caps;
}

PrinterInfo own(std::string name, OutputKind kind, gdi::PrinterCaps model, Quirk quirk, std::string note) {
  PrinterInfo p;
  p.name = std::move(name);
  p.kind = kind;
  p.model = model;
  p.quirk = quirk;
  p.note = std::move(note);
  return p;
}

// The order here is the listing order. Names must differ in more than case, since a lookup stops
// at the first match.
std::vector<PrinterInfo> make_printers() {
  return {
      own("PDF", OutputKind::Pdf, letter(), Quirk::None,
          "A well-behaved Letter laser printer that writes a PDF file."),
      own("PNG", OutputKind::Png, letter(), Quirk::None,
          "A well-behaved Letter laser printer that writes one PNG per page."),
      own("Memory", OutputKind::Memory, letter(), Quirk::None,
          "A well-behaved Letter laser printer that keeps its pages in memory and writes nothing."),
      own("A4", OutputKind::Pdf, a4(), Quirk::None,
          "A well-behaved A4 laser printer that writes a PDF file."),
      own("NoStretchDIB", OutputKind::Pdf, letter(), Quirk::NoStretchDIB,
          "Imitates a driver that refuses StretchDIBits but blits device-dependent bitmaps."),
      own("Blank64K", OutputKind::Pdf, without_banding(letter()), Quirk::BlankAboveLimit,
          "Imitates a driver without banding that leaves a bitmap above 64 KB off the page, the classic "
          "blank "
          "page."),
      own("Garbled64K", OutputKind::Pdf, without_banding(letter()), Quirk::GarbledAboveLimit,
          "Imitates a driver without banding that prints a bitmap above 64 KB with rows shifted and "
          "repeated."),
      own("NoBanding", OutputKind::Pdf, without_banding(letter()), Quirk::None,
          "Imitates a driver that does not band (no RC_BANDING) but otherwise prints faithfully."),
      own("Palette8", OutputKind::Pdf, palette_device(letter()), Quirk::PaletteDevice,
          "Imitates an 8-bit palette printer (RC_PALETTE) that prints only the colours of the selected "
          "palette."),
      own("NoDDB", OutputKind::Pdf, letter(), Quirk::NoDDB,
          "Imitates a driver whose BitBlt and StretchBlt of device-dependent bitmaps fail."),
  };
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  // Folds ASCII letters only and ignores the locale; bytes of UTF-8 names beyond ASCII must match
  // exactly.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

// Built on first use and not changed after, so pointers into this list survive a refresh, unlike
// those into the registry's list.
const std::vector<PrinterInfo>& own_printers() {
  static const std::vector<PrinterInfo> own = make_printers();
  return own;
}

// The result points into the list and lasts only as long as that element stays in place.
const PrinterInfo* find_in(const std::vector<PrinterInfo>& list, std::string_view name) {
  for (const PrinterInfo& p : list) {
    if (equal_ignoring_case(p.name, name)) return &p;
  }
  return nullptr;
}

// Our own printers followed by the CUPS destinations, and why there are none of the latter.
struct Registry {
  // Kept apart from the list being empty of destinations, so an unreachable server is not asked
  // again on every call.
  bool asked = false;
  std::vector<PrinterInfo> all;
  std::string problem;
};

Registry& registry() {
  static Registry r;
  return r;
}

void ask_cups(Registry& r) {
  CupsDiscovery found = discover_cups_printers();
  // Assigning replaces the whole list, so a refresh drops the earlier destinations instead of
  // adding them twice.
  r.all = own_printers();
  for (PrinterInfo& p : found.printers) {
    // The clash test ignores case as lookups do: a destination called "pdf" is listed as
    // "cups:pdf", otherwise the built-in PDF printer would hide it.
    if (find_in(own_printers(), p.name) != nullptr) p.name.insert(0, kCupsPrefix);
    r.all.push_back(std::move(p));
  }
  r.problem = std::move(found.problem);
  // Set last, so if anything above throws, the next call asks again.
  r.asked = true;
}

}  // namespace

const std::vector<PrinterInfo>& printers() {
  Registry& r = registry();
  if (!r.asked) ask_cups(r);
  return r.all;
}

const std::vector<PrinterInfo>& refresh_printers() {
  ask_cups(registry());
  return registry().all;
}

const std::string& printers_problem() {
  // Called for its effect: the problem text means nothing until the server has been asked.
  printers();
  return registry().problem;
}

const PrinterInfo* find_printer(std::string_view name) {
  // This test is case-sensitive, but "CUPS:Office" still works: no built-in name matches it, and
  // the loop below ignores case.
  if (!name.starts_with(kCupsPrefix)) {
    if (const PrinterInfo* own = find_in(own_printers(), name)) return own;
  }
  // The first call to get this far contacts the server.
  for (const PrinterInfo& p : printers()) {
    if (p.kind != OutputKind::Cups) continue;
    // The second form lets a destination be named with the prefix even when it is listed without
    // one.
    if (equal_ignoring_case(p.name, name) ||
        equal_ignoring_case(std::string(kCupsPrefix) + cups_destination(p), name)) {
      return &p;
    }
  }
  return nullptr;
}

std::string_view kind_name(OutputKind kind) {
  switch (kind) {
    case OutputKind::Pdf:
      return "PDF";
    case OutputKind::Png:
      return "PNG";
    case OutputKind::Memory:
      return "Memory";
    case OutputKind::Cups:
      return "cups";
  }
  // Reached only by a value outside the enumeration, since every enumerator returns above.
  return "?";
}

std::string printer_line(const PrinterInfo& printer) {
  const gdi::PrinterCaps& m = printer.model;
  std::string dpi = std::to_string(m.dpi_x);
  // A model of 600 by 1200 dpi prints as "600x1200", one of 600 by 600 as "600".
  if (m.dpi_y != m.dpi_x) dpi.append("x").append(std::to_string(m.dpi_y));
  std::string line = printer.name;
  line += "  ";
  line += kind_name(printer.kind);
  line += "  " + std::to_string(m.sheet_width) + "x" + std::to_string(m.sheet_height);
  line += "  " + dpi;
  line += "  " + printer.note;
  return line;
}

std::string list_printers() {
  std::string text;
  for (const PrinterInfo& p : printers()) text += printer_line(p) + "\n";
  return text;
}

std::optional<PrinterInfo> ad_hoc_printer(std::string_view base, int width, int height, int dpi) {
  const PrinterInfo* model = find_printer(base);
  if (model == nullptr || width <= 0 || height <= 0 || dpi <= 0) return std::nullopt;
  // The page raster and the page bitmap are 3 bytes a pixel; refuse sheets no page could hold.
  constexpr std::int64_t kMaxRasterBytes = std::int64_t{1} << 30;
  // Rows are rounded up to four bytes, as in a DIB: 5100 pixels make 15300 bytes, and 6600 such
  // rows about 101 MB, well under the limit of 2^30.
  const std::int64_t stride = (std::int64_t{width} * 24 + 31) / 32 * 4;
  if (stride * height > kMaxRasterBytes) return std::nullopt;

  // Whatever is not overwritten below stays as in the base, including its name, note, driver
  // behaviour, bit depth and raster caps.
  PrinterInfo info = *model;
  info.model.sheet_width = width;
  info.model.sheet_height = height;
  // With the printable area equal to the sheet and both offsets zero, device coordinates start at
  // the sheet's corner.
  info.model.printable_width = width;
  info.model.printable_height = height;
  info.model.offset_x = 0;
  info.model.offset_y = 0;
  info.model.dpi_x = dpi;
  info.model.dpi_y = dpi;
  // The sheet is no longer the destination's media: a CUPS job then asks for none and the server
  // takes the page size from the document.
  info.media.clear();
  return info;
}

PrinterInfo preview_printer(const PrinterInfo& base, int dpi) {
  PrinterInfo info = base;
  info.kind = OutputKind::Memory;
  // The model's own dpi stays as it is, so drawing code sees the same device. The lower of the two
  // resolutions is the ceiling: 900 asked of a 600 x 1200 model gives 600. The inner max keeps the
  // upper bound at 1 or more, because std::clamp needs its bounds in order.
  info.preview_dpi = std::clamp(dpi, 1, std::max(1, std::min(base.model.dpi_x, base.model.dpi_y)));
  // Quotes the clamped value, so the note tells the resolution really used.
  info.note =
      "A preview of " + base.name + " at " + std::to_string(info.preview_dpi) + " dpi, kept in memory.";
  return info;
}

}  // namespace print
