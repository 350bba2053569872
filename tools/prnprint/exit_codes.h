// prnprint's exit statuses, one meaning each, for scripts.
#pragma once

namespace prnprint {

constexpr int kExitPrinted = 0;
constexpr int kExitInput = 1;  // the input cannot be read or printed: missing, unreadable, malformed
constexpr int kExitUsage = 2;  // the command line asks for something that cannot be done
constexpr int kExitPrint = 3;  // the printer or the output failed
// A job stopped by a signal ends by that signal once it has cleaned up: the shell sees 128 + its
// number, 129 SIGHUP, 130 SIGINT, 143 SIGTERM. Inside the program such a job returns kExitStopped.
constexpr int kExitStopped = -1;

}  // namespace prnprint
