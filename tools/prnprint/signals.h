// Stopping prnprint with SIGINT, SIGTERM or SIGHUP: the signal is noted, the job cleans up and the
// program then ends by that signal.
#pragma once

#include <string_view>

namespace prnprint {

/// Notes SIGINT, SIGTERM and SIGHUP instead of dying at once, so that the job can remove its
/// temporary files. Blocking calls (a write to a full pipe, opening a FIFO nobody reads) return early.
void catch_stop_signals();

/// The first stop signal received, 0 while none was.
int stop_signal();

/// "SIGINT" for SIGINT, and so on.
const char* signal_name(int signal);

/// Ends the process as killed by `signal`, so that the shell sees 128 + signal and a script's loop stops
/// as it would for any program killed by it.
[[noreturn]] void end_by_signal(int signal);

/// Test seam: when the environment variable PRNPRINT_TEST_PAUSE_AT names `phase` (reading, printing,
/// encoding, writing), says "prnprint: paused at PHASE" on stderr the first time the phase is reached
/// and waits there for a stop signal, so that a test can send one at exactly that moment.
void pause_for_test(std::string_view phase);

}  // namespace prnprint
