// File names of a job's output.
#include "platform/print/output_names.h"

#include <algorithm>

#include "platform/print/atomic_file.h"

namespace print {
namespace {

// Builds the file names of a job's output from an explicit path, which takes precedence and is not
// sanitised, or else from the document name, which is. The limit applies before an extension or
// page number is appended, so a finished name can exceed 100 bytes.
constexpr std::size_t kMaxNameBytes = 100;

bool ends_with_png(std::string_view path) {
  if (path.size() < 4) return false;
  std::string tail(path.substr(path.size() - 4));
  std::ranges::transform(tail, tail.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
  return tail == ".png";
}

}  // namespace

std::string safe_file_name(std::string_view doc_name) {
  std::string name;
  for (char c : doc_name) {
    if (name.size() == kMaxNameBytes) break;
    // The test is per byte, so a two-byte UTF-8 letter becomes two underscores and the cut at the
    // limit cannot split a character.
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.';
    name += plain ? c : '_';
  }
  if (name.empty()) return "document";
  if (name.front() == '.' || name.front() == '-') name.front() = '_';
  return name;
}

std::string pdf_path(std::string_view explicit_path, std::string_view doc_name) {
  if (!explicit_path.empty()) return std::string(explicit_path);
  return safe_file_name(doc_name) + ".pdf";
}

std::string png_page_path(std::string_view explicit_path, std::string_view doc_name, int page) {
  // A stream takes the page itself; pages cannot be told apart in one stream.
  if (!explicit_path.empty() && is_stream_target(std::string(explicit_path)))
    return std::string(explicit_path);
  std::string stem;
  if (explicit_path.empty()) {
    // A ".png" in the document name stays: "a.png" gives "a.png-1.png" for page 1, whereas the
    // explicit path "a.png" gives "a-1.png".
    stem = safe_file_name(doc_name);
  } else {
    stem = std::string(ends_with_png(explicit_path) ? explicit_path.substr(0, explicit_path.size() - 4)
                                                    : explicit_path);
  }
  return stem + "-" + std::to_string(page) + ".png";
}

}  // namespace print
