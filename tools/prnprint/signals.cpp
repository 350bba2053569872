// Stopping prnprint with SIGINT, SIGTERM or SIGHUP: the signal is noted, the job cleans up and the
// program then ends by that signal.
#include "tools/prnprint/signals.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace prnprint {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t g_signal = 0;

void on_stop_signal(int signal) {
  if (g_signal == 0) g_signal = signal;
}

}  // namespace

void catch_stop_signals() {
  struct sigaction sa {};
  sa.sa_handler = on_stop_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked write or open returns EINTR and the job ends
  for (int s : kStopSignals) sigaction(s, &sa, nullptr);
}

int stop_signal() { return g_signal; }

const char* signal_name(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a signal";
  }
}

void end_by_signal(int signal) {
  std::fflush(stdout);
  std::fflush(stderr);
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(signal, &sa, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(signal);
  std::_Exit(128 + signal);  // not reached unless the signal is ignored by the environment
}

void pause_for_test(std::string_view phase) {
  static std::set<std::string, std::less<>> paused;
  const char* wanted = std::getenv("PRNPRINT_TEST_PAUSE_AT");
  if (wanted == nullptr || phase != wanted || paused.contains(phase)) return;
  paused.emplace(phase);
  // Blocked while the flag is tested, then let in by sigsuspend: a signal cannot slip in between.
  sigset_t stops, previous;
  sigemptyset(&stops);
  for (int s : kStopSignals) sigaddset(&stops, s);
  sigprocmask(SIG_BLOCK, &stops, &previous);
  std::fprintf(stderr, "prnprint: paused at %s\n", wanted);
  std::fflush(stderr);
  while (g_signal == 0) sigsuspend(&previous);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace prnprint
