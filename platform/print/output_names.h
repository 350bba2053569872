// File names of a job's output: the document name made safe, and the PDF and PNG page paths.
#pragma once

#include <string>
#include <string_view>

namespace print {

/// The document name as a file name of the current directory: characters other than ASCII letters,
/// digits, '-', '_' and '.' become '_', a leading '.' or '-' becomes '_' (no hidden
/// files, no "..", nothing read as an option) and the
/// result is cut to 100 bytes. An empty name gives "document".
std::string safe_file_name(std::string_view doc_name);

/// The PDF file of a job: `explicit_path` when not empty, else DOCNAME.pdf.
std::string pdf_path(std::string_view explicit_path, std::string_view doc_name);

/// The PNG file of page `page` (from 1): STEM-N.png, STEM being `explicit_path` without a trailing
/// ".png" (any case) when not empty, else the safe document name. A stream target (is_stream_target:
/// "-", a FIFO, a character device) is the path of every page.
std::string png_page_path(std::string_view explicit_path, std::string_view doc_name, int page);

}  // namespace print
