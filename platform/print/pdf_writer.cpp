// A small PDF writer for printed pages: images on exact rectangles, filled rectangles, clip paths.
#include "platform/print/pdf_writer.h"

#include <zlib.h>

#include <cassert>
#include <cstdio>

namespace print {
namespace {

// PDF numbers: plain decimals, no exponent, trailing zeros dropped.
std::string number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string integer(long v) { return std::to_string(v); }

std::vector<std::uint8_t> deflate(std::span<const std::uint8_t> data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<std::uint8_t> out(size);
  // The fastest level: a page of photographs is some hundred megabytes of samples, and the higher
  // levels cost several times the time for a few per cent of size.
  const int rc = compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_BEST_SPEED);
  assert(rc == Z_OK && "compressBound is always enough");
  (void)rc;
  out.resize(size);
  return out;
}

std::string hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string s;
  s.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    s += kDigits[b >> 4];
    s += kDigits[b & 15];
  }
  return s;
}

}  // namespace

std::size_t PdfImage::row_bytes() const {
  const int components = palette.empty() ? 3 : 1;
  return (static_cast<std::size_t>(width) * components * bits_per_component + 7) / 8;
}

PdfWriter::PdfWriter(ByteSink& out, std::function<bool()> keep_going)
    : m_file(out), m_keep_going(std::move(keep_going)) {
  // The comment of high bytes marks the file as binary for tools that guess.
  m_file.write(std::string_view("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"));
  m_catalog = new_object();
  m_pages_root = new_object();
}

int PdfWriter::new_object() {
  m_offsets.push_back(-1);
  return static_cast<int>(m_offsets.size());
}

void PdfWriter::begin_object(int number) {
  if (!m_stopped && m_keep_going && !m_keep_going()) m_stopped = true;
  m_offsets[static_cast<std::size_t>(number - 1)] = m_file.position();
  m_file.write(integer(number) + " 0 obj\n");
}

void PdfWriter::write_stream(int number, const std::string& dict, std::span<const std::uint8_t> data) {
  begin_object(number);
  // A stopped document is thrown away: the compression, the slow part, is skipped.
  const std::vector<std::uint8_t> packed = m_stopped ? std::vector<std::uint8_t>() : deflate(data);
  m_file.write("<<" + dict + " /Filter /FlateDecode /Length " + integer(static_cast<long>(packed.size())) +
               ">>\nstream\n");
  m_file.write_bytes(std::span<const char>(reinterpret_cast<const char*>(packed.data()), packed.size()));
  m_file.write(std::string_view("\nendstream\nendobj\n"));
}

// A sheet rectangle as "x y width height" in PDF space (y up), or as "width SEP height x y" for an
// image matrix, inset by a 256th of a pixel on every side. Poppler's rasteriser takes an edge lying
// exactly on a pixel boundary as touching the pixel beyond it: without the inset an image placed at
// its own size would grow by a pixel and be resampled, and a clip would let one more column through.
std::string PdfWriter::rect_operands(const RECT& r, std::string_view separator) const {
  constexpr double kInset = 1.0 / 256;
  const std::string x = number(r.left + kInset);
  const std::string y = number(m_sheet_height - r.bottom + kInset);
  const std::string w = number(r.right - r.left - 2 * kInset);
  const std::string h = number(r.bottom - r.top - 2 * kInset);
  if (separator == " ") return x + " " + y + " " + w + " " + h;
  return w + std::string(separator) + h + " " + x + " " + y;
}

void PdfWriter::begin_page(int sheet_width, int sheet_height, int dpi_x, int dpi_y) {
  assert(!m_in_page && "pages do not nest");
  m_in_page = true;
  m_sheet_width = sheet_width;
  m_sheet_height = sheet_height;
  m_dpi_x = dpi_x;
  m_dpi_y = dpi_y;
  m_page_images.clear();
  // From here on the content speaks sheet pixels, y still pointing up.
  m_content = number(72.0 / dpi_x) + " 0 0 " + number(72.0 / dpi_y) + " 0 0 cm\n";
}

