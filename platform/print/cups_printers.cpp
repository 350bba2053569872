// The destinations of the CUPS server as printers: their sheets, margins, resolution and colour.
#include "platform/print/cups_printers.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/print/cups_connection.h"

namespace print {
namespace {

// Printers that state no resolution get that of our own printers.
constexpr int kDefaultDpi = 600;
constexpr std::int64_t kMaxRasterBytes = std::int64_t{1} << 30;

constexpr int kStandardCaps =
    RC_BITBLT | RC_BANDING | RC_STRETCHBLT | RC_STRETCHDIB | RC_DI_BITMAP | RC_DIBTODEV;

// Hundredths of millimetres to device pixels, rounded to the nearest.
int to_pixels(int hundredths, int dpi) {
  return static_cast<int>((std::int64_t{hundredths} * dpi + 1270) / 2540);
}

std::int64_t raster_bytes(const cups_size_t& size, int dpi_x, int dpi_y) {
  const std::int64_t stride = (std::int64_t{to_pixels(size.width, dpi_x)} * 24 + 31) / 32 * 4;
  return stride * to_pixels(size.length, dpi_y);
}

struct DestInfo {
  http_t* http;
  cups_dest_t* dest;
  cups_dinfo_t* info;  // nullptr when the destination could not be asked

