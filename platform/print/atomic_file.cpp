// A file written under a temporary name beside its target and renamed over it only when complete.
#include "platform/print/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace

void testing::fail_writes(bool on) { g_fail_writes = on; }

AtomicFile::~AtomicFile() { discard(); }

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : m_file(std::exchange(other.m_file, nullptr)),
      m_target(std::move(other.m_target)),
      m_absolute_target(std::move(other.m_absolute_target)),
      m_temp(std::move(other.m_temp)),
      m_position(other.m_position),
      m_error(other.m_error) {}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
  if (this != &other) {
    discard();
    m_file = std::exchange(other.m_file, nullptr);
    m_target = std::move(other.m_target);
    m_absolute_target = std::move(other.m_absolute_target);
    m_temp = std::move(other.m_temp);
    m_position = other.m_position;
    m_error = other.m_error;
  }
  return *this;
}

std::string AtomicFile::open(const std::string& target) {
  discard();
  if (target.empty()) return "no output file name";
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return reason("cannot write", target, EISDIR);

  // The paths are made absolute so that a job survives a change of the current directory.
  std::error_code ec;
  const std::string absolute = std::filesystem::absolute(target, ec).string();
  if (ec) return reason("cannot write", target, ec.value());
  // The temporary file sits in the target's directory so that the rename stays on one file system
  // and is atomic.
  std::string temp = absolute + ".tmp-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return reason("cannot write", target, errno);
  // mkstemp creates the file for its owner only; give it the permissions a plain new file would get.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  m_file = ::fdopen(fd, "wb");
  if (m_file == nullptr) {
    const int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return reason("cannot write", target, err);
  }
  m_target = target;
  m_absolute_target = absolute;
  m_temp = std::move(temp);
  m_position = 0;
  m_error = 0;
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

std::string AtomicFile::commit() {
  if (m_file == nullptr) return "no file open";
  int err = m_error;
  if (std::fflush(m_file) != 0 && err == 0) err = errno;
  if (::fsync(::fileno(m_file)) != 0 && err == 0 && errno != EINVAL) err = errno;
  if (std::fclose(m_file) != 0 && err == 0) err = errno;
  m_file = nullptr;
  if (err == 0 && ::rename(m_temp.c_str(), m_absolute_target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(m_temp.c_str());
    m_temp.clear();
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
  if (!m_temp.empty()) {
    ::unlink(m_temp.c_str());
    m_temp.clear();
  }
}

}  // namespace print
