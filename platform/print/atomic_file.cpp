// An output file written under a temporary name beside its target and renamed over it only when
// complete; a stream (standard output, a FIFO, a character device) is written directly.
#include "platform/print/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>

#include "platform/print/print_testing.h"

namespace print {
namespace {

bool g_fail_writes = false;

std::string reason(std::string_view what, const std::string& path, int err) {
  return std::string(what) + " '" + path + "': " + std::strerror(err);
}

bool is_stream_mode(mode_t mode) { return S_ISFIFO(mode) || S_ISCHR(mode); }

/// The file a path names once every symbolic link in its last component is followed, as open()
/// would follow them; a dangling link gives the path it points to. Fails with ELOOP after as many
/// links as the system follows.
bool resolve_links(std::string path, std::string& out, int& err) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      out = std::move(path);
      return true;
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n < 0) {
      err = errno;
      return false;
    }
    link.resize(static_cast<std::size_t>(n));
    const std::filesystem::path at(path);
    path = std::filesystem::path(link).is_absolute() ? link : (at.parent_path() / link).string();
  }
  err = ELOOP;
  return false;
}

}  // namespace

void testing::fail_writes(bool on) { g_fail_writes = on; }

bool is_stream_target(const std::string& target) {
  struct stat st {};
  return target == "-" || (::stat(target.c_str(), &st) == 0 && is_stream_mode(st.st_mode));
}

AtomicFile::~AtomicFile() { discard(); }

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : m_file(std::exchange(other.m_file, nullptr)),
      m_stream(other.m_stream),
      m_finished(std::exchange(other.m_finished, false)),
      m_target(std::move(other.m_target)),
      m_absolute_target(std::move(other.m_absolute_target)),
      m_temp(std::exchange(other.m_temp, std::string())),
      m_position(other.m_position),
      m_error(other.m_error) {}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
  if (this != &other) {
    discard();
    m_file = std::exchange(other.m_file, nullptr);
    m_stream = other.m_stream;
    m_finished = std::exchange(other.m_finished, false);
    m_target = std::move(other.m_target);
    m_absolute_target = std::move(other.m_absolute_target);
    m_temp = std::exchange(other.m_temp, std::string());
    m_position = other.m_position;
    m_error = other.m_error;
  }
  return *this;
}

std::string AtomicFile::open(const std::string& target) {
  discard();
  if (target.empty()) return "no output file name";
  m_target = target;
  m_position = 0;
  m_error = 0;
  m_finished = false;

  // A stream is written where it is: a pipe or device cannot be replaced, and replacing its node
  // with a regular file would lose it.
  struct stat st {};
  const bool exists = target != "-" && ::stat(target.c_str(), &st) == 0;
  if (target == "-" || (exists && is_stream_mode(st.st_mode))) {
    const int fd = target == "-" ? ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0)
                                 : ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return reason("cannot write", target, errno);
    m_file = ::fdopen(fd, "wb");
    if (m_file == nullptr) {
      const int err = errno;
      ::close(fd);
      return reason("cannot write", target, err);
    }
    m_stream = true;
    return {};
  }
  m_stream = false;
  if (exists && S_ISDIR(st.st_mode)) return reason("cannot write", target, EISDIR);
  if (exists && !S_ISREG(st.st_mode)) {
    return "cannot write '" + target + "': not a regular file, FIFO or character device";
  }

  // The temporary file sits in the directory of the file that is replaced, so that the rename stays
  // on one file system and is atomic; the paths are absolute so that a job survives a change of the
  // current directory.
  std::string resolved;
  int err = 0;
  if (!resolve_links(target, resolved, err)) return reason("cannot write", target, err);
  std::error_code ec;
  const std::string absolute = std::filesystem::absolute(resolved, ec).string();
  if (ec) return reason("cannot write", target, ec.value());
  std::string temp = absolute + ".tmp-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return reason("cannot write", target, errno);
  // mkstemp creates the file for its owner only: a replaced file keeps its permission bits, a new one
  // gets those of any plain new file.
  mode_t mode = 0;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  m_file = ::fdopen(fd, "wb");
  if (m_file == nullptr) {
    err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return reason("cannot write", target, err);
  }
  m_absolute_target = absolute;
  m_temp = std::move(temp);
  return {};
}

void AtomicFile::write_bytes(std::span<const char> bytes) {
  if (m_file == nullptr || m_error != 0 || bytes.empty()) return;
  if (g_fail_writes) {
    m_error = ENOSPC;
    return;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) {
    m_error = errno != 0 ? errno : EIO;
    return;
  }
  m_position += static_cast<long>(bytes.size());
}

void AtomicFile::cancel() { m_error = ECANCELED; }

std::string AtomicFile::finish() {
  if (m_finished) return {};
  if (m_file == nullptr) return "no file open";
  int err = m_error;
  if (std::fflush(m_file) != 0 && err == 0) err = errno;
  // A pipe or a terminal cannot be synchronised (EINVAL); what it was given is all there is.
  if (::fsync(::fileno(m_file)) != 0 && err == 0 && errno != EINVAL) err = errno;
  if (std::fclose(m_file) != 0 && err == 0) err = errno;
  m_file = nullptr;
  if (err != 0) {
    discard();
    return reason("cannot write", m_target, err);
  }
  m_finished = true;
  return {};
}

std::string AtomicFile::commit() {
  std::string error = finish();
  if (!error.empty()) return error;
  m_finished = false;
  if (m_stream) return {};
  if (::rename(m_temp.c_str(), m_absolute_target.c_str()) != 0) {
    const int err = errno;
    discard();
    return reason("cannot write", m_target, err);
  }
  m_temp.clear();
  return {};
}

void AtomicFile::discard() {
  if (m_file != nullptr) {
    std::fclose(m_file);
    m_file = nullptr;
  }
  m_finished = false;
  if (!m_temp.empty()) {
    ::unlink(m_temp.c_str());
    m_temp.clear();
  }
}

}  // namespace print
