// A private X server for tests on a display: Xvfb on a free display number, started once per test
// program and stopped at its end; programs run against it, and screenshots read back from it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace host_test {

class XServer {
 public:
  /// Starts Xvfb (1280 x 1024, 24 bits); check running() and, when not, why_not().
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool running() const { return !m_display.empty(); }
  const std::string& why_not() const { return m_why_not; }
  /// ":N", the value of DISPLAY for it.
  const std::string& display() const { return m_display; }

 private:
  pid_t m_pid = 0;
  std::string m_display;
  std::string m_why_not;
};

/// Runs a program with the process's environment and waits; its exit status, or -1 when it could not
/// run. Its standard output goes to `out` when given, else it is dropped.
int run(const std::vector<std::string>& args, std::string* out = nullptr);

/// Starts a program without waiting; its pid (0 when it could not run). finish() waits for it.
pid_t start(const std::vector<std::string>& args);
int finish(pid_t pid);

/// A window's pixels as the X server has them (xwd), 0x00RRGGBB, top-down; empty when it failed.
std::vector<std::uint32_t> screenshot(unsigned long window, int& width, int& height);

}  // namespace host_test
