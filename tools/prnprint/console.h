// prnprint's words on stderr: errors, warnings and file names shown safely.
#pragma once

#include <string>
#include <string_view>

namespace prnprint {

/// Prints "prnprint: MESSAGE" on stderr; for a usage error (kExitUsage) adds the hint where to read
/// the command's help. Returns `code`.
int fail(int code, const std::string& message, std::string_view command = {});

/// Prints "prnprint: warning: MESSAGE" on stderr.
void warn(const std::string& message);

/// Prints "prnprint: MESSAGE" on stderr, for what the engine reported.
void note(const std::string& message);

/// A file name as a message shows it: quoted, with bytes that are not valid UTF-8 and control characters
/// written as \xHH, so that a name never garbles the terminal and two names never look the same.
std::string shown(std::string_view name);

}  // namespace prnprint
