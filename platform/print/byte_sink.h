// Where a document's bytes go: a file on disk or a job on a print server.
#pragma once

#include <span>
#include <string_view>

namespace print {

/// A destination for a stream of bytes that counts what it was given. A sink remembers its first
/// failure and reports it when the stream ends, so writers need not check every write.
class ByteSink {
 public:
  virtual ~ByteSink() = default;

  /// Appends bytes.
  virtual void write_bytes(std::span<const char> bytes) = 0;
  void write(std::string_view text) { write_bytes(std::span<const char>(text.data(), text.size())); }

  /// Bytes written so far.
  virtual long position() const = 0;
};

}  // namespace print