  const char* option(const char* name) const { return cupsGetOption(name, dest->num_options, dest->options); }
};

struct Resolution {
  int x = kDefaultDpi;
  int y = kDefaultDpi;
};

Resolution stated_resolution(const DestInfo& d) {
  if (d.info == nullptr) return {};
  ipp_attribute_t* attr = cupsFindDestDefault(d.http, d.dest, d.info, "printer-resolution");
  if (attr == nullptr || ippGetValueTag(attr) != IPP_TAG_RESOLUTION) return {};
  int y = 0;
  ipp_res_t units = IPP_RES_PER_INCH;
  int x = ippGetResolution(attr, 0, &y, &units);
  if (units == IPP_RES_PER_CM) {
    x = (x * 254 + 50) / 100;
    y = (y * 254 + 50) / 100;
  }
  // A resolution below that of a screen or beyond any printer's is a misreading, not a printer.
  if (x < 72 || y < 72 || x > 9600 || y > 9600) return {};
  return {x, y};
}

bool prints_colour(const DestInfo& d) {
  if (d.info != nullptr) {
    if (ipp_attribute_t* modes = cupsFindDestSupported(d.http, d.dest, d.info, "print-color-mode")) {
      for (int i = 0; i < ippGetCount(modes); ++i) {
        const char* mode = ippGetString(modes, i, nullptr);
        if (mode != nullptr && std::strcmp(mode, "color") == 0) return true;
      }
      return false;
    }
  }
  const char* type = d.option("printer-type");
  return type != nullptr && (std::strtol(type, nullptr, 10) & CUPS_PRINTER_COLOR) != 0;
}

void set_size(cups_size_t& size, const pwg_media_t& media) {
  size = cups_size_t{};
  std::snprintf(size.media, sizeof size.media, "%s", media.pwg);
  size.width = media.width;
  size.length = media.length;
}

// The default media with its margins as the destination states them. A queue without a driver
// states its media by name only (no margins); one that states none gets Letter, as libcups assumes.
cups_size_t default_media(const DestInfo& d) {
  cups_size_t size{};
  if (d.info != nullptr && cupsGetDestMediaDefault(d.http, d.dest, d.info, 0, &size) && size.width > 0 &&
      size.length > 0) {
    return size;
  }
  const pwg_media_t* media = nullptr;
  if (const char* name = d.option("media")) {
    media = pwgMediaForPWG(name);
    if (media == nullptr) media = pwgMediaForLegacy(name);
    if (media == nullptr) media = pwgMediaForPPD(name);
  }
  if (media == nullptr) media = pwgMediaForPWG("na_letter_8.5x11in");
  set_size(size, *media);
  return size;
}

std::string note_of(const DestInfo& d, std::string_view name, const cups_size_t& media, bool colour) {
  std::string note = "CUPS destination";
  const char* info = d.option("printer-info");
  if (info != nullptr && *info != '\0' && name != info) note.append(" \"").append(info).append("\"");
  if (const char* model = d.option("printer-make-and-model"); model != nullptr && *model != '\0') {
    note.append(" (").append(model).append(")");
  }
  note.append(": ").append(media.media).append(colour ? ", colour" : ", monochrome");
  if (d.dest->is_default) note += ", the default destination";
  return note;
}

PrinterInfo printer_of(http_t* http, cups_dest_t& dest) {
  // Only queues of this server are asked for their details: a printer merely seen on the network
  // would be contacted directly, and may take long to answer or never do.
  const bool queue = cupsGetOption("printer-uri-supported", dest.num_options, dest.options) != nullptr;
  DestInfo d{http, &dest, queue ? cupsCopyDestInfo(http, &dest) : nullptr};
  const cups_size_t media = default_media(d);
  const Resolution dpi = stated_resolution(d);
  const bool colour = prints_colour(d);

  PrinterInfo printer;
  printer.name = dest.name;
  if (dest.instance != nullptr) printer.name.append("/").append(dest.instance);
  printer.kind = OutputKind::Cups;
  printer.model = cups_sheet_model(media, dpi.x, dpi.y, colour);
  printer.media = media.media;
  printer.is_default = dest.is_default != 0;
  printer.note = note_of(d, printer.name, media, colour);
  cupsFreeDestInfo(d.info);
  return printer;
}

}  // namespace

std::string cups_destination(const PrinterInfo& printer) {
  std::string_view name = printer.name;
  if (name.starts_with(kCupsPrefix)) name.remove_prefix(kCupsPrefix.size());
  return std::string(name);
}

gdi::PrinterCaps cups_sheet_model(const cups_size_t& size, int dpi_x, int dpi_y, bool colour) {
  while (raster_bytes(size, dpi_x, dpi_y) > kMaxRasterBytes && dpi_x > 72 && dpi_y > 72) {
    dpi_x /= 2;
    dpi_y /= 2;
  }
  gdi::PrinterCaps caps;
  caps.sheet_width = std::max(1, to_pixels(size.width, dpi_x));
  caps.sheet_height = std::max(1, to_pixels(size.length, dpi_y));
  // The printable area's edges are rounded, not its size, so that it never leaves the sheet.
  const int left = to_pixels(size.left, dpi_x);
  const int top = to_pixels(size.top, dpi_y);
  const int right = to_pixels(size.width - size.right, dpi_x);
  const int bottom = to_pixels(size.length - size.bottom, dpi_y);
  const bool margins = left >= 0 && top >= 0 && right > left && bottom > top && right <= caps.sheet_width &&
                       bottom <= caps.sheet_height;
  caps.offset_x = margins ? left : 0;
  caps.offset_y = margins ? top : 0;
  caps.printable_width = margins ? right - left : caps.sheet_width;
  caps.printable_height = margins ? bottom - top : caps.sheet_height;
  caps.dpi_x = dpi_x;
  caps.dpi_y = dpi_y;
  caps.bits_per_pixel = colour ? 24 : 1;
  caps.raster_caps = kStandardCaps;
  return caps;
}

std::optional<PrinterInfo> cups_printer_with_media(const PrinterInfo& printer, const std::string& media,
                                                   std::string& error) {
  CupsHttp http = connect_cups(error);
  if (!http) return std::nullopt;
  const std::string destination = cups_destination(printer);
  const CupsDest dest = find_destination(http.get(), destination, error);
  if (!dest) return std::nullopt;
  const CupsDestInfo info(cupsCopyDestInfo(http.get(), dest.get()));
  cups_size_t size{};
  bool found =
      info && cupsGetDestMediaByName(http.get(), dest.get(), info.get(), media.c_str(), 0, &size) != 0;
  // A queue without a driver lists no media; any size the name states is as good as another there.
  const bool lists_media =
      info && cupsFindDestSupported(http.get(), dest.get(), info.get(), "media") != nullptr;
  if (!found && !lists_media) {
    if (const pwg_media_t* named = pwgMediaForPWG(media.c_str())) {
      set_size(size, *named);
      found = true;
    }
  }
  if (!found) {
    error = "the CUPS destination '" + destination + "' offers no media '" + media + "'";
    return std::nullopt;
  }
  PrinterInfo changed = printer;
  changed.model =
      cups_sheet_model(size, printer.model.dpi_x, printer.model.dpi_y, printer.model.bits_per_pixel > 1);
  changed.media = size.media;
  return changed;
}

CupsDiscovery discover_cups_printers() {
  CupsDiscovery found;
  CupsHttp http = connect_cups(found.problem);
  if (!http) return found;
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(http.get(), &dests);
  if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
      cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
    found.problem = cups_failure("the CUPS server at " + cups_server_name() + " did not list its printers");
  }
  for (int i = 0; i < count; ++i) found.printers.push_back(printer_of(http.get(), dests[i]));
  cupsFreeDests(count, dests);
  return found;
}

}  // namespace print
