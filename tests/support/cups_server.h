// A private CUPS server for tests: its own configuration, spool, logs and state in a temporary
// directory, listening on a free loopback port, with queues whose jobs land in files.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace prn::testing {

/// A job as the server remembers it.
struct CupsJobRecord {
  int id = 0;
  std::string title;
  bool active = false;     // pending, held or processing
  bool completed = false;  // printed
  bool canceled = false;
};

/// Starts cupsd with three queues and points CUPS_SERVER (and libcups) at it; stops it and removes
/// everything at destruction.
///  - "Raw", the default destination: a raw queue that names its media only (iso_a6_105x148mm).
///  - "Pass": a colour printer whose driver passes PDF through, A5 with margins of 18 pt (36 pt at
///    the bottom), 300 dpi.
///  - "Closed": a queue that does not accept jobs.
/// Each queue's jobs land in output(queue), written whole by a backend of the tests.
class PrivateCups {
 public:
  PrivateCups();
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  /// Whether the server is up; when not, error() says why.
  bool running() const { return m_pid > 0; }
  const std::string& error() const { return m_error; }
  const std::string& server() const { return m_server; }  // "127.0.0.1:PORT"

  /// Where the queue's last job's document lands, and the backend's arguments beside it (job id,
  /// user, title, copies, options, one a line).
  std::string output(const std::string& queue) const;
  std::vector<std::string> backend_args(const std::string& queue) const;

  /// Removes what earlier jobs left in the output files.
  void clear_outputs() const;

  /// Every job of the queue the server remembers, oldest first.
  std::vector<CupsJobRecord> jobs(const std::string& queue) const;

  /// Waits until no job is pending or processing; false when that takes more than a minute.
  bool wait_idle() const;

  /// Stops the server (the test then sees an absent server).
  void stop();

 private:
  std::filesystem::path m_dir;
  std::string m_server;
  std::string m_error;
  pid_t m_pid = -1;
};

/// Tests that share one private server per test program. A test is skipped, saying why, where the
/// server cannot start; each starts with no output files and with the printer registry asked again.
class PrivateCupsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_cups = std::make_unique<PrivateCups>(); }
  static void TearDownTestSuite() { s_cups.reset(); }
  void SetUp() override;
  static PrivateCups& cups() { return *s_cups; }

 private:
  static inline std::unique_ptr<PrivateCups> s_cups;
};

}  // namespace prn::testing
