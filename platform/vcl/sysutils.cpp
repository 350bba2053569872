// Exceptions and file helpers of the library.
#include "platform/vcl/sysutils.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "platform/kernel/unicode.h"

// Converts between the library's UTF-16 strings and the UTF-8 that what() and the host's file
// calls take, and provides the name and file checks.
Exception::Exception(String message) : m_message(std::move(message)), m_utf8(kernel::to_utf8(m_message)) {}

std::string FileNameToHost(const String& FileName) { return kernel::to_utf8(FileName); }

bool SameText(const String& S1, const String& S2) {
  auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
  // Sizes are compared first because std::equal reads as many characters from S2 as S1 has.
  return S1.size() == S2.size() && std::equal(S1.begin(), S1.end(), S2.begin(),
                                              [&](char16_t a, char16_t b) { return upper(a) == upper(b); });
}

bool FileExists(const String& FileName) {
  if (FileName.empty()) return false;
  struct stat st {};
  if (::stat(FileNameToHost(FileName).c_str(), &st) != 0) return false;  // stat follows links
  return !S_ISDIR(st.st_mode);
}
