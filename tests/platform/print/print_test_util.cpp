// Helpers of the printer tests: scratch directories, reading PNG files back, rendering PDFs with
// poppler and checking them with qpdf.
#include "tests/platform/print/print_test_util.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace print::test {
namespace fs = std::filesystem;

namespace {

// Wraps a string as one word for the shell. Within single quotes only the quote itself is special,
// so it closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Reads a binary PPM (P6, maxval 255).
std::optional<Raster> read_ppm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0;
  int height = 0;
  int maxval = 0;
  in >> magic >> width >> height >> maxval;
  if (!in || magic != "P6" || maxval != 255 || width <= 0 || height <= 0) return std::nullopt;
  // Exactly one whitespace byte separates the header from the pixels. Skipping more would lose
  // pixel bytes that happen to have the value of a blank.
  in.get();
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  // A file shorter than its header promises is refused rather than returned partly black.
  if (!in) return std::nullopt;
  Raster r{width, height, std::move(rgb)};
  // PPM stores R, G, B and a Raster B, G, R.
  for (std::size_t i = 0; i < r.bgr.size(); i += 3) std::swap(r.bgr[i], r.bgr[i + 2]);
  return r;
}

}  // namespace

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "prn-print-XXXXXX").string();
  // mkdtemp replaces the X's in the string itself, so pattern holds the real name afterwards.
  // Without a directory no test can go on, hence the abort.
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  m_path = pattern;
}

TempDir::~TempDir() {
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(m_path, ec);
}

std::vector<std::string> TempDir::names() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(m_path)) names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting lets tests compare with a fixed list.
  std::ranges::sort(names);
  return names;
}

// The old directory is saved before the change. The current directory belongs to the whole
// process, so scopes must nest.
ScopedCwd::ScopedCwd(const fs::path& dir) : m_old(fs::current_path()) { fs::current_path(dir); }
ScopedCwd::~ScopedCwd() { fs::current_path(m_old); }

std::optional<Raster> read_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
  // The format is set between the two read calls: libpng converts to it, and PNG_IMAGE_SIZE below
  // depends on it.
  image.format = PNG_FORMAT_BGR;
  Raster r;
  r.width = static_cast<int>(image.width);
  r.height = static_cast<int>(image.height);
  r.bgr.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, r.bgr.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  return r;
}

std::optional<Raster> render_pdf_page(const std::string& pdf, int page, int dpi) {
  const std::string stem = pdf + ".render";
  // With -singlefile the output is named stem.ppm without a page number. Antialiasing is off so
  // that edges fall on whole pixels and can be compared exactly.
  const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -aa no -aaVector no -f " +
                              std::to_string(page) + " -l " + std::to_string(page) + " -singlefile " +
                              quoted(pdf) + " " + quoted(stem);
  if (std::system(command.c_str()) != 0) return std::nullopt;
  auto raster = read_ppm(stem + ".ppm");
  // Removed even when reading failed, so that no rendering stays beside the PDF.
  std::remove((stem + ".ppm").c_str());
  return raster;
}

bool qpdf_accepts(const std::string& pdf) {
  const std::string command = "qpdf --check " + quoted(pdf) + " >/dev/null 2>&1";
  // qpdf also exits with a non-zero status for mere warnings, so those count as a rejection.
  return std::system(command.c_str()) == 0;
}

int pdf_page_count(const std::string& pdf) {
  const std::string out = pdf + ".info";
  const std::string command = "pdfinfo " + quoted(pdf) + " >" + quoted(out) + " 2>/dev/null";
  if (std::system(command.c_str()) != 0) return -1;
  std::istringstream info(read_file(out));
  std::remove(out.c_str());
  for (std::string line; std::getline(info, line);) {
    // Skips the 6 characters of "Pages:"; atoi passes over the blanks after it. A failed run or a
    // missing line gives -1.
    if (line.rfind("Pages:", 0) == 0) return std::atoi(line.c_str() + 6);
  }
  return -1;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

Raster solid_raster(int width, int height, COLORREF color) {
  Raster r{width, height, {}};
  r.bgr.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (std::size_t i = 0; i < r.bgr.size(); i += 3) {
    r.bgr[i] = GetBValue(color);
    r.bgr[i + 1] = GetGValue(color);
    r.bgr[i + 2] = GetRValue(color);
  }
  return r;
}

// Returns an empty string for equal rasters, otherwise the first difference in row order. Sizes
// are compared first, so both can be indexed alike. Colours print as COLORREF values, blue first:
// RGB(1, 2, 3) shows as 030201.
std::string first_difference(const Raster& a, const Raster& b) {
  if (a.width != b.width || a.height != b.height) {
    return "size " + std::to_string(a.width) + "x" + std::to_string(a.height) + " vs " +
           std::to_string(b.width) + "x" + std::to_string(b.height);
  }
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "pixel (%d, %d): %06X vs %06X", x, y, a.pixel(x, y), b.pixel(x, y));
        return buf;
      }
    }
  }
  return {};
}

RECT ink_bounds(const Raster& page) {
  // The box starts inside out, so the first inked pixel sets all four sides. A pixel at (3, 4)
  // alone gives 3, 4, 4, 5, with right and bottom excluded; a blank page keeps left = width and
  // right = 0.
  RECT r{page.width, page.height, 0, 0};
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      if (page.pixel(x, y) == RGB(255, 255, 255)) continue;
      r.left = std::min<LONG>(r.left, x);
      r.top = std::min<LONG>(r.top, y);
      r.right = std::max<LONG>(r.right, x + 1);
      r.bottom = std::max<LONG>(r.bottom, y + 1);
    }
  }
  return r;
}

}  // namespace print::test