void PdfWriter::clip_path(std::span<const RECT> clip) {
  if (clip.empty()) return;
  for (const RECT& r : clip) {
    m_content += rect_operands(r, " ") + " re\n";
  }
  m_content += "W n\n";
}

void PdfWriter::image(const PdfImage& image, const RECT& dest, std::span<const RECT> clip) {
  assert(m_in_page && "images go on a page");
  assert(image.samples.size() == image.row_bytes() * static_cast<std::size_t>(image.height) &&
         "samples fill the image exactly");
  const int object = new_object();
  std::string dict = " /Type /XObject /Subtype /Image /Width " + integer(image.width) + " /Height " +
                     integer(image.height) + " /BitsPerComponent " + integer(image.bits_per_component);
  if (image.palette.empty()) {
    dict += " /ColorSpace /DeviceRGB";
  } else {
    const long entries = static_cast<long>(image.palette.size() / 3);
    dict += " /ColorSpace [/Indexed /DeviceRGB " + integer(entries - 1) + " <" + hex(image.palette) + ">]";
  }
  dict += " /Interpolate false";
  write_stream(object, dict, image.samples);

  const std::string name = "/I" + integer(static_cast<long>(m_page_images.size()));
  m_page_images.push_back(object);
  m_content += "q\n";
  clip_path(clip);
  m_content += rect_operands(dest, " 0 0 ") + " cm\n" + name + " Do\nQ\n";
}

void PdfWriter::fill(const RECT& rect, COLORREF color, std::span<const RECT> clip) {
  assert(m_in_page && "fills go on a page");
  m_content += "q\n";
  clip_path(clip);
  m_content += number(GetRValue(color) / 255.0) + " " + number(GetGValue(color) / 255.0) + " " +
               number(GetBValue(color) / 255.0) + " rg\n";
  m_content += rect_operands(rect, " ") + " re f\nQ\n";
}

void PdfWriter::end_page() {
  assert(m_in_page && "a page to end");
  m_in_page = false;
  const int content = new_object();
  write_stream(content, "",
               std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(m_content.data()),
                                             m_content.size()));
  m_content.clear();

  const int page = new_object();
  begin_object(page);
  std::string resources = "<< /ProcSet [/PDF /ImageC /ImageI]";
  if (!m_page_images.empty()) {
    resources += " /XObject <<";
    for (std::size_t i = 0; i < m_page_images.size(); ++i) {
      resources += " /I" + integer(static_cast<long>(i)) + " " + integer(m_page_images[i]) + " 0 R";
    }
    resources += " >>";
  }
  resources += " >>";
  m_file.write("<< /Type /Page /Parent " + integer(m_pages_root) + " 0 R /MediaBox [0 0 " +
               number(m_sheet_width * 72.0 / m_dpi_x) + " " + number(m_sheet_height * 72.0 / m_dpi_y) +
               "] /Resources " + resources + " /Contents " + integer(content) + " 0 R >>\nendobj\n");
  m_pages.push_back(page);
}

void PdfWriter::finish() {
  assert(!m_in_page && "the last page has ended");
  begin_object(m_pages_root);
  std::string kids;
  for (int p : m_pages) kids.append(" ").append(integer(p)).append(" 0 R");
  m_file.write("<< /Type /Pages /Kids [" + kids + " ] /Count " + integer(static_cast<long>(m_pages.size())) +
               " >>\nendobj\n");
  begin_object(m_catalog);
  m_file.write("<< /Type /Catalog /Pages " + integer(m_pages_root) + " 0 R >>\nendobj\n");

  const long xref = m_file.position();
  std::string table =
      "xref\n0 " + integer(static_cast<long>(m_offsets.size() + 1)) + "\n0000000000 65535 f \n";
  for (long offset : m_offsets) {
    assert(offset >= 0 && "every object was written");
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010ld 00000 n \n", offset);
    table += entry;
  }
  m_file.write(table);
  m_file.write("trailer\n<< /Size " + integer(static_cast<long>(m_offsets.size() + 1)) + " /Root " +
               integer(m_catalog) + " 0 R >>\nstartxref\n" + integer(xref) + "\n%%EOF\n");
}

}  // namespace print
