// A small PDF writer for printed pages: images on exact rectangles, filled rectangles, clip paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/wingdi.h"
#include "platform/print/byte_sink.h"

namespace print {

/// An image's samples as PDF wants them: rows top to bottom, each row starting on a byte, samples
/// packed most significant bit first. Indexed images carry their palette (red, green, blue bytes per
/// entry); the others are RGB with 8 bits per component.
struct PdfImage {
  int width = 0;
  int height = 0;
  int bits_per_component = 8;         // 1, 4 or 8
  std::vector<std::uint8_t> palette;  // indexed: 3 bytes an entry, 2^bits entries; empty: DeviceRGB
  std::vector<std::uint8_t> samples;

  std::size_t row_bytes() const;
};

/// Streams a PDF into a sink (a file, a job on a print server): objects go out as they are made, so a
/// job needs memory for one page's content only. Coordinates are sheet pixels, (0, 0) at the top-left corner
/// of the sheet.
class PdfWriter {
 public:
  /// Writes into `out`. `keep_going`, when given, is asked before every object; once it answers false
  /// the document is being thrown away (the caller cancels its sink) and nothing more is compressed.
  explicit PdfWriter(ByteSink& out, std::function<bool()> keep_going = {});

  /// Starts a page of sheet_width x sheet_height pixels at the given resolution; the page box is the
  /// whole sheet, at 72 / dpi points a pixel.
  void begin_page(int sheet_width, int sheet_height, int dpi_x, int dpi_y);

  /// Places an image on `dest` (sheet pixels), clipped to the union of `clip` (sheet pixels; empty:
  /// no clip path).
  void image(const PdfImage& image, const RECT& dest, std::span<const RECT> clip);

  /// Fills `rect` with one colour, clipped as for an image.
  void fill(const RECT& rect, COLORREF color, std::span<const RECT> clip);

  void end_page();

  /// Writes the page tree, catalogue, cross-reference table and trailer. Nothing may follow.
  void finish();

 private:
  int new_object();
  void begin_object(int number);
  void write_stream(int number, const std::string& dict, std::span<const std::uint8_t> data);
  void clip_path(std::span<const RECT> clip);
  std::string rect_operands(const RECT& r, std::string_view separator) const;

  ByteSink& m_file;
  std::function<bool()> m_keep_going;
  bool m_stopped = false;
  std::vector<long> m_offsets;  // by object number - 1; -1 until written
  std::vector<int> m_pages;     // page object numbers
  int m_pages_root = 0;
  int m_catalog = 0;

  // The page being written.
  bool m_in_page = false;
  int m_sheet_width = 0;
  int m_sheet_height = 0;
  int m_dpi_x = 0;
  int m_dpi_y = 0;
  std::string m_content;
  std::vector<int> m_page_images;  // image object numbers, named /I0, /I1, ... in this order
};

}  // namespace print
