// Exceptions and file helpers of the library.
#include "platform/vcl/sysutils.h"

#include <sys/stat.h>

#include <utility>

#include "platform/kernel/unicode.h"

Exception::Exception(String message) : m_message(std::move(message)), m_utf8(kernel::to_utf8(m_message)) {}

std::string FileNameToHost(const String& FileName) { return kernel::to_utf8(FileName); }

bool FileExists(const String& FileName) {
  if (FileName.empty()) return false;
  struct stat st {};
  if (::stat(FileNameToHost(FileName).c_str(), &st) != 0) return false;  // stat follows links
  return !S_ISDIR(st.st_mode);
}
