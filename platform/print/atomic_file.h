// An output file written under a temporary name beside its target and renamed over it only when
// complete; a stream (standard output, a FIFO, a character device) is written directly.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "platform/print/byte_sink.h"

namespace print {

/// True when `target` is written directly rather than replaced: "-" (the standard output), or an
/// existing FIFO or character device (links followed).
bool is_stream_target(const std::string& target);

/// Writes a file atomically: the bytes go to a temporary file in the directory of the file the target
/// names (a symbolic link is followed, so the link stays and its target is replaced), and commit()
/// renames it over that file, which keeps its permission bits. Until then a previous file stays
/// untouched; a file that is never committed (destroyed, discard()) is removed. A stream target is
/// written directly, with no temporary file: what was written before a discard() stays written.
class AtomicFile final : public ByteSink {
 public:
  AtomicFile() = default;
  ~AtomicFile() override;
  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&& other) noexcept;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  /// Creates the temporary file for `target`, or opens the stream. Returns an empty string on success,
  /// else the reason ("cannot write 'out/x.pdf': No such file or directory"). A directory, a block
  /// device and a socket are refused.
  std::string open(const std::string& target);

  bool is_open() const { return m_file != nullptr; }
  bool is_stream() const { return m_stream; }
  std::FILE* stream() const { return m_file; }
  const std::string& target() const { return m_target; }

  /// Appends bytes; a failure is remembered and reported by commit().
  void write_bytes(std::span<const char> bytes) override;
  long position() const override { return m_position; }

  /// Stops the file: nothing more is written, and finish() and commit() fail ("Operation canceled").
  void cancel();

  /// Flushes the bytes to the disk and closes the file, without renaming it yet: the slow part of a
  /// commit, which a caller with several files runs for all of them before renaming any. Returns an
  /// empty string on success, else the reason (the temporary file is then removed).
  std::string finish();

  /// Finishes (unless done) and renames over the target. Returns an empty string on success, else the
  /// reason; on failure the temporary file is removed and the target untouched.
  std::string commit();

  /// Closes and removes the temporary file.
  void discard();

 private:
  std::FILE* m_file = nullptr;
  bool m_stream = false;          // written directly: no temporary file, no rename
  bool m_finished = false;        // finish() succeeded; only the rename is left
  std::string m_target;           // as given, for messages
  std::string m_absolute_target;  // the file that is replaced, links resolved
  std::string m_temp;
  long m_position = 0;
  int m_error = 0;  // errno of the first failed write, ECANCELED after cancel()
};

}  // namespace print
