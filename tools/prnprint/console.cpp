// prnprint's words on stderr: errors, warnings and file names shown safely.
#include "tools/prnprint/console.h"

#include <cstdint>
#include <cstdio>

#include "tools/prnprint/exit_codes.h"
#include "tools/prnprint/progress.h"

namespace prnprint {

namespace {

/// The length of the valid UTF-8 sequence at s[i], 0 when there is none (overlong forms, surrogates
/// and code points past U+10FFFF are invalid).
std::size_t utf8_sequence(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  std::size_t n = 0;
  std::uint32_t cp = 0;
  // Control characters count as valid here too, so shown() has to test for them itself.
  if (b < 0x80) return 1;
  // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so two-byte sequences need no range
  // check further down.
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    cp = b & 0x07;
  } else {
    return 0;
  }
  // Must come before the loop, which would otherwise read past the end of a name cut off inside a
  // sequence.
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // The bytes E0 80 AF, for instance, decode to 0x2F, which is below 0x800 and so overlong.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return n;
}

}  // namespace

int fail(int code, const std::string& message, std::string_view command) {
  Progress::clear();
  std::fprintf(stderr, "prnprint: %s\n", message.c_str());
  // With the command "form" the hint reads 'prnprint form --help', with none 'prnprint --help'.
  if (code == kExitUsage) {
    const std::string prefix = command.empty() ? std::string() : std::string(command) + " ";
    std::fprintf(stderr, "Try 'prnprint %s--help'.\n", prefix.c_str());
  }
  return code;
}

void warn(const std::string& message) {
  Progress::clear();
  std::fprintf(stderr, "prnprint: warning: %s\n", message.c_str());
}

void note(const std::string& message) {
  Progress::clear();
  std::fprintf(stderr, "prnprint: %s\n", message.c_str());
}

std::string shown(std::string_view name) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "'";
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t n = utf8_sequence(name, i);
    const auto b = static_cast<unsigned char>(name[i]);
    if (n == 0 || b < 0x20 || b == 0x7F || b == '\\') {
      // Doubling the backslash keeps a name that holds the four characters \x0a distinct from one
      // that holds a newline.
      if (b == '\\') {
        out += "\\\\";
      } else {
        out += "\\x";
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
      }
      // Only one byte is consumed, so a valid character right after a bad byte is still
      // recognised; a trailing E2 82 comes out as \xe2\x82.
      ++i;
      continue;
    }
    out.append(name.substr(i, n));
    i += n;
  }
  return out + "'";
}

}  // namespace prnprint
