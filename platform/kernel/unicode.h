// Conversions between the platform's UTF-16 strings and the UTF-8 strings of Linux.
#pragma once

#include <string>
#include <string_view>

#include "platform/kernel/wintypes.h"

namespace kernel {

/// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string to_utf8(std::u16string_view s);

/// UTF-8 to UTF-16; an invalid byte sequence becomes U+FFFD.
std::u16string to_utf16(std::string_view s);

/// Length of a zero-terminated UTF-16 string (0 for nullptr).
std::size_t wide_length(LPCWSTR s);

}  // namespace kernel
