// A file written under a temporary name beside its target and renamed over it only when complete.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "platform/print/byte_sink.h"

namespace print {

/// Writes a file atomically: the bytes go to a temporary file in the target's directory, and commit()
/// renames it over the target. Until then a previous file of that name stays untouched; a file that is
/// never committed (destroyed, discard()) is removed.
class AtomicFile final : public ByteSink {
 public:
  AtomicFile() = default;
  ~AtomicFile() override;
  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&& other) noexcept;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  /// Creates the temporary file for `target`. Returns an empty string on success, else the reason
  /// ("cannot write 'out/x.pdf': No such file or directory").
  std::string open(const std::string& target);

  bool is_open() const { return m_file != nullptr; }
  std::FILE* stream() const { return m_file; }
  const std::string& target() const { return m_target; }

  /// Appends bytes; a failure is remembered and reported by commit().
  void write_bytes(std::span<const char> bytes) override;
  long position() const override { return m_position; }

  /// Flushes, closes and renames over the target. Returns an empty string on success, else the reason;
  /// on failure the temporary file is removed and the target untouched.
  std::string commit();

  /// Closes and removes the temporary file.
  void discard();

 private:
  std::FILE* m_file = nullptr;
  std::string m_target;           // as given, for messages
  std::string m_absolute_target;  // where the file goes
  std::string m_temp;
  long m_position = 0;
  int m_error = 0;  // errno of the first failed write
};

}  // namespace print
