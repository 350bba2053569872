// Helpers of the printer tests: scratch directories, reading PNG files back, rendering PDFs with
// poppler and checking them with qpdf.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/print/printers.h"

namespace print::test {

/// A fresh directory, removed with everything in it at the end of the scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return m_path; }
  std::string file(const std::string& name) const { return (m_path / name).string(); }
  /// The names of the files in the directory, sorted.
  std::vector<std::string> names() const;

 private:
  std::filesystem::path m_path;
};

/// Makes a directory the current one for a scope.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::filesystem::path& dir);
  ~ScopedCwd();
  ScopedCwd(const ScopedCwd&) = delete;
  ScopedCwd& operator=(const ScopedCwd&) = delete;

 private:
  std::filesystem::path m_old;
};

/// A PNG file read back as a raster; nullopt when it cannot be read.
std::optional<Raster> read_png(const std::string& path);

/// A PDF page rendered by pdftoppm at `dpi` without anti-aliasing; nullopt when that fails.
std::optional<Raster> render_pdf_page(const std::string& pdf, int page, int dpi);

/// Whether `qpdf --check` accepts the file.
bool qpdf_accepts(const std::string& pdf);

/// The number of pages pdfinfo reports, -1 on failure.
int pdf_page_count(const std::string& pdf);

/// The whole file as bytes.
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

/// A raster of one colour.
Raster solid_raster(int width, int height, COLORREF color);

/// The smallest rectangle holding every pixel that is not white, in sheet pixels; empty (right and
/// bottom below left and top) on a blank page.
RECT ink_bounds(const Raster& page);

/// Where two rasters first differ, as text; empty when they are equal.
std::string first_difference(const Raster& a, const Raster& b);

}  // namespace print::test
